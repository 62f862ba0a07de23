#pragma once

// A kept take rendered to sound, for a parent to send: the take played on its own keyboard screen in a
// world with no screen or sound card, its mixer's output kept from the first note's first sample until
// every note has died away (at most 10 s after the last event), stereo at 48 kHz; and that sound as a WAV
// file of 32-bit float samples, so the file holds exactly what the mixer rendered.

#include <vector>

#include "design/install.h"
#include "shell/kept_bytes.h"
#include "shell/tune_shelf.h"

namespace design {

struct TakeSound {
  std::vector<float> samples;  // interleaved left, right
  int channels = 2;
  int rate = 48000;
};

TakeSound render_take(const KeptTake& take, const ClipSource& clips);
kept::Bytes wav_file(const TakeSound& sound);

}  // namespace design
