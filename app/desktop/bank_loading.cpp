#include "app/desktop/bank_loading.h"

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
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
  const Resampler resampler(host::kMixRate, rate_);
  struct Clip {
    host::ClipRef* slot;
    std::shared_ptr<host::AudioClip> copy;
    std::atomic<std::size_t> pieces_left{0};
  };
  struct Piece {
    std::size_t clip;
    std::size_t begin;
    std::size_t end;
  };
  // Pieces of a few hundred milliseconds, so that every thread has work until the end, long songs included.
  // The pieces go in clip order, and a clip's copy replaces it as soon as its last piece is made: only the
  // clips in hand are ever held at both rates, not the whole bank.
  constexpr std::size_t kPieceFrames = 1 << 14;
  std::vector<host::ClipRef*> slots;
  for (auto& entry : bank.clips) {
    if (entry.second && !entry.second->pcm.empty()) {
      slots.push_back(&entry.second);
    }
  }
  std::vector<Clip> clips(slots.size());
  std::vector<Piece> pieces;
  std::uint64_t total = 0;
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const host::AudioClip& from = **slots[k];
    const std::size_t frames = resampler.output_frames(from.frames());
    clips[k].slot = slots[k];
    std::size_t count = 0;
    for (std::size_t begin = 0; begin < frames; begin += kPieceFrames, ++count) {
      pieces.push_back({k, begin, std::min(frames, begin + kPieceFrames)});
    }
    clips[k].pieces_left.store(count);
    total += frames;
  }
  frames_total_.store(std::max<std::uint64_t>(total, 1), std::memory_order_release);
  std::mutex making;  // the first piece of a clip to start makes its copy
  std::atomic<std::size_t> next{0};
  const unsigned count = std::max(1U, std::min(8U, std::thread::hardware_concurrency()));
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < count; ++t) {
    workers.emplace_back([&] {
      pthread_setname_np(pthread_self(), "resample");
      for (std::size_t i = next++; i < pieces.size(); i = next++) {
        const Piece& piece = pieces[i];
        Clip& c = clips[piece.clip];
        const host::ClipRef from = *c.slot;  // the original, until its last piece swaps the copy in
        std::shared_ptr<host::AudioClip> copy;
        {
          const std::lock_guard<std::mutex> lock(making);
          if (!c.copy) {
            c.copy = std::make_shared<host::AudioClip>();
            c.copy->name = from->name;
            c.copy->channels = from->channels;
            c.copy->pcm.resize(resampler.output_frames(from->frames()) *
                               static_cast<std::size_t>(from->channels));
          }
          copy = c.copy;
        }
        resampler.run(from->pcm.data(), from->frames(), from->channels, copy->pcm.data(), piece.begin,
                      piece.end);
        frames_done_.fetch_add(piece.end - piece.begin, std::memory_order_acq_rel);
        if (c.pieces_left.fetch_sub(1, std::memory_order_acq_rel) == 1) {
          const std::lock_guard<std::mutex> lock(making);
          *c.slot = std::move(c.copy);
        }
      }
    });
  }
  for (std::thread& w : workers) {
    w.join();
  }
  // The clips at the bank's rate are gone: give their memory back rather than keep it resident.
  malloc_trim(0);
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
