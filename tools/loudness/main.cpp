// starkeys-loudness: prints the loudness table of a baked sound bank and checks that its levels are even.
// Exit status 1 when a goal is missed (or the bank cannot be read), so a test step can run it.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/bank/bank_loader.h"
#include "host/audio_clip.h"
#include "tools/bake/loudness.h"
#include "tools/bake/loudness_table.h"

int main(int argc, char** argv) {
  const bool per_clip = argc == 3 && std::string(argv[1]) == "--clips";
  if ((argc != 2 && !per_clip) || std::string(argv[argc - 1]).rfind('-', 0) == 0) {
    std::cerr << "usage: starkeys-loudness [--clips] BANK_DIR\n"
                 "Prints each clip group's loudness (loudest 400 ms, EBU R128) and checks the goals;\n"
                 "--clips also prints every clip's loudness and true peak.\n";
    return 2;
  }
  std::string error;
  const auto bank = app::load_bank(argv[argc - 1], error);
  if (!bank) {
    std::cerr << "starkeys-loudness: " << error << "\n";
    return 1;
  }
  std::vector<bake::ClipLoudness> clips;
  for (const auto& [name, clip] : bank->clips) {
    clips.push_back({name, bake::measure_loudness(clip->samples, clip->channels, host::kMixRate)});
    if (per_clip) {
      std::printf("%-14s %7.2f LUFS %7.2f dBFS TP\n", name.c_str(), clips.back().loudness.loudest_lufs,
                  clips.back().loudness.true_peak_dbfs);
    }
  }
  const bake::LoudnessReport report = bake::loudness_report(clips);
  std::cout << report.table;
  for (const std::string& failure : report.failures) {
    std::cout << "MISSED " << failure << "\n";
  }
  std::cout << (report.failures.empty() ? "loudness: all goals met\n" : "loudness: goals missed\n");
  return report.failures.empty() ? 0 : 1;
}
