/*
 * Makes copies of the sound bank resampled to one device rate, and picks the copy or the bank when
 * a device opens. write_bank_copy opens the bank, resamples its clip files on several threads into
 * a ".partial" folder, writes the manifest last and renames the folder into place. That manifest
 * carries the fingerprint of the bank's manifest; open_bank_for_rate takes a copy only when
 * copy_matches finds the current fingerprint in it, and falls back to the bank otherwise. Writer
 * and reader build the line from the same tag and hex form, so changing either leaves existing
 * copies unmatched.
 */
#include "app/desktop/bank_copy.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

#include "app/bank/bank_loader.h"
#include "app/bank/wav_file.h"
#include "app/desktop/resampler.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFingerprintTag = "# made from the manifest with fingerprint ";

std::optional<std::string> read_text(const fs::path& path, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!app::read_regular_file(path, bytes, error, app::BankLimits{}.manifest_bytes)) {
    return std::nullopt;
  }
  return std::string(bytes.begin(), bytes.end());
}

// Zero-padded to a fixed 16 digits, so 255 gives 00000000000000ff; the 17th character is the
// terminator.
std::string hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

// Whether the copy in `copy` was made from the manifest of `bank` as it is now.
bool copy_matches(const fs::path& bank, const fs::path& copy) {
  std::string ignored;
  const std::optional<std::string> source = read_text(bank / "manifest.tsv", ignored);
  const std::optional<std::string> made = read_text(copy / "manifest.tsv", ignored);
  // A manifest that cannot be read on either side counts as no match, which sends the caller to
  // the bank without an error.
  if (!source || !made) {
    return false;
  }
  const std::string line = std::string(kFingerprintTag) + hex(manifest_fingerprint(*source)) + "\n";
  return made->find(line) != std::string::npos;
}

// One clip file of the copy: read from the bank, resampled, written at the same path under `out`.
bool copy_clip(const app::ClipLoader& loader, const Resampler& resampler, int rate,
               const app::ManifestEntry& e, const fs::path& out, std::string& error) {
  const host::ClipRef clip = loader.load(e.name, error);
  if (!clip) {
    return false;
  }
  const std::size_t frames = resampler.output_frames(clip->frames());
  std::vector<std::int16_t> pcm(frames * static_cast<std::size_t>(clip->channels));
  // A clip with no output frames skips the resampler but still gets its file, since the copy's
  // manifest will name it.
  if (frames > 0) {
    resampler.run(clip->pcm.data(), clip->frames(), clip->channels, pcm.data(), 0, frames);
  }
  // The WAV writer takes floats; a 16-bit value over 32768 is exact in a float and comes back the same.
  std::vector<float> samples(pcm.size());
  std::transform(pcm.begin(), pcm.end(), samples.begin(),
                 [](std::int16_t v) { return static_cast<float>(v) / 32768.0F; });
  const fs::path file = out / fs::path(e.path);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    error = file.parent_path().string() + ": " + ec.message();
    return false;
  }
  return app::write_wav(file, clip->channels, rate, samples, error);
}

}  // namespace

fs::path bank_copy_dir(const fs::path& bank, int rate) { return bank / ("rate-" + std::to_string(rate)); }

std::uint64_t manifest_fingerprint(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : bytes) {
    // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed, which
    // would flip the upper bits of the hash and make it differ between platforms. The product
    // wraps modulo 2^64.
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  }
  return h;
}

bool write_bank_copy(const fs::path& bank, int rate, unsigned threads, std::string& error, std::size_t* clips,
                     std::uintmax_t* bytes) {
  std::optional<app::ClipLoader> loader = app::ClipLoader::open(bank, error);
  if (!loader) {
    return false;
  }
  const std::optional<std::string> source = read_text(bank / "manifest.tsv", error);
  if (!source) {
    return false;
  }
  // Refused before the resampler is built or a folder touched, so an existing copy survives a bad
  // rate.
  if (rate <= 0 || rate == loader->rate()) {
    error = "a copy at " + std::to_string(rate) + " Hz is not needed: the bank's clips are at " +
            std::to_string(loader->rate()) + " Hz";
    return false;
  }
  const Resampler resampler(loader->rate(), rate);
  const fs::path out = bank_copy_dir(bank, rate);
  const fs::path partial = out.string() + ".partial";
  std::error_code ec;
  // Clears what an interrupted run may have left, so that no stale clip ends up in the new copy.
  // The error code is then set afresh by create_directories, the call that decides.
  fs::remove_all(partial, ec);
  fs::create_directories(partial, ec);
  if (ec) {
    error = partial.string() + ": " + ec.message();
    return false;
  }
  // A file the manifest names on several lines is written once.
  std::vector<const app::ManifestEntry*> files;
  std::map<std::string, bool, std::less<>> seen;
  for (const app::ManifestEntry& e : loader->entries()) {
    if (seen.emplace(e.path, true).second) {
      files.push_back(&e);
    }
  }
  // One slot per file: a worker writes only the slots of the indexes it drew from the shared
  // counter, so no lock is needed, and the slots are read after the joins.
  std::vector<std::string> errors(files.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
      (void)copy_clip(*loader, resampler, rate, *files[i], partial, errors[i]);
    }
  };
  std::vector<std::thread> helpers;
  // Counts from 1 because the calling thread works too: 4 threads means 3 helpers, and 0 is
  // treated as 1.
  for (unsigned k = 1; k < std::max(1U, threads); ++k) {
    helpers.emplace_back(work);
  }
  work();
  for (std::thread& t : helpers) {
    t.join();
  }
  // A failed clip does not stop the others; once all are through, the first error in manifest
  // order is reported and the partial folder dropped.
  for (const std::string& e : errors) {
    if (!e.empty()) {
      error = e;
      fs::remove_all(partial, ec);
      return false;
    }
  }
  std::string manifest = "# StarKeys sound bank at " + std::to_string(rate) +
                         " Hz: the bank's clips, resampled as a device at that rate would read them.\n" +
                         kFingerprintTag + hex(manifest_fingerprint(*source)) + "\n";
  // Walks all the entries, not the deduplicated files, so that names sharing one file each keep
  // their line. The frame count comes from the same output_frames that sized the clip's samples.
  for (const app::ManifestEntry& e : loader->entries()) {
    manifest += e.name + "\t" + e.path + "\t" + std::to_string(e.channels) + "\t" +
                std::to_string(resampler.output_frames(e.frames)) + "\n";
  }
  // The manifest goes last, so a copy with a manifest is whole.
  {
    std::ofstream file(partial / "manifest.tsv", std::ios::binary);
    file << manifest;
    if (!file.flush()) {
      error = (partial / "manifest.tsv").string() + ": cannot be written";
      fs::remove_all(partial, ec);
      return false;
    }
  }
  // The old copy has to go first, as a folder cannot be renamed onto one that has files in it.
  fs::remove_all(out, ec);
  fs::rename(partial, out, ec);
  if (ec) {
    error = out.string() + ": " + ec.message();
    return false;
  }
  // Counts manifest entries, so two names on one file count twice; the bytes below are those of
  // the files on disk, the manifest included.
  if (clips != nullptr) {
    *clips = loader->entries().size();
  }
  if (bytes != nullptr) {
    *bytes = 0;
    for (const fs::directory_entry& f : fs::recursive_directory_iterator(out, ec)) {
      if (f.is_regular_file(ec)) {
        *bytes += f.file_size(ec);
      }
    }
  }
  return true;
}

std::optional<app::ClipLoader> open_bank_for_rate(const fs::path& bank, int device_rate, std::string& error) {
  // At the mixer's own rate, or with no known rate (0 or less), no copy is looked for.
  if (device_rate > 0 && device_rate != host::kMixRate) {
    const fs::path copy = bank_copy_dir(bank, device_rate);
    std::string ignored;
    if (copy_matches(bank, copy)) {
      // A copy that matches but does not open is passed over; its error is dropped and the bank
      // opened instead.
      if (std::optional<app::ClipLoader> loader = app::ClipLoader::open(copy, ignored, device_rate)) {
        return loader;
      }
    }
  }
  return app::ClipLoader::open(bank, error);
}

}  // namespace desktop
