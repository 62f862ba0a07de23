#include "app/desktop/bank_copy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/bank/wav_file.h"
#include "app/desktop/clip_library.h"

namespace {

namespace fs = std::filesystem;

// A small bank on disk at 48 kHz: a mono note, a stereo song track longer than four seconds, and a file two
// manifest lines share. The samples are tones with noise, so that resampling them is not trivial.
class CopiedBank : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("starkeys_copy_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "piano");
    write(dir_ / "piano/C3.wav", 48000, 1, tone(1, 24000, 261.6));
    write(dir_ / "BgmA01.wav", 48000, 2, tone(2, 5 * 48000, 440.0));
    write(dir_ / "Nudge.wav", 48000, 1, tone(1, 3000, 1200.0));
    write_manifest(
        "piano/C3\tpiano/C3.wav\t1\t24000\n"
        "BgmA01\tBgmA01.wav\t2\t240000\n"
        "Nudge\tNudge.wav\t1\t3000\n"
        "Locked\tNudge.wav\t1\t3000\n");
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::vector<float> tone(int channels, std::size_t frames, double hz) {
    std::mt19937 noise(7);
    std::uniform_real_distribution<float> jitter(-0.05F, 0.05F);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const double t = static_cast<double>(i / static_cast<std::size_t>(channels)) / 48000.0;
      samples[i] = static_cast<float>(0.6 * std::sin(2 * 3.14159265358979 * hz * t)) + jitter(noise);
    }
    return samples;
  }
  static void write(const fs::path& path, int rate, int channels, const std::vector<float>& samples) {
    std::string error;
    ASSERT_TRUE(app::write_wav(path, channels, rate, samples, error)) << error;
  }
  void write_manifest(const std::string& lines) { std::ofstream(dir_ / "manifest.tsv") << lines; }

  // The library a device at `rate` plays, from the bank itself (resampling as it reads) or as the
  // program opens it (from the copy when there is one).
  desktop::ClipLibrary resampling(int rate) {
    std::string error;
    std::optional<app::ClipLoader> loader = app::ClipLoader::open(dir_, error);
    EXPECT_TRUE(loader) << error;
    return desktop::ClipLibrary(std::move(*loader), rate);
  }
  desktop::ClipLibrary as_opened(int rate) {
    std::string error;
    std::optional<app::ClipLoader> loader = desktop::open_bank_for_rate(dir_, rate, error);
    EXPECT_TRUE(loader) << error;
    return desktop::ClipLibrary(std::move(*loader), rate);
  }

  fs::path dir_;
};

// The samples a device at 44.1 kHz plays: a short clip as a screen asks for it, a song as it is played.
std::vector<std::int16_t> played(desktop::ClipLibrary& bank, const std::string& name) {
  const host::ClipRef clip = bank.find(name);
  if (!clip) {
    return {};
  }
  if (clip->read_on_play) {
    const host::ClipRef read = clip->read_on_play();
    return read ? read->pcm : std::vector<std::int16_t>{};
  }
  return clip->pcm;
}

TEST_F(CopiedBank, ACopiedClipIsTheClipResampledAtEntry) {
  std::string error;
  std::size_t clips = 0;
  ASSERT_TRUE(desktop::write_bank_copy(dir_, 44100, 3, error, &clips)) << error;
  EXPECT_EQ(clips, 4U);
  desktop::ClipLibrary copied = as_opened(44100);
  EXPECT_EQ(copied.loader().rate(), 44100) << "the copy is what a 44.1 kHz device opens";
  EXPECT_EQ(copied.loader().dir(), dir_ / "rate-44100");
  desktop::ClipLibrary resampled = resampling(44100);
  for (const char* name : {"piano/C3", "BgmA01", "Nudge", "Locked"}) {
    SCOPED_TRACE(name);
    const std::vector<std::int16_t> a = played(copied, name);
    const std::vector<std::int16_t> b = played(resampled, name);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "sample for sample";
    EXPECT_EQ(copied.find(name)->frames(), resampled.find(name)->frames());
    EXPECT_EQ(copied.find(name)->channels, resampled.find(name)->channels);
  }
  EXPECT_EQ(copied.find("piano/C3")->frames(), 22050U) << "0.5 s at 44.1 kHz";
  EXPECT_TRUE(copied.find("BgmA01")->pcm.empty()) << "a song is still read only when played";
  EXPECT_EQ(copied.find("BgmA01")->frames(), 220500U);
  EXPECT_EQ(as_opened(48000).loader().rate(), 48000) << "a 48 kHz device plays the bank itself";
}

// The copy is read as it is: a device at its rate does not resample it again.
TEST_F(CopiedBank, ADeviceAtTheCopysRateReadsItsSamplesAsTheyAre) {
  std::string error;
  ASSERT_TRUE(desktop::write_bank_copy(dir_, 44100, 1, error)) << error;
  const fs::path copy = dir_ / "rate-44100";
  write(copy / "piano/C3.wav", 44100, 1, std::vector<float>(22050, 0.25F));
  write(copy / "Nudge.wav", 48000, 1, std::vector<float>(2757, 0.25F));  // a file at the wrong rate
  desktop::ClipLibrary bank = as_opened(44100);
  EXPECT_EQ(played(bank, "piano/C3"), std::vector<std::int16_t>(22050, 8192));
  EXPECT_EQ(bank.find("Nudge"), nullptr) << "48 kHz samples in the 44.1 kHz copy";
  EXPECT_EQ(bank.loader().load("Nudge", error), nullptr);
  EXPECT_NE(error.find("sample rate 48000 Hz, expected 44100 Hz"), std::string::npos) << error;
}

// A copy made from another bake, a partial one, or none: the bank itself, resampled as it is read.
TEST_F(CopiedBank, ACopyOfAnotherBakeOrNoneIsNotUsed) {
  EXPECT_EQ(as_opened(44100).loader().rate(), 48000) << "no copy yet";
  std::string error;
  ASSERT_TRUE(desktop::write_bank_copy(dir_, 44100, 2, error)) << error;
  ASSERT_EQ(as_opened(44100).loader().rate(), 44100);

  // Baked again: the note is another tone, and the manifest names one clip fewer.
  write(dir_ / "piano/C3.wav", 48000, 1, tone(1, 24000, 329.6));
  write_manifest(
      "piano/C3\tpiano/C3.wav\t1\t24000\n"
      "BgmA01\tBgmA01.wav\t2\t240000\n"
      "Nudge\tNudge.wav\t1\t3000\n");
  desktop::ClipLibrary bank = as_opened(44100);
  EXPECT_EQ(bank.loader().rate(), 48000);
  desktop::ClipLibrary fresh = resampling(44100);
  EXPECT_EQ(played(bank, "piano/C3"), played(fresh, "piano/C3")) << "the new note, resampled";

  ASSERT_TRUE(desktop::write_bank_copy(dir_, 44100, 2, error)) << error;
  EXPECT_EQ(as_opened(44100).loader().rate(), 44100) << "made again from this bake";
  fs::remove(dir_ / "rate-44100" / "manifest.tsv");
  EXPECT_EQ(as_opened(44100).loader().rate(), 48000) << "a copy without its manifest";
}

TEST_F(CopiedBank, ACopyThatCannotBeMadeSaysWhyAndLeavesNothing) {
  std::string error;
  EXPECT_FALSE(desktop::write_bank_copy(dir_, 48000, 1, error));
  EXPECT_NE(error.find("not needed"), std::string::npos) << error;

  write(dir_ / "Nudge.wav", 48000, 1, std::vector<float>(100, 0.1F));  // shorter than its manifest line
  EXPECT_FALSE(desktop::write_bank_copy(dir_, 44100, 2, error));
  EXPECT_NE(error.find("the manifest says 1 and 3000"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir_ / "rate-44100"));
  EXPECT_FALSE(fs::exists(dir_ / "rate-44100.partial"));

  EXPECT_FALSE(desktop::write_bank_copy(dir_ / "none", 44100, 1, error));
  EXPECT_NE(error.find("manifest.tsv"), std::string::npos) << error;
}

}  // namespace
