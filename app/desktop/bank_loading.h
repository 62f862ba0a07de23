#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/bank/bank_loader.h"

namespace desktop {

// Loads the baked bank on a thread of its own while the window shows how far it got, then resamples
// every clip once when the device runs at another rate than the bank. Progress counts the bytes the
// process has read against the bank's size (Linux's /proc/self/io), then the frames resampled.
class BankLoading {
 public:
  BankLoading(std::filesystem::path dir, int device_rate);
  ~BankLoading();
  BankLoading(const BankLoading&) = delete;
  BankLoading& operator=(const BankLoading&) = delete;

  bool done() const { return done_.load(std::memory_order_acquire); }
  // 0 to 1.
  float progress() const;
  // Once done: the bank, or nullopt with `error` set.
  std::optional<app::SoundBank> take(std::string& error);

 private:
  void run();
  void resample_all(app::SoundBank& bank);

  std::filesystem::path dir_;
  int rate_;
  std::uint64_t bank_bytes_ = 0;
  std::uint64_t read_before_ = 0;
  std::atomic<std::uint64_t> frames_total_{0};
  std::atomic<std::uint64_t> frames_done_{0};
  std::atomic<bool> read_done_{false};
  std::atomic<bool> done_{false};
  std::optional<app::SoundBank> bank_;
  std::string error_;
  std::thread thread_;
};

}  // namespace desktop
