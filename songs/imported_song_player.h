// The parents' songs on the songs screen: plays a parent's song on the piano and shows its title.
#pragma once

// The parents' songs on the songs screen: plays an imported song's melody on the piano, each note at its
// own time to the sample (handed to the mixer a frame ahead), with its title shown while it plays; its
// buttons (ImportedSongButton) play and stop it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "host/audio_clip.h"
#include "host/audio_source.h"
#include "host/component.h"
#include "host/ui.h"

class ImportedSongPlayer : public host::Behaviour<ImportedSongPlayer> {
 public:
  static constexpr std::uint64_t kStartDelay = 3200;     // frames: the first note clear of this render
  static constexpr std::uint64_t kScheduleAhead = 2048;  // frames handed on beyond the coming frame

  std::array<host::ClipRef, 23> keys;  // the piano's notes, G2 first
  host::Ref<host::Text> title;         // the playing song's title, empty while none plays

  // Plays song `index` (ImportedSongs order) from its start, stopping whatever played; the song that
  // plays now stops instead.
  void toggle(std::size_t index);
  void stop();
  // The place of the song playing, or -1.
  int playing() const;

 protected:
  void start() override;
  void update() override;

 private:
  void play_due();
  host::Ref<host::AudioSource> source_;
  std::uint64_t song_id_ = 0;  // 0: none
  std::size_t next_ = 0;       // next note to hand on
  std::uint64_t origin_ = 0;   // audio clock of the first note
  std::uint64_t end_ = 0;      // audio clock when the last note has begun
};

// A "my song" button: plays or stops the imported song at its place and shows its title (none, and does
// nothing, while no song is at its place).
class ImportedSongButton : public host::Behaviour<ImportedSongButton> {
 public:
  std::size_t index = 0;
  host::Ref<host::Text> label;
  host::PictureRef idle;
  host::PictureRef on;

  void press();

 protected:
  void start() override;
  void update() override;
};
