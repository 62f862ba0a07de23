#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace desktop {

// Draws every picture of the catalogue on a low-priority thread of its own while the title shows, so that
// no screen has to draw its pictures when a child first opens it (the pictures are drawn by code, and a
// screen full of them took hundreds of milliseconds). What a screen asks for first is drawn there as before;
// the catalogue keeps one copy of each, whoever drew it. Stops early when destroyed.
class PictureWarmup {
 public:
  PictureWarmup();
  ~PictureWarmup();
  PictureWarmup(const PictureWarmup&) = delete;
  PictureWarmup& operator=(const PictureWarmup&) = delete;

  bool done() const { return done_.load(std::memory_order_acquire); }
  std::size_t drawn() const { return drawn_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::atomic<std::size_t> drawn_{0};
  std::thread thread_;
};

}  // namespace desktop
