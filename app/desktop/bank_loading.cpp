/*
 * Loads the bank on its own thread, started by the constructor. The window polls done and progress
 * through atomics, while bank_ and error_ are plain members written by the thread and read in take
 * only after the join.
 */
#include "app/desktop/bank_loading.h"

#include <pthread.h>

#include <utility>
#include <vector>

#include "app/desktop/bank_copy.h"
#include "design/install.h"

namespace desktop {

BankLoading::BankLoading(std::filesystem::path dir, int device_rate)
    : dir_(std::move(dir)), rate_(device_rate) {
  thread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "bank");  // named for the per-thread figures
    run();
  });
}

BankLoading::~BankLoading() {
  if (thread_.joinable()) {
    thread_.join();
  }
}

// Before the total is known this is 0, or 1 if loading has already ended, as after a failed open;
// later 3 clips of 12 give 0.25.
float BankLoading::progress() const {
  const std::size_t total = clips_total_.load(std::memory_order_acquire);
  if (total == 0) {
    return done() ? 1.0F : 0.0F;
  }
  return static_cast<float>(clips_done_.load(std::memory_order_acquire)) / static_cast<float>(total);
}

void BankLoading::run() {
  std::optional<app::ClipLoader> loader = open_bank_for_rate(dir_, rate_, error_);
  if (loader) {
    bank_.emplace(std::move(*loader), rate_);
    const std::vector<std::string> first = design::scene_clips(design::kFirstScene);
    clips_total_.store(first.size(), std::memory_order_release);
    for (const std::string& name : first) {
      (void)bank_->find(name);  // kept by the library: the title asks for them next
      clips_done_.fetch_add(1, std::memory_order_acq_rel);
    }
  }
  done_.store(true, std::memory_order_release);
}

// Called early, this blocks until the thread ends.
std::optional<ClipLibrary> BankLoading::take(std::string& error) {
  if (thread_.joinable()) {
    thread_.join();
  }
  if (!bank_) {
    error = error_;
  }
  return std::move(bank_);
}

}  // namespace desktop
