/*
 * Scans each output buffer for its first non-zero sample, counts silent buffers in a row and, once
 * armed, turns that sample's position into a latency and copies the left channel until the capture
 * is full. The state value is the hand-over between threads: plain fields are written before its
 * release store and read after an acquire load.
 */
#include "app/desktop/latency_probe.h"

#include <algorithm>

namespace desktop {

void LatencyProbe::arm(Clock::time_point at) {
  stamp_ = at;
  captured_ = 0;
  state_.store(kArmed, std::memory_order_release);
}

void LatencyProbe::on_buffer(const float* stereo, std::size_t frames, int rate, Clock::time_point started) {
  std::size_t first = frames;
  for (std::size_t i = 0; i < frames; ++i) {
    if (stereo[2 * i] != 0.0F || stereo[2 * i + 1] != 0.0F) {
      first = i;
      break;
    }
  }
  if (first == frames) {
    silent_buffers_.store(silent_buffers_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  } else {
    silent_buffers_.store(0, std::memory_order_release);
  }

  const int state = state_.load(std::memory_order_acquire);
  std::size_t from = 0;
  if (state == kArmed) {
    if (first == frames) {
      return;
    }
    const auto waited = std::chrono::duration<double>(started - stamp_).count();
    // At 48000 Hz, a first sound 480 frames into the buffer adds 0.01 s to the wait.
    latency_ = waited + static_cast<double>(first) / rate;
    from = first;
  } else if (state != kCapturing) {
    return;
  }
  // The capture may span buffers; the last one is cut to the room left.
  const std::size_t n = std::min(frames - from, kCaptureFrames - captured_);
  for (std::size_t i = 0; i < n; ++i) {
    capture_[captured_ + i] = stereo[2 * (from + i)];
  }
  captured_ += n;
  state_.store(captured_ == kCaptureFrames ? kReady : kCapturing, std::memory_order_release);
}

}  // namespace desktop
