// The song player: plays a song once and shows its title.
#pragma once

#include <cstdint>
#include <string>

#include "host/audio_clip.h"
#include "host/audio_source.h"
#include "host/component.h"
#include "host/object.h"
#include "host/ui.h"

// The song player: owns the audio source songs play on and the title display, and keeps the shared
// record of which song button is on. Each frame in which nothing plays it turns the button whose
// track has ended back to idle.
class OmotyaS : public host::Behaviour<OmotyaS> {
 public:
  // The 30 tracks. A, B and C are the same eight songs (melody, accompaniment, bare song name);
  // D and E have clips but no titles and are never played. Scoped: the clip fields share the names.
  // clang-format off
  enum class NoteBgm : std::int32_t {
    BgmA01, BgmA02, BgmA03, BgmA04, BgmA05, BgmA06, BgmA07, BgmA08,
    BgmB01, BgmB02, BgmB03, BgmB04, BgmB05, BgmB06, BgmB07, BgmB08,
    BgmC01, BgmC02, BgmC03, BgmC04, BgmC05, BgmC06, BgmC07, BgmC08,
    BgmD01, BgmD02, BgmD03,
    BgmE01, BgmE02, BgmE03,
  };
  // clang-format on
  static constexpr int kTrackCount = 30;
  static constexpr int kTitledTrackCount = 24;
  // The record's value while no song button is on.
  static constexpr const char* kNoSong = "nai";

  std::string Mname = kNoSong;
  std::int32_t OnajiM = 0;
  std::int32_t MusicOn = 0;
  host::Ref<host::Image> BgmBt;
  host::Object buttonobject;
  host::Object langTitle;
  std::int32_t Lang_kakunou = 0;
  host::ClipRef BgmA01;
  host::ClipRef BgmA02;
  host::ClipRef BgmA03;
  host::ClipRef BgmA04;
  host::ClipRef BgmA05;
  host::ClipRef BgmA06;
  host::ClipRef BgmA07;
  host::ClipRef BgmA08;
  host::ClipRef BgmB01;
  host::ClipRef BgmB02;
  host::ClipRef BgmB03;
  host::ClipRef BgmB04;
  host::ClipRef BgmB05;
  host::ClipRef BgmB06;
  host::ClipRef BgmB07;
  host::ClipRef BgmB08;
  host::ClipRef BgmC01;
  host::ClipRef BgmC02;
  host::ClipRef BgmC03;
  host::ClipRef BgmC04;
  host::ClipRef BgmC05;
  host::ClipRef BgmC06;
  host::ClipRef BgmC07;
  host::ClipRef BgmC08;
  host::ClipRef BgmD01;
  host::ClipRef BgmD02;
  host::ClipRef BgmD03;
  host::ClipRef BgmE01;
  host::ClipRef BgmE02;
  host::ClipRef BgmE03;
  host::Ref<host::Text> Bgmtitle;
  host::Ref<host::AudioSource> audioSource;

  // Plays a titled track once with its title, or, when the song that is on was pressed again
  // (OnajiM 1), stops it and clears the title.
  void PlayBgmNote(NoteBgm note);

  // The clip field of a track, or null for a value outside the 30 tracks.
  host::ClipRef* clip_for(NoteBgm note);

 protected:
  void awake() override;
  void start() override;
  void update() override;
};
