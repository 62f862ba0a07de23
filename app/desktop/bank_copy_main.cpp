// starkeys-bank-copy: writes the baked bank's copy at another device rate (scripts/bake-bank runs it for
// 44.1 kHz), so that a desktop at that rate reads its clips without resampling them.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/desktop/bank_copy.h"

// Exits with 2 for bad arguments, 1 when the copy could not be written and 0 when it was.
int main(int argc, char** argv) {
  std::filesystem::path bank;
  int rate = 44100;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A --rate with no value after it fails this test and, starting with a dash, ends at the usage
    // message.
    if (arg == "--rate" && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      // Text after the digits ("44100x") leaves end short of the terminator; an empty value parses
      // as 0 and fails the range, which also keeps the cast to int exact.
      if (*end != '\0' || value < 8000 || value > 384000) {
        std::fprintf(stderr, "starkeys-bank-copy: --rate takes a rate in Hz from 8000 to 384000\n");
        return 2;
      }
      rate = static_cast<int>(value);
    } else if (bank.empty() && !arg.starts_with("-")) {
      bank = arg;
    } else {
      std::fprintf(stderr, "usage: starkeys-bank-copy [--rate HZ] BANK_DIR\n");
      return 2;
    }
  }
  if (bank.empty()) {
    std::fprintf(stderr, "usage: starkeys-bank-copy [--rate HZ] BANK_DIR\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  std::size_t clips = 0;
  std::uintmax_t bytes = 0;
  // hardware_concurrency may return 0 when the count is not known, hence the floor of 1.
  if (!desktop::write_bank_copy(bank, rate, std::max(1U, std::thread::hardware_concurrency()), error, &clips,
                                &bytes)) {
    std::fprintf(stderr, "starkeys-bank-copy: %s\n", error.c_str());
    return 1;
  }
  std::printf("starkeys-bank-copy: %zu clips at %d Hz, %.1f MB in %s (%.1f s)\n", clips, rate,
              static_cast<double>(bytes) / (1024.0 * 1024.0), desktop::bank_copy_dir(bank, rate).c_str(),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return 0;
}
