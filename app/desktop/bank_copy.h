#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/bank/clip_loader.h"

namespace desktop {

// The sound bank at another device rate (44.1 kHz cards are common), made once beside the bank when it is
// baked: a device at that rate then reads a screen's clips as they are, instead of resampling them all on
// the one core as the screen opens. Every clip is brought to the rate by the Resampler a device would use
// as it reads the bank, so its samples are the same either way.
//
// The copy lives in the bank's folder `rate-<R>/`, with a manifest of its own (the same names, paths and
// channels; the frames at R) whose header holds a fingerprint of the bank's manifest: a copy that was made
// from another bake is not used.

// The folder of the copy at `rate` inside the bank folder `bank`.
std::filesystem::path bank_copy_dir(const std::filesystem::path& bank, int rate);

// The fingerprint of a manifest's bytes (FNV-1a, 64 bits) that a copy's header holds.
std::uint64_t manifest_fingerprint(const std::string& bytes);

// Writes the copy at `rate` of the bank in `bank`, `threads` clips at a time: into a fresh folder swapped in
// once whole, so a copy with a manifest is always complete. False with `error` set when the bank cannot be
// read or the copy written; `clips` and `bytes` (when given) get what was written.
bool write_bank_copy(const std::filesystem::path& bank, int rate, unsigned threads, std::string& error,
                     std::size_t* clips = nullptr, std::uintmax_t* bytes = nullptr);

// The clips a device at `device_rate` plays: the copy at that rate when there is one made from this bank,
// else the bank itself (its clips then resampled as they are read). Nullopt with `error` set when the bank
// cannot be opened.
std::optional<app::ClipLoader> open_bank_for_rate(const std::filesystem::path& bank, int device_rate,
                                                  std::string& error);

}  // namespace desktop
