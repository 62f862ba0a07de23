#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/bake/score.h"

namespace bake {

// Offline General MIDI rendering with libfluidsynth: no audio driver, float output at a fixed rate.
class Renderer {
 public:
  // Loads the SoundFont; on failure returns null and sets `error`.
  static std::unique_ptr<Renderer> create(const std::filesystem::path& soundfont, int sample_rate,
                                          std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Renders the performance from a silent, freshly reset synth: note-ons at time 0 land on frame 0.
  // After the last note-off it goes on until the sound has died away or `max_tail` seconds have passed.
  // Returns interleaved stereo; on a bad program sets `error` and returns an empty buffer.
  std::vector<float> render(const Performance& performance, double max_tail, std::string& error);

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace bake
