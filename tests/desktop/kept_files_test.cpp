#include "app/desktop/kept_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/desktop/song_files.h"
#include "design/install.h"
#include "design/toolkit.h"
#include "host/headless.h"
#include "keyboard/key_table.h"
#include "shell/child_lock.h"
#include "shell/imported_songs.h"
#include "shell/kept_data.h"
#include "tests/songs/smf_bytes.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;
using starkeys_test::EnvVar;
using starkeys_test::read_bytes;
using starkeys_test::TempDir;

// A take of `presses` notes, as the recorder writes them, put first on the shelf.
void add_take(KeptData& d, int presses) {
  KeptTake& t = d.make_take("piano", 0);
  for (int i = 0; i < presses; ++i) {
    const std::uint64_t at = 1600U * static_cast<std::uint64_t>(i);
    t.take.events.push_back({.press = true, .key = "Key_C3", .note = 6, .frame = 2U * i, .clock = at});
    t.take.events.push_back(
        {.press = false, .key = "Key_C3", .note = 6, .frame = 2U * i + 1, .clock = at + 800});
  }
  d.take_changed(t.id);
}

TEST(KeptDir, XdgDataHomeElseHomeLocalShare) {
  const EnvVar home("HOME", "/home/child");
  {
    const EnvVar xdg("XDG_DATA_HOME", "/data/family");
    EXPECT_EQ(desktop::kept_dir(), fs::path("/data/family/starkeys"));
  }
  {
    const EnvVar xdg("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(desktop::kept_dir(), fs::path("/home/child/.local/share/starkeys"));
  }
  const EnvVar xdg("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(desktop::kept_dir(), fs::path("/home/child/.local/share/starkeys"));
}

// ---- a take recorded, the program closed and started again, the take played ----

const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

struct Toy {
  host::HeadlessHost h;
  explicit Toy(const fs::path& dir) {
    design::install(h.world(), tones());
    desktop::KeptFiles(dir).load(KeptData::of(h.world()));
    EXPECT_TRUE(h->load_scene_now("SceneA1"));
    h.step();
  }
  void tap(std::string_view name) { h.tap(h->find_by_name(name)); }
  void press(std::string_view note) {
    const KeyInfo* k = find_key_by_note(note);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(h.press_at({design::key_column(*k), design::is_black(*k) ? -1.0F : -4.5F}).tag(), k->tag);
  }
  // The note player's starts since sound event `from`: clip and clock.
  std::vector<std::pair<std::string, std::uint64_t>> heard(std::size_t from) {
    std::vector<std::pair<std::string, std::uint64_t>> out;
    for (std::size_t i = from; i < h.sounds().size(); ++i) {
      const host::SoundEvent& e = h.sounds()[i];
      if (e.kind == host::SoundEvent::Kind::Play && e.source == "SoundManager") {
        out.emplace_back(e.clip, e.clock);
      }
    }
    return out;
  }
};

std::vector<std::int64_t> gaps(const std::vector<std::pair<std::string, std::uint64_t>>& heard) {
  std::vector<std::int64_t> out;
  for (std::size_t i = 1; i < heard.size(); ++i) {
    out.push_back(static_cast<std::int64_t>(heard[i].second) -
                  static_cast<std::int64_t>(heard[i - 1].second));
  }
  return out;
}

TEST(KeptFiles, ATakeRecordedPlaysAfterARestartWithItsNotesAndGapsToTheSample) {
  const TempDir dir;
  std::vector<std::pair<std::string, std::uint64_t>> live;
  {
    Toy t(dir.path);
    const std::size_t mark = t.h.sounds().size();
    t.tap("TakeRecord");
    int gap = 3;
    for (const char* note : {"C3", "E3", "G3", "C4", "A3S"}) {
      t.h.step(gap);
      t.press(note);
      t.h.step();
      t.h.release();
      gap += 2;
    }
    t.tap("TakeRecord");
    live = t.heard(mark);
    ASSERT_EQ(live.size(), 5U);
    desktop::KeptFiles store(dir.path);
    ASSERT_TRUE(store.save(KeptData::of(t.h.world())));
  }
  EXPECT_TRUE(fs::exists(dir.path / "takes.kept"));

  Toy t(dir.path);  // a new run: nothing in memory but what the files hold
  ASSERT_EQ(KeptData::of(t.h.world()).shelf().takes().size(), 1U);
  t.h.step(30);
  const std::size_t before = t.h.sounds().size();
  t.tap("TakePlay");
  t.h.step(60);
  const auto replay = t.heard(before);
  ASSERT_EQ(replay.size(), live.size());
  for (std::size_t i = 0; i < live.size(); ++i) {
    EXPECT_EQ(replay[i].first, live[i].first);
  }
  EXPECT_EQ(gaps(replay), gaps(live));
}

TEST(KeptFiles, StickersAndTakesSurviveAndADamagedFileCostsOnlyItsBadRecord) {
  const TempDir dir;
  desktop::KeptFiles store(dir.path / "deeper");  // made when first written
  {
    KeptData d;
    d.lesson_finished(LessonKind::Star, 1);
    d.lesson_finished(LessonKind::KeyEasy, 5);
    add_take(d, 3);
    add_take(d, 4);
    ASSERT_TRUE(store.save(d));
    EXPECT_EQ(d.store_problem(), KeptData::StoreProblem::None);
  }
  // A byte flipped in the middle of the takes file: the other take still reads, and one is counted.
  std::vector<std::uint8_t> takes = read_bytes(store.file_of(kept::KeptKind::Takes));
  takes[30] ^= 0x55;
  std::ofstream(store.file_of(kept::KeptKind::Takes), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(takes.data()), static_cast<std::streamsize>(takes.size()));
  KeptData back;
  store.load(back);
  EXPECT_EQ(back.stickers().stickers().size(), 2U);
  EXPECT_NE(back.stickers().find(LessonKind::KeyEasy, 5), nullptr);
  EXPECT_EQ(back.shelf().takes().size(), 1U);
  EXPECT_EQ(back.skipped(kept::KeptKind::Takes).corrupt, 1U);
}

// ---- a parent's song imported, the program closed and started again, the song played ----

// One run of the program on the songs screen, with what the folder keeps and the files given to --import.
struct SongsRun {
  host::HeadlessHost h;
  std::vector<std::string> lines;
  SongsRun(const fs::path& dir, const std::vector<fs::path>& imports) {
    design::install(h.world(), tones());
    desktop::KeptFiles(dir).load(KeptData::of(h.world()));
    for (const fs::path& f : imports) {
      lines.push_back(desktop::import_song_file(h.world(), f));
    }
    EXPECT_TRUE(h->load_scene_now("Scene2"));
    h.step();
    h->audio().set_recording(true);
  }
  // "My songs" number `n` played: its notes' clips and clocks.
  std::vector<std::pair<std::string, std::uint64_t>> play(int n) {
    h.tap(h->find_by_name("MySongs"));
    h.clear_sounds();
    h.tap(h->find_by_name("MySong" + std::to_string(n)));
    h.step(90);
    std::vector<std::pair<std::string, std::uint64_t>> out;
    for (const host::SoundEvent& e : h.sounds()) {
      if (e.kind == host::SoundEvent::Kind::Play && e.source == "ImportedSongPlayer") {
        out.emplace_back(e.clip, e.clock);
      }
    }
    return out;
  }
};

TEST(KeptFiles, AnImportedSongIsThereAfterARestartPlaysTheSameAndADeleteLasts) {
  using namespace starkeys_test;
  const TempDir dir;
  Bytes file = header(0, 1, 96);
  append_chunk(file, "MTrk", melody_track({48, 52, 55, 53}, 48));  // C3 E3 G3 F3, eighths at 120
  const fs::path song = dir.path / "arpeggio.mid";
  std::ofstream(song, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  const fs::path store = dir.path / "kept";

  std::vector<std::pair<std::string, std::uint64_t>> first;
  {
    SongsRun run(store, {song});
    EXPECT_EQ(run.lines.at(0), "arpeggio.mid: added \"arpeggio\", 4 notes from track 0");
    ASSERT_TRUE(desktop::KeptFiles(store).save(KeptData::of(run.h.world())));
    first = run.play(1);
  }
  ASSERT_EQ(first.size(), 4U);
  EXPECT_TRUE(fs::exists(store / "songs.kept"));

  // The next start, given the same file again: the kept song, once, with the same notes and gaps.
  {
    SongsRun run(store, {song});
    EXPECT_EQ(run.lines.at(0), "arpeggio.mid: \"arpeggio\" is in my songs already");
    ASSERT_EQ(ImportedSongs::all(run.h.world()).size(), 1U);
    const auto again = run.play(1);
    ASSERT_EQ(again.size(), 4U);
    const std::vector<std::string> clips{"piano/C3", "piano/E3", "piano/G3", "piano/F3"};
    for (std::size_t i = 0; i < again.size(); ++i) {
      EXPECT_EQ(again[i].first, clips[i]);
      if (i > 0) {
        EXPECT_EQ(again[i].second - again[i - 1].second, 12000U);  // 0.25 s at 48 kHz
        EXPECT_EQ(again[i].second - again[i - 1].second, first[i].second - first[i - 1].second);
      }
    }
    // A parent deletes it on the parents' songs page.
    run.h->find_by_name("ParentButton").get<HoldButton>()->panel.set_active(true);
    run.h.tap(run.h->find_by_name("ParentSongs"));
    run.h.tap(run.h->find_by_name("ParentSongDelete1"));
    EXPECT_TRUE(ImportedSongs::all(run.h.world()).empty());
    ASSERT_TRUE(desktop::KeptFiles(store).save(KeptData::of(run.h.world())));
  }
  SongsRun after(store, {});
  EXPECT_TRUE(ImportedSongs::all(after.h.world()).empty());
  EXPECT_EQ(KeptData::of(after.h.world()).skipped_total().total(), 0U);
}

// ---- a program killed in the middle of saving ----

// The child: saves a growing shelf again and again until it is killed.
[[noreturn]] void save_forever(const fs::path& dir, std::uint64_t seed) {
  desktop::KeptFiles store(dir);
  KeptData d;
  store.load(d);
  d.seed(seed);
  for (int i = 0;; ++i) {
    add_take(d, 100 + (i % 7) * 60);
    d.lesson_finished(static_cast<LessonKind>(1 + i % 3), i % 8 + 1);
    store.save(d);
  }
}

TEST(KeptFiles, KilledWhileSavingTwoHundredTimesTheStoreAlwaysReads) {
  const TempDir dir;
  std::mt19937 random(2026);
  std::size_t most = 0;  // the most takes the store held so far
  int caught_writing = 0;
  for (int kill_no = 0; kill_no < 200; ++kill_no) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      save_forever(dir.path, static_cast<std::uint64_t>(kill_no) + 1);
    }
    // Mostly within a save or two; every fourth saver lives longer, so the store grows even where a busy
    // disk makes each fsync slower than the short lives.
    ::usleep(500 + random() % (kill_no % 4 == 3 ? 60000 : 6000));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended on its own";
    for (const fs::directory_entry& e : fs::directory_iterator(dir.path)) {
      caught_writing += e.path().filename().string().find(".tmp-") != std::string::npos ? 1 : 0;
    }
    KeptData d;
    desktop::KeptFiles(dir.path).load(d);
    const kept::Skipped s = d.skipped_total();
    ASSERT_EQ(s.total(), 0U) << "kill " << kill_no << ": " << s.corrupt << " damaged records";
    ASSERT_GE(d.shelf().takes().size(), most) << "kill " << kill_no << " lost takes";
    most = d.shelf().takes().size();
    for (const KeptTake& t : d.shelf().takes()) {
      ASSERT_GE(t.take.presses(), 100U);
    }
  }
  EXPECT_GE(most, 2U) << "the savers got takes onto the disk between the kills";
  std::printf("200 kills, %d of them while a temporary file was being written\n", caught_writing);
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path)) {
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "left by a killed saver";
  }
}

// ---- a full disk ----

class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::mount("tmpfs", dir.path.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "mounting a small tmpfs is not permitted here (" << std::strerror(errno)
                   << "): the full-disk case needs root or CAP_SYS_ADMIN";
    }
    mounted = true;
  }
  void TearDown() override {
    if (mounted) {
      ::umount2(dir.path.c_str(), MNT_DETACH);
    }
  }
  TempDir dir;
  bool mounted = false;
};

TEST_F(FullDisk, KeepsTheOldStoreAndTellsTheParentInOneLine) {
  desktop::KeptFiles store(dir.path);
  KeptData d;
  add_take(d, 5);
  add_take(d, 6);
  d.lesson_finished(LessonKind::KeyNormal, 2);
  ASSERT_TRUE(store.save(d));
  const std::vector<std::uint8_t> takes_before = read_bytes(store.file_of(kept::KeptKind::Takes));
  const std::vector<std::uint8_t> stickers_before = read_bytes(store.file_of(kept::KeptKind::Stickers));

  // Fill the disk to the last block.
  {
    std::ofstream filler(dir.path / "filler", std::ios::binary);
    const std::vector<char> block(4096, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  for (int i = 0; i < 10; ++i) {
    add_take(d, 200);
  }
  d.lesson_finished(LessonKind::Star, 2);
  EXPECT_FALSE(store.save(d));
  EXPECT_EQ(d.store_problem(), KeptData::StoreProblem::Full) << d.store_problem_detail();
  EXPECT_NE(d.store_problem_detail().find("No space left on device"), std::string::npos)
      << d.store_problem_detail();
  EXPECT_EQ(read_bytes(store.file_of(kept::KeptKind::Takes)), takes_before);
  EXPECT_EQ(read_bytes(store.file_of(kept::KeptKind::Stickers)), stickers_before);
  EXPECT_EQ(d.shelf().takes().size(), 12U) << "the run keeps every take in memory";
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path)) {
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos);
  }

  // Room again: the next save writes everything that was owed.
  fs::remove(dir.path / "filler");
  EXPECT_TRUE(store.owed(d));
  EXPECT_TRUE(store.save(d));
  EXPECT_EQ(d.store_problem(), KeptData::StoreProblem::None);
  EXPECT_EQ(d.store_problem_detail(), "");
  KeptData back;
  store.load(back);
  EXPECT_EQ(back.shelf().takes().size(), 12U);
  EXPECT_EQ(back.stickers().stickers().size(), 2U);
}

}  // namespace

#include "app/desktop/take_send.h"
#include "design/take_render.h"
#include "shell/take_midi.h"

namespace {

// A refusal other than a full disk (here the takes file's name is taken by a folder, so the rename
// fails): the old files stay, the reason is kept in the system's words, and the save is tried again.
TEST(KeptFiles, AWriteRefusedForAnotherReasonIsNamedAndTriedAgain) {
  const TempDir dir;
  desktop::KeptFiles store(dir.path);
  KeptData d;
  d.lesson_finished(LessonKind::KeyEasy, 1);
  ASSERT_TRUE(store.save(d));
  fs::create_directories(store.file_of(kept::KeptKind::Takes) / "in-the-way");
  add_take(d, 7);
  EXPECT_FALSE(store.save(d));
  EXPECT_EQ(d.store_problem(), KeptData::StoreProblem::Failed);
  EXPECT_EQ(d.store_problem_detail().rfind("cannot write: ", 0), 0U) << d.store_problem_detail();

  fs::remove_all(store.file_of(kept::KeptKind::Takes));
  EXPECT_TRUE(store.owed(d));
  EXPECT_TRUE(store.save(d));
  EXPECT_EQ(d.store_problem(), KeptData::StoreProblem::None);
  KeptData back;
  store.load(back);
  EXPECT_EQ(back.shelf().takes().size(), 1U);
  EXPECT_EQ(back.stickers().stickers().size(), 1U);
}

TEST(SendTake, WavAndMidiSavedSideBySideInTheMusicFolderElseHome) {
  const TempDir music;
  {
    const EnvVar home("HOME", music.path.c_str());
    const EnvVar config("XDG_CONFIG_HOME", (music.path / "no-config").c_str());
    // Without a user-dirs file naming MUSIC, xdg-user-dir answers the home folder itself (or nothing).
    EXPECT_EQ(desktop::music_dir(), music.path);
  }
  KeptData d;
  d.clock = [] { return std::int64_t{1798761600000}; };
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  add_take(d, 3);
  const KeptTake& take = d.shelf().takes().front();
  std::string why;
  const fs::path base = desktop::send_take(take, tones(), music.path, why);
  ASSERT_FALSE(base.empty()) << why;
  EXPECT_EQ(base.parent_path(), music.path);
  EXPECT_EQ(base.filename().string().rfind("starkeys-20270101-000000-", 0), 0U) << base;
  EXPECT_EQ(read_bytes(base.string() + ".mid"), take_to_midi(take.take));
  EXPECT_EQ(read_bytes(base.string() + ".wav"), design::wav_file(design::render_take(take, tones())));
  EXPECT_GT(fs::file_size(base.string() + ".wav"), 48000U * 2 * 4 / 4)
      << "a quarter second of sound at least";

  EXPECT_TRUE(desktop::send_take(take, tones(), {}, why).empty());
  EXPECT_FALSE(why.empty());
}

}  // namespace
