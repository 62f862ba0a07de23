#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "app/desktop/latency_probe.h"
#include "host/mixer.h"

namespace desktop {

// The sound card: SDL's audio callback runs the host mixer directly, at the device's own rate (the
// volume cap is the mixer's master gain). The main thread reaches the callback only through the mixer's
// command ring. Without a device the mixer is run on the main thread as time passes and its output dropped,
// so that the audio clock (and every "is it still playing") goes on as it would with sound.
class AudioDevice {
 public:
  AudioDevice(host::Mixer& mixer, LatencyProbe& probe);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default output asking for `buffer_frames` frames a callback (0: SDL's default) at `rate`,
  // taking the rate the device prefers. False with `error` set when there is no device.
  bool open(int buffer_frames, int rate, std::string& error);
  void start();
  bool is_open() const { return device_ != 0; }
  int rate() const { return rate_; }
  int buffer_frames() const { return frames_; }
  const char* driver() const;

  // No device: render and drop `seconds` of audio.
  void run_silent(double seconds);

 private:
  static void SDLCALL callback(void* self, Uint8* stream, int bytes);

  host::Mixer& mixer_;
  LatencyProbe& probe_;
  SDL_AudioDeviceID device_ = 0;
  int rate_;
  int frames_ = 0;
  double silent_pending_ = 0;
  std::vector<float> silent_buffer_;
};

}  // namespace desktop
