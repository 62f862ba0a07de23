/*
 * Tests loading a folder of WAV clips listed in manifest.tsv, whole through load_bank and one clip
 * at a time through ClipLoader. A fixture gives each test its own temporary folder, which the test
 * fills with good or deliberately damaged files. The refusal tests search the error text for the
 * manifest line, the file or the reason, so rewording the loader's messages breaks them. A
 * manifest line has four fields separated by tabs: clip name, path, channels and frames per
 * channel.
 */
#include "app/bank/bank_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/bank/clip_loader.h"
#include "app/bank/wav_file.h"

namespace {

namespace fs = std::filesystem;

// A fresh, empty bank folder per test.
class BankDir : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised tests have slashes in their names, as in Wav/BadHeader, which would make
    // nested folders.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    // The random number keeps two runs of the same test at the same time out of each other's
    // folder.
    dir_ =
        fs::temp_directory_path() / ("starkeys_bank_" + name + "_" + std::to_string(std::random_device{}()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The temporary stream closes at the end of the statement, so the text is on disk before a test
  // goes on to load it.
  void write_manifest(const std::string& text) { std::ofstream(dir_ / "manifest.tsv") << text; }

  // Samples are interleaved, so the frame count for the manifest is the sample count divided by
  // the channels. A failed ASSERT leaves only this helper; the calling test runs on.
  void write_clip(const std::string& rel, int channels, int rate, const std::vector<float>& samples) {
    fs::create_directories((dir_ / rel).parent_path());
    std::string error;
    ASSERT_TRUE(app::write_wav(dir_ / rel, channels, rate, samples, error)) << error;
  }

  // Writes the bytes as they are, for files that must be wrong. Unlike write_clip it makes no
  // parent folders, so the path must lie in a folder that exists.
  void write_bytes(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(dir_ / rel, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir_;
};

// A fixed seed gives the same samples on each run, so a failure can be repeated.
std::vector<float> noise(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-1.0F, 1.0F);
  std::vector<float> v(n);
  for (float& x : v) x = dist(rng);
  return v;
}

TEST_F(BankDir, RoundTripKeepsNamesLayoutAndSamples) {
  std::vector<float> mono = noise(4801, 1);
  mono[0] = 1.0F;  // the extremes survive too
  mono[1] = -1.0F;
  const std::vector<float> stereo = noise(2 * 1200, 2);
  write_clip("piano/C3.wav", 1, 48000, mono);
  write_clip("BgmA01.wav", 2, 48000, stereo);
  // The comment line, the blank line and the CRLF ending must all be accepted. BgmA01 has 2400
  // samples in two channels, hence 1200 frames.
  write_manifest("# clips\n\npiano/C3\tpiano/C3.wav\t1\t4801\nBgmA01\tBgmA01.wav\t2\t1200\r\n");

  std::string error;
  const auto bank = app::load_bank(dir_, error);
  ASSERT_TRUE(bank) << error;
  EXPECT_EQ(bank->clips.size(), 2U);

  const struct {
    const char* name;
    int channels;
    const std::vector<float>* samples;
  } expected[] = {{"piano/C3", 1, &mono}, {"BgmA01", 2, &stereo}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const host::ClipRef clip = bank->find(e.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, e.name);
    EXPECT_EQ(clip->channels, e.channels);
    ASSERT_EQ(clip->pcm.size(), e.samples->size());
    float worst = 0.0F;
    for (std::size_t i = 0; i < clip->pcm.size(); ++i) {
      worst = std::max(worst, std::abs(clip->sample(i) - (*e.samples)[i]));
    }
    // One 16-bit step is the most that may be lost, and 1.0 loses exactly that: it is stored as
    // 32767, which reads back as 32767/32768.
    EXPECT_LE(worst, 1.0F / 32768.0F);
  }
  EXPECT_FALSE(bank->find("piano/C9"));
  EXPECT_FALSE(bank->find(""));
}

TEST_F(BankDir, OutOfRangeSamplesAreClamped) {
  write_clip("loud.wav", 1, 48000, {2.0F, -3.0F, 0.5F});
  std::string error;
  const auto wav = app::read_wav(dir_ / "loud.wav", error);
  ASSERT_TRUE(wav) << error;
  ASSERT_EQ(wav->samples.size(), 3U);
  // The 16-bit range is lopsided: the top is 32767, one step short of 1.0, while the bottom,
  // -32768, is exactly -1.0.
  EXPECT_FLOAT_EQ(wav->samples[0], 32767.0F / 32768.0F);
  EXPECT_FLOAT_EQ(wav->samples[1], -1.0F);
  EXPECT_FLOAT_EQ(wav->samples[2], 0.5F);
}

// Each case damages a valid 16-bit mono file of 4 frames; the loader must refuse it and say which file.
struct BadFile {
  const char* label;
  // Edits the encoded bytes in place before they are written to disk; it may also change their
  // number.
  std::function<void(std::vector<std::uint8_t>&)> damage;
  const char* reason;  // a piece of the expected message
};

// WAV numbers are little-endian, low byte first. The two bytes at this offset must already exist.
void put16(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The low half goes first: 44100 is 0xAC44, written as 44 AC 00 00.
void put32(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}

class BadHeader : public BankDir, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadHeader, IsRejectedNamingTheFile) {
  std::vector<std::uint8_t> bytes = app::encode_wav(1, 48000, std::vector<float>{0.1F, 0.2F, 0.3F, 0.4F});
  GetParam().damage(bytes);
  write_bytes("bad.wav", bytes);
  write_manifest("ok\tok.wav\t1\t2\nbad\tbad.wav\t1\t4\n");
  write_clip("ok.wav", 1, 48000, {0.0F, 0.0F});

  std::string error;
  EXPECT_FALSE(app::load_bank(dir_, error));
  EXPECT_NE(error.find("manifest.tsv:2: "), std::string::npos) << error;
  EXPECT_NE(error.find("bad.wav"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;

  // The clip loader reads a file in place, by another path: the same faults, the same words.
  error.clear();
  // Opening succeeds although bad.wav is damaged, so the fault has to come out when that clip is
  // loaded, as a null clip and a message.
  const std::optional<app::ClipLoader> loader = app::ClipLoader::open(dir_, error);
  ASSERT_TRUE(loader) << error;
  EXPECT_EQ(loader->load("bad", error), nullptr);
  EXPECT_NE(error.find("manifest.tsv:2: "), std::string::npos) << error;
  EXPECT_NE(error.find("bad.wav"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Read in place, the samples come out as stored, after a chunk of odd size (padded) before the data.
TEST_F(BankDir, AFileReadInPlaceKeepsItsSamples) {
  std::vector<std::uint8_t> bytes = app::encode_wav(2, 48000, std::vector<float>{0.5F, -0.25F, 1.0F, -1.0F});
  // The size field says 3 and the text is 3 bytes long; the last 0 is the pad byte, which the size
  // leaves out. A reader that does not skip it looks for the data chunk one byte too early.
  const std::vector<std::uint8_t> list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 36 is where the data chunk starts in an encoded file, so the new chunk lands between
  // fmt and data.
  bytes.insert(bytes.begin() + 36, list.begin(), list.end());
  // The RIFF size leaves out its own first 8 bytes: 44 of header, 8 of samples and 12 inserted
  // make 64, so 56 is written.
  put32(bytes, 4, static_cast<unsigned>(bytes.size() - 8));
  write_bytes("odd.wav", bytes);
  std::string error;
  const std::optional<app::WavPcm16> wav = app::read_wav_pcm16(dir_ / "odd.wav", error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->channels, 2);
  EXPECT_EQ(wav->sample_rate, 48000);
  // Stored values are the samples times 32768, so 0.5 is 16384; 1.0 would be 32768 and is held at
  // 32767.
  EXPECT_EQ(wav->pcm, (std::vector<std::int16_t>{16384, -8192, 32767, -32768}));
}

// Header layout written by encode_wav: RIFF@0 size@4 WAVE@8 "fmt "@12 size@16 format@20 channels@22 rate@24
// byte rate@28 block@32 bits@34 "data"@36 size@40 samples@44.
INSTANTIATE_TEST_SUITE_P(
    Wav, BadHeader,
    ::testing::Values(BadFile{"NotRiff", [](auto& b) { b[0] = 'X'; }, "not a RIFF/WAVE"},
                      BadFile{"Empty", [](auto& b) { b.clear(); }, "not a RIFF/WAVE"},
                      BadFile{"FloatFormat", [](auto& b) { put16(b, 20, 3); }, "not 16-bit PCM"},
                      BadFile{"EightBit", [](auto& b) { put16(b, 34, 8); }, "not 16-bit PCM"},
                      BadFile{"ThreeChannels",
                              [](auto& b) {
                                // The block size follows the channel count, 3 channels of 2 bytes
                                // making 6, so the refusal is about the count and not about a
                                // block size that disagrees with it.
                                put16(b, 22, 3);
                                put16(b, 32, 6);
                              },
                              "3 channels"},
                      BadFile{"WrongRate", [](auto& b) { put32(b, 24, 44100); }, "44100"},
                      BadFile{"DataPastEnd", [](auto& b) { put32(b, 40, 1000); }, "truncated"},
                      BadFile{"CutShort", [](auto& b) { b.resize(40); }, "no data chunk"},
                      BadFile{"NoFmt", [](auto& b) { b[12] = 'x'; }, "data chunk before fmt"},
                      BadFile{"HalfFrame",
                              [](auto& b) {
                                // 7 bytes are three and a half mono frames. The file is cut to 44
                                // + 7 = 51 bytes so that the data still reaches its stated end;
                                // otherwise this would be the truncated case.
                                put32(b, 40, 7);
                                b.resize(51);
                              },
                              "whole number of frames"},
                      BadFile{"FramesDisagree",
                              [](auto& b) {
                                // 6 bytes are three whole frames, so the file itself is sound and
                                // only the manifest's count of 4 is contradicted.
                                put32(b, 40, 6);
                                b.resize(50);
                              },
                              "the manifest says"}),
    [](const auto& info) { return std::string(info.param.label); });

// Each case is a manifest whose second line names something that is not a clip file inside the bank folder;
// the loader must refuse it with the manifest's line and read nothing outside the folder.
struct BadPath {
  const char* label;
  // The word OUTSIDE in a path is replaced in the test by the name of the clip beside the bank
  // folder.
  const char* path;    // the manifest's path field
  const char* reason;  // a piece of the expected message
};

class BadClipPath : public BankDir, public ::testing::WithParamInterface<BadPath> {
 protected:
  void SetUp() override {
    // The base set-up must run first, as it makes the folder that the links and clips below go
    // into.
    BankDir::SetUp();
    // A valid clip just outside the folder, and ways to reach it (or a device) from inside.
    outside_ = fs::path(dir_.string() + "_outside.wav");
    std::string error;
    ASSERT_TRUE(app::write_wav(outside_, 1, 48000, std::vector<float>{0.5F, 0.5F}, error)) << error;
    fs::create_directories(dir_ / "folder.wav");
    fs::create_symlink(outside_, dir_ / "link_out.wav");
    // This device never runs out of bytes, so a loader that read through the link would not come
    // to an end.
    fs::create_symlink("/dev/zero", dir_ / "zero.wav");
    write_clip("ok.wav", 1, 48000, {0.0F, 0.0F});
  }
  void TearDown() override {
    // The outside clip lies next to the bank folder, not in it, so the base clean-up does not
    // reach it.
    fs::remove(outside_);
    BankDir::TearDown();
  }
  fs::path outside_;
};

TEST_P(BadClipPath, IsRejectedWithItsLine) {
  const std::string outside_name = outside_.filename().string();
  std::string path = GetParam().path;
  // The outside name contains the folder's random number and is known only at run time. 7 is the
  // length of the word replaced.
  if (const std::size_t at = path.find("OUTSIDE"); at != std::string::npos) {
    path.replace(at, 7, outside_name);
  }
  write_manifest("ok\tok.wav\t1\t2\nbad\t" + path + "\t1\t2\n");
  std::string error;
  EXPECT_FALSE(app::load_bank(dir_, error));
  EXPECT_NE(error.find("manifest.tsv:2: "), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Some paths are refused for their text: absolute, with a parent step or with an empty part. The
// links have harmless-looking names and are refused for where they lead, which needs the link
// resolved. The folder and the missing file lie inside the bank but give nothing to read.
INSTANTIATE_TEST_SUITE_P(
    Manifest, BadClipPath,
    ::testing::Values(BadPath{"Folder", "folder.wav", "not a regular file"},
                      BadPath{"DevZero", "/dev/zero", "must stay inside the bank folder"},
                      BadPath{"ParentFolder", "../OUTSIDE", "must stay inside the bank folder"},
                      BadPath{"ParentInTheMiddle", "folder.wav/../../OUTSIDE", "must stay inside"},
                      BadPath{"Absolute", "/tmp/OUTSIDE", "must stay inside the bank folder"},
                      BadPath{"EmptyPart", "folder.wav//ok.wav", "must stay inside the bank folder"},
                      BadPath{"LinkOutOfTheFolder", "link_out.wav", "leads outside the bank folder"},
                      BadPath{"LinkToDevZero", "zero.wav", "leads outside the bank folder"},
                      BadPath{"Missing", "gone.wav", "gone.wav: cannot open file"}),
    [](const auto& info) { return std::string(info.param.label); });

// Both readers must give the same whole message for a device and for a folder. The check has to
// come before reading, as /dev/zero has no end.
TEST(ReadWav, RefusesWhatIsNoRegularFile) {
  for (const char* path : {"/dev/zero", "/tmp"}) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_FALSE(app::read_wav(path, error));
    EXPECT_EQ(error, std::string(path) + ": not a regular file");
    EXPECT_FALSE(app::read_wav_pcm16(path, error));
    EXPECT_EQ(error, std::string(path) + ": not a regular file");
  }
}

TEST_F(BankDir, AManifestThatIsNoRegularFileIsRefused) {
  // A folder takes the manifest's name, so checking that the name exists is not enough.
  fs::create_directories(dir_ / "manifest.tsv");
  std::string error;
  EXPECT_FALSE(app::load_bank(dir_, error));
  EXPECT_NE(error.find("manifest.tsv: not a regular file"), std::string::npos) << error;
}

TEST_F(BankDir, ChannelsDisagreeingWithManifestAreRejected) {
  // Four samples in two channels are 2 frames, as the manifest says, so only the channel count
  // disagrees.
  write_clip("s.wav", 2, 48000, {0.0F, 0.0F, 0.0F, 0.0F});
  write_manifest("s\ts.wav\t1\t2\n");
  std::string error;
  EXPECT_FALSE(app::load_bank(dir_, error));
  EXPECT_NE(error.find("s.wav"), std::string::npos) << error;
}

TEST_F(BankDir, MissingFilesAreNamed) {
  std::string error;
  EXPECT_FALSE(app::load_bank(dir_, error));
  EXPECT_NE(error.find("manifest.tsv"), std::string::npos) << error;

  // Now the manifest is there and the clip is not, so the error must move on to the clip's path.
  write_manifest("drums/Bass\tdrums/Bass.wav\t1\t100\n");
  EXPECT_FALSE(app::load_bank(dir_, error));
  EXPECT_NE(error.find("drums/Bass.wav"), std::string::npos) << error;
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST_F(BankDir, MalformedManifestLinesAreRejectedWithTheirLine) {
  write_clip("a.wav", 1, 48000, {0.0F});
  const char* bad_lines[] = {
      "a\ta.wav\t1\n",            // a field missing
      "a\ta.wav\t1\t1\textra\n",  // one too many
      "a\ta.wav\tone\t1\n",       // not a number
      "a\ta.wav\t1\t-1\n",        // negative
      "\ta.wav\t1\t1\n",          // no name
  };
  for (const char* bad : bad_lines) {
    SCOPED_TRACE(bad);
    // A good line goes before each bad one, so the error has to count lines to reach 2.
    write_manifest(std::string("a\ta.wav\t1\t1\n") + bad);
    std::string error;
    EXPECT_FALSE(app::load_bank(dir_, error));
    EXPECT_NE(error.find("manifest.tsv:2"), std::string::npos) << error;
  }
  // The second line is correct in itself and even identical; the repeated name alone is refused.
  write_manifest("a\ta.wav\t1\t1\na\ta.wav\t1\t1\n");
  std::string error;
  EXPECT_FALSE(app::load_bank(dir_, error));
  EXPECT_NE(error.find("twice"), std::string::npos) << error;
}

}  // namespace

// ---- bounds: a bank larger than the loader allows is one error before anything is allocated ----

TEST_F(BankDir, HugeFilesAreRefusedBeforeTheyAreRead) {
  write_clip("piano/C3.wav", 1, 48000, noise(480, 3));
  write_manifest("piano/C3\tpiano/C3.wav\t1\t480\nhuge\thuge.wav\t1\t480\n");
  // Sparse: 100 GB on paper, nothing on disk. Reading it would need 100 GB of memory.
  { std::ofstream(dir_ / "huge.wav"); }
  // 100 shifted left by 30 is 107374182400, the size the message must give. The bounds in the
  // messages are 64 MiB for a clip file and 4 MiB for the manifest.
  fs::resize_file(dir_ / "huge.wav", std::uintmax_t{100} << 30);
  std::string error;
  EXPECT_FALSE(app::load_bank(dir_, error));
  EXPECT_NE(error.find("manifest.tsv:2: "), std::string::npos) << error;
  EXPECT_NE(error.find("huge.wav: 107374182400 bytes, more than the 67108864 allowed"), std::string::npos)
      << error;
  // The error must stay a single line.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;

  // The manifest still begins with its valid lines and is refused for its size alone.
  fs::resize_file(dir_ / "manifest.tsv", std::uintmax_t{100} << 30);
  EXPECT_FALSE(app::load_bank(dir_, error));
  EXPECT_NE(error.find("manifest.tsv: 107374182400 bytes, more than the 4194304 allowed"), std::string::npos)
      << error;
}

TEST_F(BankDir, TheClipFilesTogetherAreBounded) {
  std::string manifest;
  for (int i = 0; i < 3; ++i) {
    write_clip("c" + std::to_string(i) + ".wav", 1, 48000, noise(1000, static_cast<unsigned>(i)));
    manifest += "c" + std::to_string(i) + "\tc" + std::to_string(i) + ".wav\t1\t1000\n";
  }
  write_manifest(manifest);
  // The three clips have the same length and format, so one file's size stands for each.
  const std::uintmax_t one = fs::file_size(dir_ / "c0.wav");
  std::string error;
  EXPECT_TRUE(app::load_bank(dir_, error, {.bank_bytes = 3 * one})) << error;
  EXPECT_FALSE(app::load_bank(dir_, error, {.bank_bytes = 3 * one - 1}));
  EXPECT_NE(error.find("manifest.tsv:3: "), std::string::npos) << error;
  EXPECT_NE(error.find("c2.wav: the clip files pass " + std::to_string(3 * one - 1) + " bytes together"),
            std::string::npos)
      << error;
}

TEST_F(BankDir, OneFileNamedOnManyLinesIsLoadedOnce) {
  write_clip("piano/C3.wav", 1, 48000, noise(48000, 4));
  std::string manifest;
  for (int i = 0; i < 10000; ++i) {
    manifest += "copy" + std::to_string(i) + "\tpiano/C3.wav\t1\t48000\n";
  }
  manifest += "other\talias.wav\t1\t48000\n";  // the same file through a link
  write_manifest(manifest);
  // A relative link target is resolved from the link's own folder, so this one stays inside the
  // bank and is allowed.
  fs::create_symlink("piano/C3.wav", dir_ / "alias.wav");
  std::string error;
  // Even a bank bound of two copies holds: the file counts once.
  const auto bank = app::load_bank(dir_, error, {.bank_bytes = 2 * fs::file_size(dir_ / "piano/C3.wav")});
  ASSERT_TRUE(bank) << error;
  ASSERT_EQ(bank->clips.size(), 10001U);
  // Raw pointers are compared because equal samples would not be enough: the first name, the last
  // and the link must all share one clip object.
  const host::AudioClip* first = bank->find("copy0").get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->frames(), 48000U);
  EXPECT_EQ(bank->find("copy9999").get(), first);
  EXPECT_EQ(bank->find("other").get(), first);

  // A later line still has to agree with the file.
  write_manifest("a\tpiano/C3.wav\t1\t48000\nb\tpiano/C3.wav\t2\t24000\n");
  // Two channels of 24000 frames make the same 48000 samples as the mono file, so comparing totals
  // would miss this. Channels and frames are checked on each line, even when the file is already
  // loaded.
  EXPECT_FALSE(app::load_bank(dir_, error));
  EXPECT_NE(error.find("manifest.tsv:2: "), std::string::npos) << error;
  EXPECT_NE(error.find("the manifest says 2 and 24000"), std::string::npos) << error;
}
