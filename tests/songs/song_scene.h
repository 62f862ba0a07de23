#pragma once

// Small building blocks for the song-screen tests: pictures, a screen layer, buttons that take
// presses through the host's routing, and the song player with short synthetic tracks.

#include <cstdint>
#include <memory>
#include <string>

#include "host/audio_clip.h"
#include "host/audio_source.h"
#include "host/object.h"
#include "host/picture.h"
#include "host/ui.h"
#include "host/world.h"
#include "shell/scene_move.h"
#include "songs/omotya_s.h"

namespace songs_test {

inline host::PictureRef picture(const std::string& name) {
  auto texture = std::make_shared<host::Texture>();
  texture->width = 2;
  texture->height = 2;
  texture->rgba.assign(16, 255);
  texture->name = name;
  return host::make_picture(name, texture);
}

inline std::string picture_name(host::Object object) {
  const host::Image* image = object.get<host::Image>();
  return image != nullptr && image->picture ? image->picture->name : std::string("(none)");
}

inline host::Object add_canvas(host::World& w) {
  host::Object canvas = w.create("Canvas");
  canvas.set_local_scale({0.01F, 0.01F, 1});
  return canvas;
}

// A 100 x 100 canvas-unit button at canvas x, tagged, with an image showing `shown`.
inline host::Object add_button(host::World& w, host::Object canvas, const std::string& name,
                               const std::string& tag, float x, const host::PictureRef& shown = {}) {
  host::Object b = w.create(name, canvas);
  b.set_tag(tag);
  b.set_local_position({x, 0, 0});
  b.add<host::LayoutRect>();
  b.add<host::Image>().picture = shown;
  return b;
}

inline SceneMove& add_app_state(host::World& w) { return w.create("AppState").add<SceneMove>(); }

// The song player "Player" tagged "OmotyaM" with its own audio source, a title display "Title"
// showing the designer's text, and every clip field a tone named after its track ("BgmA01").
struct SongPlayer {
  host::Object object;
  host::Ref<OmotyaS> player;
  host::Ref<host::Text> title;
  host::Ref<host::AudioSource> source;
};

inline SongPlayer add_song_player(host::World& w, double track_seconds = 0.5) {
  static const char* const kNames[OmotyaS::kTrackCount] = {
      "BgmA01", "BgmA02", "BgmA03", "BgmA04", "BgmA05", "BgmA06", "BgmA07", "BgmA08", "BgmB01", "BgmB02",
      "BgmB03", "BgmB04", "BgmB05", "BgmB06", "BgmB07", "BgmB08", "BgmC01", "BgmC02", "BgmC03", "BgmC04",
      "BgmC05", "BgmC06", "BgmC07", "BgmC08", "BgmD01", "BgmD02", "BgmD03", "BgmE01", "BgmE02", "BgmE03"};
  SongPlayer s;
  auto& title = w.create("Title").add<host::Text>();
  title.text = "designer title";
  s.title = &title;
  s.object = w.create("Player");
  s.object.set_tag("OmotyaM");
  s.source = &s.object.add<host::AudioSource>();
  auto& player = s.object.add<OmotyaS>();
  for (int i = 0; i < OmotyaS::kTrackCount; ++i) {
    *player.clip_for(static_cast<OmotyaS::NoteBgm>(i)) = host::make_tone(kNames[i], track_seconds, 440 + i);
  }
  player.Bgmtitle = s.title;
  s.player = &player;
  return s;
}

}  // namespace songs_test
