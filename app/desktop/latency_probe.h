#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace desktop {

// Watches the buffers handed to the sound device for the first sound after a press: how long it took from
// the press's stamp to that first non-zero sample, and the output from there on (for checking which clip
// it was). Lock-free between one arming thread and the audio callback; the callback never allocates.
class LatencyProbe {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kCaptureFrames = 2048;

  // The next non-zero output after this call belongs to a press stamped `at`. Call it while the output is
  // silent, before the press reaches the program.
  void arm(Clock::time_point at);
  // The measurement is complete: latency_seconds() and capture() may be read, then disarm().
  bool ready() const { return state_.load(std::memory_order_acquire) == kReady; }
  bool armed() const { return state_.load(std::memory_order_acquire) != kIdle; }
  double latency_seconds() const { return latency_; }
  // Left channel of the output from the first non-zero sample on.
  const std::array<float, kCaptureFrames>& capture() const { return capture_; }
  void disarm() { state_.store(kIdle, std::memory_order_release); }
  // Consecutive buffers that were all zero, up to now.
  std::uint64_t silent_buffers() const { return silent_buffers_.load(std::memory_order_acquire); }

  // Audio thread: one buffer of interleaved stereo, as it goes to the device, rendered at `started`.
  void on_buffer(const float* stereo, std::size_t frames, int rate, Clock::time_point started);

 private:
  enum State : int { kIdle, kArmed, kCapturing, kReady };
  std::atomic<int> state_{kIdle};
  Clock::time_point stamp_{};
  double latency_ = 0;
  std::size_t captured_ = 0;
  std::array<float, kCaptureFrames> capture_{};
  std::atomic<std::uint64_t> silent_buffers_{0};
};

}  // namespace desktop
