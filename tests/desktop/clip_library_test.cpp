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

// A small bank on disk: three short key notes, a song track longer than four seconds, and a clip whose file
// does not match its manifest line.
class LibraryBank : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("starkeys_library_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "piano");
    write("piano/C3.wav", 1, 4800);     // 0.1 s
    write("BgmA01.wav", 2, 5 * 48000);  // 5 s, stereo
    write("piano/D3.wav", 1, 4800);
    write("piano/E3.wav", 1, 4800);
    write("short.wav", 1, 100);
    std::ofstream(dir_ / "manifest.tsv") << "piano/C3\tpiano/C3.wav\t1\t4800\n"
                                            "BgmA01\tBgmA01.wav\t2\t240000\n"
                                            "wrong\tshort.wav\t1\t200\n"
                                            "piano/D3\tpiano/D3.wav\t1\t4800\n"
                                            "piano/E3\tpiano/E3.wav\t1\t4800\n";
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

  desktop::ClipLibrary library(int rate, std::size_t spare_bytes = desktop::ClipLibrary::kSpareBytes) {
    std::string error;
    auto loader = app::ClipLoader::open(dir_, error);
    EXPECT_TRUE(loader) << error;
    return desktop::ClipLibrary(std::move(*loader), rate, spare_bytes);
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

// A song track is read when it is played, not when a screen names it, and lives only while in use.
TEST_F(LibraryBank, ASongIsReadWhenPlayedAndHeldOnlyWhileInUse) {
  desktop::ClipLibrary bank = library(48000);
  const host::ClipRef song = bank.find("BgmA01");
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->channels, 2);
  EXPECT_EQ(song->frames(), 240000U) << "its length, from the manifest";
  EXPECT_TRUE(song->pcm.empty());
  EXPECT_EQ(bank.find("BgmA01"), song);
  EXPECT_EQ(bank.loads(), 0U) << "naming a song reads nothing";
  ASSERT_TRUE(song->read_on_play);

  std::weak_ptr<const host::AudioClip> watched;
  {
    const host::ClipRef playing = song->read_on_play();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->frames(), 240000U);
    EXPECT_EQ(playing->channels, 2);
    EXPECT_EQ(playing->pcm[1], -15872) << "the file's second sample, (1/64 - 0.5) x 32768";
    EXPECT_EQ(song->read_on_play(), playing) << "a second play while it sounds shares it";
    EXPECT_EQ(bank.read("BgmA01"), playing);
    EXPECT_EQ(bank.loads(), 1U);
    watched = playing;
  }
  EXPECT_TRUE(watched.expired()) << "the library itself does not hold a song";
  EXPECT_NE(song->read_on_play(), nullptr) << "read again when played again";
  EXPECT_EQ(bank.loads(), 2U);
}

// Handles a screen still holds when the library is gone read as silent, not as freed memory.
TEST_F(LibraryBank, ASongHandleOutlivingItsLibraryReadsNothing) {
  host::ClipRef song;
  {
    desktop::ClipLibrary bank = library(48000);
    song = bank.find("BgmA01");
  }
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->read_on_play(), nullptr);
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
  const host::ClipRef playing = song->read_on_play();
  ASSERT_NE(playing, nullptr);
  EXPECT_EQ(playing->frames(), 220500U) << "the samples are as long as the handle said";
  EXPECT_EQ(playing->pcm.size(), 2U * 220500U);
  EXPECT_EQ(bank.loads(), 2U);
}

// Short clips no one holds are kept only up to the budget, the most recently asked for; a held clip is
// never let go, whatever the budget.
TEST_F(LibraryBank, UnusedShortClipsBeyondTheBudgetAreLetGo) {
  desktop::ClipLibrary bank = library(48000, 9600);  // the bytes of one 4800-frame mono note
  {
    const host::ClipRef c3 = bank.find("piano/C3");
    const host::ClipRef d3 = bank.find("piano/D3");
    const host::ClipRef e3 = bank.find("piano/E3");
    bank.let_go_unused();
    EXPECT_EQ(bank.kept_bytes(), 3U * 9600U) << "all three are held by a screen";
    EXPECT_EQ(bank.find("piano/C3"), c3);
  }
  (void)bank.find("piano/D3");  // asked for last
  bank.let_go_unused();
  EXPECT_EQ(bank.kept_bytes(), 9600U);
  EXPECT_EQ(bank.loads(), 3U);
  EXPECT_NE(bank.find("piano/D3"), nullptr);
  EXPECT_EQ(bank.loads(), 3U) << "the most recent one stayed";
  EXPECT_NE(bank.find("piano/C3"), nullptr);
  EXPECT_EQ(bank.loads(), 4U) << "an older one was read again";

  const host::ClipRef song = bank.find("BgmA01");
  bank.let_go_unused();
  EXPECT_EQ(bank.find("BgmA01"), song) << "a song's handle holds no samples and stays";
}

// A screen's clips read ahead side by side are the ones its parts then get, resampled as one by one.
TEST_F(LibraryBank, PrefetchReadsTheShortClipsAheadAndNothingElse) {
  for (const int rate : {48000, 44100}) {
    SCOPED_TRACE(rate);
    desktop::ClipLibrary bank = library(rate);
    bank.prefetch({"piano/C3", "piano/D3", "piano/C3", "BgmA01", "nothing", "wrong"});
    EXPECT_EQ(bank.loads(), 2U) << "the two notes, once each; no song, nothing unknown or broken";
    const host::ClipRef c3 = bank.find("piano/C3");
    ASSERT_NE(c3, nullptr);
    EXPECT_EQ(c3->frames(), rate == 48000 ? 4800U : 4410U);
    EXPECT_EQ(bank.loads(), 2U);
    EXPECT_EQ(bank.find("wrong"), nullptr);
  }
}

// Before a screen's clips are read, the spare ones it does not name go; held ones and named ones stay.
TEST_F(LibraryBank, PrefetchFirstLetsGoOfSpareClipsTheNextScreenDoesNotName) {
  desktop::ClipLibrary bank = library(48000);
  const host::ClipRef held = bank.find("piano/C3");
  (void)bank.find("piano/D3");
  (void)bank.find("piano/E3");
  bank.let_go_unused();
  EXPECT_EQ(bank.kept_bytes(), 3U * 9600U) << "within the spare";
  bank.prefetch({"piano/E3"});
  EXPECT_EQ(bank.kept_bytes(), 2U * 9600U) << "C3 is held, E3 named; D3 went";
  EXPECT_EQ(bank.loads(), 3U);
  (void)bank.find("piano/D3");
  EXPECT_EQ(bank.loads(), 4U);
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
