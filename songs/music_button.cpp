#include "songs/music_button.h"

#include "host/world.h"
#include "songs/button_pictures.h"

namespace {

using button_pictures::show;

// The song player of the scene, reached through its object's tag.
OmotyaS* tagged_player(host::World& world) { return world.find_by_tag("OmotyaM").get<OmotyaS>(); }

// The steps below serve MusicButton and MusicButton02, which share these fields. A step that finds
// nothing returns false (or null); the steps before it stay done.

// The song player a press works with, recorded in the button; without one the press does nothing
// and the record stays as it was.
template <class Button>
OmotyaS* press_player(Button& button) {
  OmotyaS* player = tagged_player(button.world());
  if (player != nullptr) {
    button.anotherScript = player;
  }
  return player;
}

// Plays the preset sound of the button's own audio source and records that source.
template <class Button>
bool play_own_sound(Button& button) {
  auto* source = button.object().template get<host::AudioSource>();
  if (source == nullptr) {
    return false;
  }
  source->play();
  button.audioSourceAto = source;
  return true;
}

// Stops the sound of the object tagged `own`, records its source and shows the idle picture.
template <class Button>
bool stop_own_sound(Button& button, const std::string& own) {
  auto* source = button.world().find_by_tag(own).template get<host::AudioSource>();
  if (source == nullptr) {
    return false;
  }
  source->stop();
  button.audioSourceAto = source;
  return show(button.object(), button.BgmMae);
}

// Stops the button that is on (the one tagged with the player's record) and gives it this button's
// idle picture.
template <class Button>
bool stop_other_button(Button& button, const OmotyaS& player) {
  const host::Object other = button.world().find_by_tag(player.Mname);
  auto* other_source = other.get<host::AudioSource>();
  if (other_source == nullptr) {
    return false;
  }
  other_source->stop();
  button.audioSourceAto = other_source;
  auto* other_image = other.get<host::Image>();
  if (other_image == nullptr) {
    return false;
  }
  button.BgmBt = other_image;
  other_image->picture = button.BgmMae;
  return true;
}

// Plays the button's own sound, records it as the one that is on and shows its on picture.
template <class Button>
bool switch_on(Button& button, OmotyaS& player, const std::string& own) {
  if (!play_own_sound(button)) {
    return false;
  }
  button.Mname = own;
  player.Mname = own;
  show(button.object(), button.BgmAto);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- MusicButton03

void MusicButton03::changeSprite() { button_pictures::flip(object(), chFlg, spriteMae, spriteAto); }

void MusicButton03::BgmTauch() {
  if (auto* player = world().find_component<OmotyaS>()) {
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
    auto* other_button = other.get<MusicButton03>();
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
  OmotyaS* player = press_player(*this);
  if (player == nullptr) {
    return;
  }
  const std::string own = object().tag();
  host::World& w = world();

  if (player->Mname == OmotyaS::kNoSong) {
    switch_on(*this, *player, own);
    return;
  }

  if (player->Mname == own) {
    switch (player->OnajiM) {
      case 1:
        w.log("MusicButton: " + own + " again, from the start");
        if (!play_own_sound(*this)) {
          return;
        }
        player->Mname = own;
        player->OnajiM = 2;
        show(object(), BgmAto);
        return;
      case 2:
        if (!stop_own_sound(*this, own)) {
          return;
        }
        player->OnajiM = 0;
        // Being 0 now, it moves on to 1 at once: the next press starts the sound again.
        player->OnajiM = 1;
        return;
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
  if (!stop_other_button(*this, *player) || !play_own_sound(*this) || !show(object(), BgmAto)) {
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
  OmotyaS* player = press_player(*this);
  if (player == nullptr) {
    return;
  }
  const std::string own = object().tag();
  host::World& w = world();

  if (player->MusicOn != 0) {
    if (player->Mname == own) {
      if (!stop_own_sound(*this, own)) {
        return;
      }
      player->Mname = OmotyaS::kNoSong;
      player->MusicOn = 0;
      w.log("MusicButton02: " + own + " off");
      return;
    }
    // Another button is on: stop it, give it this button's idle picture, start this one.
    if (!stop_other_button(*this, *player)) {
      return;
    }
    w.log("MusicButton02: " + player->Mname + " off");
    w.log("MusicButton02: " + own + " on");
    switch_on(*this, *player, own);
    return;
  }

  if (player->Mname == OmotyaS::kNoSong) {
    if (!switch_on(*this, *player, own)) {
      return;
    }
    w.log("MusicButton02: " + own + " on");
    w.log("MusicButton02: playing its own sound");
    player->MusicOn = 1;
  }
}
