// The drum screen: nine pads to hit and the player of their sounds.
#pragma once

#include <cstdint>

#include "host/audio_clip.h"
#include "host/audio_source.h"
#include "host/component.h"

// The drum sound player: nine drum clips, all played as overlapping one-shots on the audio source of
// its own object. One per drum scene; the pads look it up at every press.
class DrumsSeManeger : public host::Behaviour<DrumsSeManeger> {
 public:
  // The pads' drum sounds. The order differs from the clip fields below: each value plays the field
  // of the same name (FloorTam, LowTam and Hitam are not at their value's place).
  enum class DrNote : std::int32_t {
    Bass = 0,
    Snare = 1,
    FloorTam = 2,
    LowTam = 3,
    Hitam = 4,
    Hiat = 5,
    Cymbal1 = 6,
    cymbal2 = 7,
    RideCymbal = 8,
  };

  host::ClipRef Bass;
  host::ClipRef Snare;
  host::ClipRef Hitam;
  host::ClipRef FloorTam;
  host::ClipRef LowTam;
  host::ClipRef Hiat;
  host::ClipRef Cymbal1;
  host::ClipRef cymbal2;
  host::ClipRef RideCymbal;
  host::Ref<host::AudioSource> audioSource;

  // Plays the clip named like `drnote` once at full volume, over whatever already sounds.
  void DromsNote(DrNote drnote);

 protected:
  void start() override;

 private:
  const host::ClipRef* clip_of(DrNote drnote) const;
};

// A drum pad: plays its drum sound through the drum sound player and shrinks while held.
class DrumsDown : public host::Behaviour<DrumsDown> {
 public:
  DrumsSeManeger::DrNote drnote = DrumsSeManeger::DrNote::Bass;

  void dromsTauch();
  void dromsUp();
};
