#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/desktop/clip_library.h"

namespace desktop {

// Opens the baked bank on a thread of its own while the window shows how far it got: the manifest (of the
// bank's copy at the device's rate when there is one), then the first screen's sounds (read, and resampled
// when the device runs at another rate than the clips). Every other clip is read when a screen first asks
// for it.
class BankLoading {
 public:
  BankLoading(std::filesystem::path dir, int device_rate);
  ~BankLoading();
  BankLoading(const BankLoading&) = delete;
  BankLoading& operator=(const BankLoading&) = delete;

  bool done() const { return done_.load(std::memory_order_acquire); }
  // 0 to 1: the first screen's clips loaded.
  float progress() const;
  // Once done: the bank, or nullopt with `error` set.
  std::optional<ClipLibrary> take(std::string& error);

 private:
  void run();

  std::filesystem::path dir_;
  int rate_;
  std::atomic<std::size_t> clips_total_{0};
  std::atomic<std::size_t> clips_done_{0};
  std::atomic<bool> done_{false};
  std::optional<ClipLibrary> bank_;
  std::string error_;
  std::thread thread_;
};

}  // namespace desktop
