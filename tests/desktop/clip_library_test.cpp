#include "app/desktop/clip_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/bank/wav_file.h"

namespace {

namespace fs = std::filesystem;

// A small bank on disk: a short key note, a song track longer than four seconds, and a clip whose file
// does not match its manifest line.
class LibraryBank : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("starkeys_library_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "piano");
    write("piano/C3.wav", 1, 4800);     // 0.1 s
    write("BgmA01.wav", 2, 5 * 48000);  // 5 s, stereo
    write("short.wav", 1, 100);
    std::ofstream(dir_ / "manifest.tsv") << "piano/C3\tpiano/C3.wav\t1\t4800\n"
                                            "BgmA01\tBgmA01.wav\t2\t240000\n"
                                            "wrong\tshort.wav\t1\t200\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& rel, int channels, std::size_t frames) {
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
      samples[i] = static_cast<float>((i % 64) / 64.0 - 0.5);
    }
    std::string error;
    ASSERT_TRUE(app::write_wav(dir_ / rel, channels, 48000, samples, error)) << error;
  }

  desktop::ClipLibrary library(int rate) {
    std::string error;
    auto loader = app::ClipLoader::open(dir_, error);
    EXPECT_TRUE(loader) << error;
    return desktop::ClipLibrary(std::move(*loader), rate);
  }

  fs::path dir_;
};

TEST_F(LibraryBank, ShortClipsAreReadOnceAndKept) {
  desktop::ClipLibrary bank = library(48000);
  EXPECT_EQ(bank.loads(), 0U) << "nothing is read before a screen asks";
  const host::AudioClip* first = bank.find("piano/C3").get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->frames(), 4800U);
  EXPECT_EQ(bank.find("piano/C3").get(), first) << "kept though no one held it in between";
  EXPECT_EQ(bank.loads(), 1U);
}

TEST_F(LibraryBank, ASongIsHeldOnlyWhileInUse) {
  desktop::ClipLibrary bank = library(48000);
  std::weak_ptr<const host::AudioClip> watched;
  {
    const host::ClipRef song = bank.find("BgmA01");
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->channels, 2);
    EXPECT_EQ(song->frames(), 240000U);
    EXPECT_EQ(bank.find("BgmA01"), song) << "a second screen part asking gets the same clip";
    watched = song;
  }
  EXPECT_TRUE(watched.expired()) << "the library itself does not hold a song";
  EXPECT_NE(bank.find("BgmA01"), nullptr) << "read again when asked for again";
  EXPECT_EQ(bank.loads(), 2U);
}

TEST_F(LibraryBank, ClipsAreResampledToTheDeviceRateWhenFirstAskedFor) {
  desktop::ClipLibrary bank = library(44100);
  const host::ClipRef note = bank.find("piano/C3");
  const host::ClipRef song = bank.find("BgmA01");
  ASSERT_NE(note, nullptr);
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(note->frames(), 4410U);    // 0.1 s at 44.1 kHz
  EXPECT_EQ(song->frames(), 220500U);  // 5 s
  EXPECT_EQ(song->channels, 2);
  EXPECT_EQ(bank.find("piano/C3"), note) << "resampled once";
  EXPECT_EQ(bank.loads(), 2U);
}

TEST_F(LibraryBank, AMissingOrBrokenClipIsSilentNotFatal) {
  desktop::ClipLibrary bank = library(48000);
  EXPECT_EQ(bank.find("nothing"), nullptr);
  EXPECT_EQ(bank.find("wrong"), nullptr) << "100 frames where the manifest says 200";
  EXPECT_NE(bank.find("piano/C3"), nullptr) << "the rest of the bank still plays";
  std::string error;
  EXPECT_EQ(bank.loader().load("wrong", error), nullptr);
  EXPECT_NE(error.find("manifest.tsv:3:"), std::string::npos) << error;
  EXPECT_NE(error.find("the manifest says 1 and 200"), std::string::npos) << error;
}

}  // namespace
