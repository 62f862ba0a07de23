// starkeys-bake: renders the toy's sound bank (keyboard voices, drums, jingles, song tracks) from a General
// MIDI SoundFont into 16-bit WAV files plus manifest.tsv, which the front ends load.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/bank/wav_file.h"
#include "tools/bake/catalogue.h"
#include "tools/bake/clip_ops.h"
#include "tools/bake/limiter.h"
#include "tools/bake/programs.h"
#include "tools/bake/renderer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;
// Loudness of each clip's loudest 400 ms (EBU R128 momentary): every group at the voices' level, so a drum
// sounds as loud as a key. A clip whose peaks would pass the true-peak ceiling there (a snare's peak sits
// about 17 dB above its loudness, a piano note's about 10 dB) reaches it through the limiter.
constexpr double kLevelLufs = -12.0;
// Below the -1 dBFS goal by a margin for the 16-bit rounding of the WAV.
constexpr double kMaxTruePeakDbfs = -1.2;
constexpr float kLeadingSilence = 1e-3F;   // −60 dB below the clip's peak
constexpr float kTrailingSilence = 3e-4F;  // about −70 dB below the clip's peak
constexpr double kMonoBelowDb = -20.0;
constexpr double kEdgeFadeIn = 0.001;   // seconds: short enough to keep the attack
constexpr double kEdgeFadeOut = 0.005;  // side this far below mid: stereo adds nothing audible
constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

int usage(std::ostream& out, int code) {
  out << "usage: starkeys-bake --out DIR [--soundfont PATH]\n"
         "Renders the sound bank into DIR (WAV files and manifest.tsv).\n"
         "The default SoundFont is "
      << kDefaultSoundFont << ".\n";
  return code;
}

struct Finished {
  int channels;
  std::vector<float> samples;
};

// Mono when asked for, or when the two sides hardly differ; start on the first sample, cut or trim the tail,
// fade the end and bring the loudness to the common level. Empty samples (and `error`) when the limiter
// fails.
Finished finish(const bake::ClipJob& job, std::vector<float> stereo, std::string& error) {
  const bool mono = job.channels == 1 || bake::side_to_mid_db(stereo) < kMonoBelowDb;
  const int ch = mono ? 1 : 2;
  std::vector<float> s = mono ? bake::mix_to_mono(stereo) : std::move(stereo);
  bake::trim_leading(s, ch, kLeadingSilence);
  if (job.length > 0.0) {
    bake::truncate(s, ch, static_cast<std::size_t>(std::lround(job.length * kRate)));
  } else {
    bake::trim_trailing(s, ch, kTrailingSilence);
  }
  bake::fade_out(s, ch, static_cast<std::size_t>(std::lround(job.fade * kRate)));
  if (std::isnan(bake::level_with_limiter(s, ch, kRate, kLevelLufs, kMaxTruePeakDbfs, error))) {
    return {ch, {}};
  }
  // Edges from and into silence, after the limiter: the page's decoder then neither starts nor ends a clip
  // on a step (a kick drum's attack would, by 0.3).
  bake::fade_in(s, ch, static_cast<std::size_t>(std::lround(kEdgeFadeIn * kRate)));
  bake::fade_out(s, ch, static_cast<std::size_t>(std::lround(kEdgeFadeOut * kRate)));
  return {ch, std::move(s)};
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out_dir;
  fs::path soundfont = kDefaultSoundFont;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--out" || arg == "--soundfont") && i + 1 < argc) {
      (arg == "--out" ? out_dir : soundfont) = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      return usage(std::cout, 0);
    } else {
      std::cerr << "starkeys-bake: unexpected argument '" << arg << "'\n";
      return usage(std::cerr, 2);
    }
  }
  if (out_dir.empty()) return usage(std::cerr, 2);

  std::error_code ec;
  if (!fs::is_regular_file(soundfont, ec)) {
    std::cerr << "starkeys-bake: SoundFont not found: " << soundfont.string() << "\n"
              << "  install it with: apt-get install --no-install-recommends fluid-soundfont-gm\n"
              << "  or pass another General MIDI SoundFont with --soundfont PATH\n";
    return 1;
  }

  std::vector<bake::ClipJob> jobs;
  try {
    jobs = bake::catalogue();
  } catch (const std::exception& e) {
    std::cerr << "starkeys-bake: bad score data: " << e.what() << "\n";
    return 1;
  }

  const auto started = std::chrono::steady_clock::now();
  std::string error;
  const std::unique_ptr<bake::Renderer> renderer = bake::Renderer::create(soundfont, kRate, error);
  if (!renderer) {
    std::cerr << "starkeys-bake: " << error << "\n";
    return 1;
  }

  std::string manifest =
      "# StarKeys sound bank: name<TAB>path<TAB>channels<TAB>frames; 16-bit PCM WAV, 48000 Hz.\n"
      "# Keyboard voices <voice>/<note>, G2..F4 (S = sharp), mono, note-on at the first sample:\n";
  for (const bake::Voice& v : bake::kVoices) {
    manifest += std::string("#   ") + v.folder + " = GM program " + std::to_string(v.program) + " (" +
                v.sound + ")\n";
  }
  manifest += "# Other clips:\n";
  for (const bake::ClipJob& job : jobs) {
    if (!job.about.empty()) manifest += "#   " + job.name + ": " + job.about + "\n";
  }
  std::string entries;
  double total_seconds = 0.0;
  std::uintmax_t total_bytes = 0;

  const std::size_t count = jobs.size();
  const int width = static_cast<int>(std::to_string(count).size());
  for (std::size_t i = 0; i < count; ++i) {
    const bake::ClipJob& job = jobs[i];
    std::printf("[%*zu/%zu] %s\n", width, i + 1, count, job.name.c_str());
    std::fflush(stdout);

    std::vector<float> stereo = renderer->render(job.performance, job.max_tail, error);
    if (stereo.empty()) {
      std::cerr << "starkeys-bake: " << job.name << ": " << (error.empty() ? "rendered nothing" : error)
                << "\n";
      return 1;
    }
    const auto [channels, samples] = finish(job, std::move(stereo), error);
    if (samples.empty()) {
      std::cerr << "starkeys-bake: " << job.name << ": " << error << "\n";
      return 1;
    }
    if (bake::peak(samples) <= 0.0F) {
      std::cerr << "starkeys-bake: " << job.name << ": rendered silence\n";
      return 1;
    }

    const fs::path file = out_dir / job.path;
    fs::create_directories(file.parent_path(), ec);
    if (!app::write_wav(file, channels, kRate, samples, error)) {
      std::cerr << "starkeys-bake: " << error << "\n";
      return 1;
    }
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    entries +=
        job.name + "\t" + job.path + "\t" + std::to_string(channels) + "\t" + std::to_string(frames) + "\n";
    total_seconds += static_cast<double>(frames) / kRate;
    total_bytes += fs::file_size(file, ec);
  }

  // The manifest goes last and in one step, so a bank folder with a manifest is always complete.
  const fs::path manifest_path = out_dir / "manifest.tsv";
  const fs::path partial = out_dir / "manifest.tsv.partial";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << manifest << entries;
    out.close();
    if (!out) {
      std::cerr << "starkeys-bake: " << partial.string() << ": cannot write file\n";
      return 1;
    }
  }
  fs::rename(partial, manifest_path, ec);
  if (ec) {
    std::cerr << "starkeys-bake: " << manifest_path.string() << ": " << ec.message() << "\n";
    return 1;
  }

  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("baked %zu clips, %.1f s of audio, %.1f MB, in %.1f s -> %s\n", count, total_seconds,
              static_cast<double>(total_bytes) / (1024.0 * 1024.0), took, manifest_path.string().c_str());
  return 0;
}
