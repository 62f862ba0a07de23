#include "songs/music_button.h"

#include "host/world.h"

namespace {

// The song player of the scene, reached through its object's tag.
OmotyaS* tagged_player(host::World& world) { return world.find_by_tag("OmotyaM").get<OmotyaS>(); }

// Shows a picture on an object's image; false when the object has no image.
bool show(host::Object object, const host::PictureRef& picture) {
  host::Image* image = object.get<host::Image>();
  if (image == nullptr) {
    return false;
  }
  image->picture = picture;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- MusicButton03

void MusicButton03::changeSprite() {
  host::Image* image = object().get<host::Image>();
  if (image == nullptr) {
    return;
  }
  if (chFlg) {
    image->picture = spriteMae;
    chFlg = false;
  } else {
    image->picture = spriteAto;
    chFlg = true;
  }
}

void MusicButton03::BgmTauch() {
  if (OmotyaS* player = world().find_component<OmotyaS>()) {
    player->PlayBgmNote(BgmName);
  }
}

void MusicButton03::NewMm() {
  OmotyaS* player = anotherScript.get();
  if (player == nullptr) {
    return;
  }
  const std::string own = object().tag();
  if (player->Mname == OmotyaS::kNoSong) {
    changeSprite();
    Mname = own;
    player->Mname = own;
    world().log("MusicButton03: " + own + " on");
  } else if (player->Mname == own) {
    // Pressed again while on: the player stops the track on the next PlayBgmNote.
    changeSprite();
    player->Mname = OmotyaS::kNoSong;
    player->OnajiM = 1;
  } else {
    // Another button is on: flip it back first; without it the press does nothing.
    const host::Object other = world().find_by_tag(player->Mname);
    MusicButton03* other_button = other.get<MusicButton03>();
    if (other_button == nullptr) {
      return;
    }
    buttonobject = other;
    other_button->changeSprite();
    Mname = own;
    player->Mname = own;
    changeSprite();
  }
  BgmTauch();
}

// ---------------------------------------------------------------- MusicButton

void MusicButton::MM() {
  OmotyaS* player = tagged_player(world());
  if (player == nullptr) {
    return;
  }
  anotherScript = player;
  const std::string own = object().tag();
  host::World& w = world();

  if (player->Mname == OmotyaS::kNoSong) {
    host::AudioSource* source = object().get<host::AudioSource>();
    if (source == nullptr) {
      return;
    }
    source->play();
    audioSourceAto = source;
    Mname = own;
    player->Mname = own;
    show(object(), BgmAto);
    return;
  }

  if (player->Mname == own) {
    switch (player->OnajiM) {
      case 1: {
        w.log("MusicButton: " + own + " again, from the start");
        host::AudioSource* source = object().get<host::AudioSource>();
        if (source == nullptr) {
          return;
        }
        source->play();
        audioSourceAto = source;
        player->Mname = own;
        player->OnajiM = 2;
        show(object(), BgmAto);
        return;
      }
      case 2: {
        host::AudioSource* source = w.find_by_tag(own).get<host::AudioSource>();
        if (source == nullptr) {
          return;
        }
        source->stop();
        audioSourceAto = source;
        if (!show(object(), BgmMae)) {
          return;
        }
        player->OnajiM = 0;
        // Being 0 now, it moves on to 1 at once: the next press starts the sound again.
        player->OnajiM = 1;
        return;
      }
      case 0:
        player->OnajiM = 1;
        return;
      default:
        return;
    }
  }

  // Another button is on: stop it and give it this button's idle picture.
  w.log("MusicButton: " + player->Mname + " off, " + own + " on");
  player = tagged_player(w);
  anotherScript = player;
  if (player == nullptr) {
    return;
  }
  const host::Object other = w.find_by_tag(player->Mname);
  host::AudioSource* other_source = other.get<host::AudioSource>();
  if (other_source == nullptr) {
    return;
  }
  other_source->stop();
  audioSourceAto = other_source;
  host::Image* other_image = other.get<host::Image>();
  if (other_image == nullptr) {
    return;
  }
  BgmBt = other_image;
  other_image->picture = BgmMae;
  host::AudioSource* source = object().get<host::AudioSource>();
  if (source == nullptr) {
    return;
  }
  source->play();
  audioSourceAto = source;
  if (!show(object(), BgmAto)) {
    return;
  }
  player->Mname = own;
  player->OnajiM = 2;
}

// ---------------------------------------------------------------- MusicButton02

void MusicButton02::MM2() {
  OmotyaS* player = tagged_player(world());
  anotherScript = player;
  world().log("MusicButton02: song player looked up");
  world().log(player != nullptr ? "MusicButton02: song player found" : "MusicButton02: no song player");
}

void MusicButton02::MM3() {
  OmotyaS* player = tagged_player(world());
  if (player == nullptr) {
    return;
  }
  anotherScript = player;
  const std::string own = object().tag();
  host::World& w = world();

  if (player->MusicOn != 0) {
    if (player->Mname == own) {
      host::AudioSource* source = w.find_by_tag(own).get<host::AudioSource>();
      if (source == nullptr) {
        return;
      }
      source->stop();
      audioSourceAto = source;
      if (!show(object(), BgmMae)) {
        return;
      }
      player->Mname = OmotyaS::kNoSong;
      player->MusicOn = 0;
      w.log("MusicButton02: " + own + " off");
      return;
    }
    // Another button is on: stop it, give it this button's idle picture, start this one.
    const host::Object other = w.find_by_tag(player->Mname);
    host::AudioSource* other_source = other.get<host::AudioSource>();
    if (other_source == nullptr) {
      return;
    }
    other_source->stop();
    audioSourceAto = other_source;
    host::Image* other_image = other.get<host::Image>();
    if (other_image == nullptr) {
      return;
    }
    BgmBt = other_image;
    other_image->picture = BgmMae;
    w.log("MusicButton02: " + player->Mname + " off");
    w.log("MusicButton02: " + own + " on");
    host::AudioSource* source = object().get<host::AudioSource>();
    if (source == nullptr) {
      return;
    }
    source->play();
    audioSourceAto = source;
    Mname = own;
    player->Mname = own;
    show(object(), BgmAto);
    return;
  }

  if (player->Mname == OmotyaS::kNoSong) {
    host::AudioSource* source = object().get<host::AudioSource>();
    if (source == nullptr) {
      return;
    }
    source->play();
    audioSourceAto = source;
    Mname = own;
    player->Mname = own;
    w.log("MusicButton02: " + own + " on");
    w.log("MusicButton02: playing its own sound");
    player->MusicOn = 1;
    show(object(), BgmAto);
  }
}
