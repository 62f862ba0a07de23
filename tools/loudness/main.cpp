// starkeys-loudness: prints the loudness table of a baked sound bank and checks that its levels are even.
// Exit status 1 when a goal is missed (or the bank cannot be read), so a test step can run it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/bank/bank_loader.h"
#include "host/audio_clip.h"
#include "host/mixer.h"
#include "tools/bake/loudness.h"
#include "tools/bake/loudness_table.h"

namespace {

// Ten electric-piano notes struck at once (ten fingers on the white keys C3 … E4), mixed at `gain`: how many
// frames sit at the limiter's ceiling (0.98), and the loudest frame.
struct Chord {
  int ceiling_frames = 0;
  float peak = 0;
};

Chord ten_finger_chord(const app::SoundBank& bank, float gain) {
  host::Mixer mixer(gain);
  std::uint32_t source = 1;
  for (const char* note : {"C3", "D3", "E3", "F3", "G3", "A3", "B3", "C4", "D4", "E4"}) {
    const host::ClipRef clip = bank.find(std::string("epiano/") + note);
    if (clip) {
      mixer.push({host::MixCommand::Kind::Play, source++, clip.get(), 1.0F});
    }
  }
  Chord chord;
  std::vector<float> out(std::size_t{2} * host::kRenderQuantum);
  mixer.render(out.data(), 0);
  while (mixer.active_voices() > 0) {
    mixer.render(out.data(), host::kRenderQuantum);
    for (std::size_t i = 0; i < out.size(); i += 2) {
      const float frame = std::max(std::fabs(out[i]), std::fabs(out[i + 1]));
      chord.peak = std::max(chord.peak, frame);
      chord.ceiling_frames += frame >= 0.98F - 1e-6F ? 1 : 0;
    }
  }
  return chord;
}

}  // namespace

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
    std::vector<float> samples(clip->pcm.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      samples[i] = clip->sample(i);
    }
    clips.push_back({name, bake::measure_loudness(samples, clip->channels, host::kMixRate)});
    if (per_clip) {
      std::printf("%-14s %7.2f LUFS %7.2f dBFS TP\n", name.c_str(), clips.back().loudness.loudest_lufs,
                  clips.back().loudness.true_peak_dbfs);
    }
  }
  const bake::LoudnessReport report = bake::loudness_report(clips);
  std::cout << report.table;
  for (const float gain : {1.0F, host::Mixer::kDefaultMasterGain}) {
    const Chord chord = ten_finger_chord(*bank, gain);
    std::printf(
        "ten electric-piano notes at master gain %.2f: %d frames at the limiter's ceiling, peak %.3f\n",
        static_cast<double>(gain), chord.ceiling_frames, static_cast<double>(chord.peak));
  }
  for (const std::string& failure : report.failures) {
    std::cout << "MISSED " << failure << "\n";
  }
  std::cout << (report.failures.empty() ? "loudness: all goals met\n" : "loudness: goals missed\n");
  return report.failures.empty() ? 0 : 1;
}
