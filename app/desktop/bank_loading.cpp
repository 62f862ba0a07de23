#include "app/desktop/bank_loading.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

#include "app/desktop/resampler.h"

namespace desktop {
namespace {

// Bytes this process has read so far (all files), or 0 where the kernel does not say.
std::uint64_t bytes_read() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") {
      return value;
    }
  }
  return 0;
}

std::uint64_t folder_bytes(const std::filesystem::path& dir) {
  std::uint64_t total = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
    if (entry.is_regular_file(ec)) {
      total += entry.file_size(ec);
    }
  }
  return total;
}

}  // namespace

BankLoading::BankLoading(std::filesystem::path dir, int device_rate)
    : dir_(std::move(dir)), rate_(device_rate), bank_bytes_(folder_bytes(dir_)), read_before_(bytes_read()) {
  thread_ = std::thread([this] { run(); });
}

BankLoading::~BankLoading() {
  if (thread_.joinable()) {
    thread_.join();
  }
}

float BankLoading::progress() const {
  // Reading is all of it at the bank's rate, half of it when the clips are resampled afterwards.
  const bool resampling = rate_ != host::kMixRate;
  const float read_share = resampling ? 0.5F : 1.0F;
  float read = 1;
  if (!read_done_.load(std::memory_order_acquire)) {
    const std::uint64_t got = bytes_read() - read_before_;
    read = bank_bytes_ == 0 ? 0 : std::min(1.0F, static_cast<float>(got) / static_cast<float>(bank_bytes_));
  }
  float resampled = 0;
  if (const std::uint64_t total = frames_total_.load(std::memory_order_acquire); total > 0) {
    resampled = static_cast<float>(frames_done_.load(std::memory_order_acquire)) / static_cast<float>(total);
  }
  return read_share * read + (1 - read_share) * resampled;
}

void BankLoading::run() {
  bank_ = app::load_bank(dir_, error_);
  read_done_.store(true, std::memory_order_release);
  if (bank_ && rate_ != host::kMixRate) {
    resample_all(*bank_);
  }
  done_.store(true, std::memory_order_release);
}

void BankLoading::resample_all(app::SoundBank& bank) {
  std::vector<host::ClipRef*> clips;
  std::uint64_t total = 0;
  for (auto& entry : bank.clips) {
    clips.push_back(&entry.second);
    total += entry.second ? entry.second->frames() : 0;
  }
  frames_total_.store(std::max<std::uint64_t>(total, 1), std::memory_order_release);
  // Longest first, so that no thread is left with a long song at the end.
  std::sort(clips.begin(), clips.end(), [](const host::ClipRef* a, const host::ClipRef* b) {
    return (*a ? (*a)->frames() : 0) > (*b ? (*b)->frames() : 0);
  });
  std::atomic<std::size_t> next{0};
  const unsigned count = std::max(1U, std::min(8U, std::thread::hardware_concurrency()));
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < count; ++t) {
    workers.emplace_back([&] {
      for (std::size_t i = next++; i < clips.size(); i = next++) {
        host::ClipRef& clip = *clips[i];
        const std::size_t frames = clip ? clip->frames() : 0;
        clip = resample_clip(clip, rate_);
        frames_done_.fetch_add(frames, std::memory_order_acq_rel);
      }
    });
  }
  for (std::thread& w : workers) {
    w.join();
  }
}

std::optional<app::SoundBank> BankLoading::take(std::string& error) {
  if (thread_.joinable()) {
    thread_.join();
  }
  if (!bank_) {
    error = error_;
  }
  return std::move(bank_);
}

}  // namespace desktop
