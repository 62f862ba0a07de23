#include "songs/omotya_s.h"

#include <array>
#include <string_view>

#include "host/world.h"
#include "shell/lang_select.h"
#include "shell/scene_move.h"
#include "songs/music_button.h"
#include "songs/song_titles.h"

namespace {

// The tags of the song buttons the end-of-track watch looks after, in the order it compares them.
constexpr std::array<std::string_view, 24> kWatchedTags{
    "ButE01", "ButE02", "ButE03", "ButE04", "ButE05", "ButE06", "ButE07", "ButE08",
    "ButF01", "ButF02", "ButF03", "ButF04", "ButF05", "ButF06", "ButF07", "ButF08",
    "ButG01", "ButG02", "ButG03", "ButG04", "ButG05", "ButG06", "ButG07", "ButG08",
};

using ClipField = host::ClipRef OmotyaS::*;
constexpr std::array<ClipField, OmotyaS::kTrackCount> kClipFields{
    &OmotyaS::BgmA01, &OmotyaS::BgmA02, &OmotyaS::BgmA03, &OmotyaS::BgmA04, &OmotyaS::BgmA05,
    &OmotyaS::BgmA06, &OmotyaS::BgmA07, &OmotyaS::BgmA08, &OmotyaS::BgmB01, &OmotyaS::BgmB02,
    &OmotyaS::BgmB03, &OmotyaS::BgmB04, &OmotyaS::BgmB05, &OmotyaS::BgmB06, &OmotyaS::BgmB07,
    &OmotyaS::BgmB08, &OmotyaS::BgmC01, &OmotyaS::BgmC02, &OmotyaS::BgmC03, &OmotyaS::BgmC04,
    &OmotyaS::BgmC05, &OmotyaS::BgmC06, &OmotyaS::BgmC07, &OmotyaS::BgmC08, &OmotyaS::BgmD01,
    &OmotyaS::BgmD02, &OmotyaS::BgmD03, &OmotyaS::BgmE01, &OmotyaS::BgmE02, &OmotyaS::BgmE03,
};

}  // namespace

host::ClipRef* OmotyaS::clip_for(NoteBgm note) {
  const auto index = static_cast<std::int32_t>(note);
  if (index < 0 || index >= kTrackCount) {
    return nullptr;
  }
  return &(this->*kClipFields[static_cast<std::size_t>(index)]);
}

void OmotyaS::awake() { Mname = kNoSong; }

void OmotyaS::start() {
  OnajiM = 0;
  Mname = kNoSong;
  MusicOn = 0;
  audioSource = object().get<host::AudioSource>();
  world().log(std::string("OmotyaS: ready on ") + object().name());
  if (!audioSource) {
    world().log("OmotyaS: no audio source on the player's object");
  }
}

void OmotyaS::PlayBgmNote(NoteBgm note) {
  const std::int32_t was_same = OnajiM;
  host::AudioSource* source = audioSource.get();
  if (source == nullptr) {
    return;
  }
  source->stop();
  if (was_same == 1) {
    // The song that is on was pressed again: it stays stopped.
    OnajiM = 0;
    if (host::Text* title = Bgmtitle.get()) {
      title->text.clear();
    }
    return;
  }
  const auto index = static_cast<std::int32_t>(note);
  if (index >= 0 && index < kTitledTrackCount) {
    const SceneMove* state = SceneMove::live(world());
    host::Text* title = Bgmtitle.get();
    if (state == nullptr || title == nullptr) {
      return;
    }
    const SongTitle& names = song_titles()[static_cast<std::size_t>(index)];
    // Japanese only for the Japanese code; every other code shows English.
    title->text = std::string(state->New_Lang == lang::kJapanese ? names.japanese : names.english);
    source->stop();
    source->play_one_shot(*clip_for(note), 1.0F);
    world().log("OmotyaS: track " + std::to_string(index));
    return;
  }
  // Untitled tracks (and anything else) play nothing.
  source->stop();
}

void OmotyaS::update() {
  const host::AudioSource* source = audioSource.get();
  if (source == nullptr || source->is_playing()) {
    return;
  }
  for (const std::string_view tag : kWatchedTags) {
    if (Mname != tag) {
      continue;
    }
    // The button's track has ended: flip it back to idle and clear the title. Without the button
    // the record stays, and the next frame tries again.
    const host::Object button = world().find_by_tag(tag);
    auto* flip = button.get<MusicButton03>();
    if (flip == nullptr) {
      return;
    }
    buttonobject = button;
    flip->changeSprite();
    // A scene without a title display still goes idle here: stopping short would leave the record
    // naming the button, and the button would flip on and off every frame.
    if (host::Text* title = Bgmtitle.get()) {
      title->text.clear();
    }
    Mname = kNoSong;
    return;
  }
}
