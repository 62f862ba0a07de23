#include "app/desktop/parent_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "design/install.h"
#include "host/headless.h"
#include "host/mixer.h"
#include "shell/parent_settings.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;
using starkeys_test::EnvVar;
using starkeys_test::read_text;
using starkeys_test::TempDir;
using starkeys_test::write_text;

// One run of the program on the headless host: the settings file read at start, as the program does.
struct Program {
  host::HeadlessHost h;
  desktop::ParentFile file;
  std::string line;  // what the load had to say
  explicit Program(const fs::path& dir) : file(dir) {
    static const design::ClipSource tones = design::synthetic_clips();
    design::install(h.world(), tones);
    EXPECT_TRUE(h->load_scene_now("SceneA1"));
    line = file.load(h.world());
    h.step();
  }
  // Seconds of play in frames of a second, the file saved after each as the program's loop does.
  void play(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      h.step(1, 1.0);
      std::string why;
      EXPECT_TRUE(file.save(h.world(), false, why)) << why;
    }
  }
  void close() {
    std::string why;
    EXPECT_TRUE(file.save(h.world(), true, why)) << why;
  }
  bool resting() { return static_cast<bool>(h->find_by_name("RestScreen")); }
  float gain() { return h->audio().mixer().master_gain(); }
};

TEST(ConfigDir, XdgConfigHomeElseHomeConfig) {
  const EnvVar home("HOME", "/home/child");
  {
    const EnvVar xdg("XDG_CONFIG_HOME", "/etc/family");
    EXPECT_EQ(desktop::config_dir(), fs::path("/etc/family/starkeys"));
  }
  {
    const EnvVar xdg("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(desktop::config_dir(), fs::path("/home/child/.config/starkeys"));
  }
  const EnvVar xdg("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(desktop::config_dir(), fs::path("/home/child/.config/starkeys"));
  const EnvVar no_home("HOME", nullptr);
  EXPECT_TRUE(desktop::config_dir().empty());
}

// A parent locks the toy, turns it down to 35 % and sets 10 minutes; the child plays, the program is closed
// and started again: locked, at 35 %, the time going on; the limit runs out, the program is closed during
// the rest and started again: still resting, silent, until the gate.
TEST(ParentFile, TheLockTheVolumeTheLimitAndARestOutlastARestart) {
  TempDir tmp;
  const fs::path dir = tmp.path / "starkeys";  // made by the first write
  {
    Program run(dir);
    EXPECT_EQ(run.line, "");
    run.play(3);
    EXPECT_FALSE(fs::exists(run.file.file())) << "nothing to keep before a parent changes something";
    parent::set_locked(run.h.world(), true);
    parent::set_volume_step(run.h.world(), 3);
    parent::set_play_limit_step(run.h.world(), 1);
    run.play(4 * 60);
    run.close();
  }
  EXPECT_TRUE(fs::is_regular_file(dir / "parents.conf"));
  {
    Program run(dir);
    EXPECT_EQ(run.line, "");
    EXPECT_TRUE(parent::settings(run.h.world()).locked);
    EXPECT_EQ(parent::settings(run.h.world()).volume_step, 3);
    EXPECT_EQ(parent::settings(run.h.world()).play_limit_step, 1);
    EXPECT_FLOAT_EQ(run.gain(), host::Mixer::kDefaultMasterGain * 0.35F);
    EXPECT_NEAR(parent::play_clock(run.h.world()).played, 4 * 60, 1.5);
    run.play(5 * 60 + 50);
    EXPECT_FALSE(run.resting()) << "9:50 played over two runs";
    run.play(15);
    EXPECT_TRUE(run.resting()) << "10 minutes played over two runs";
    run.close();
  }
  {
    Program run(dir);
    EXPECT_TRUE(run.resting()) << "the rest goes on after a restart";
    EXPECT_FLOAT_EQ(run.gain(), 0.0F);
    EXPECT_TRUE(parent::settings(run.h.world()).locked);
  }
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    EXPECT_EQ(e.path().filename(), "parents.conf") << "a temporary file left behind";
  }
}

// A program killed (no save at the end) loses at most a few seconds of play time.
TEST(ParentFile, AKilledProgramLosesOnlySecondsOfPlay) {
  TempDir tmp;
  {
    Program run(tmp.path);
    parent::set_play_limit_step(run.h.world(), 3);
    run.play(97);
  }
  Program run(tmp.path);
  const double played = parent::play_clock(run.h.world()).played;
  EXPECT_GE(played, 97 - 5.5);
  EXPECT_LE(played, 97.5);
}

// What a damaged file reads as: the defaults, one line naming the file, and a good file written again.
TEST(ParentFile, ADamagedFileReadsAsTheDefaultsWithOneLine) {
  const char* damaged[] = {
      "locked=2\n",
      "locked=yes\n",
      "volume_step=6\n",
      "volume_step=-1\n",
      "volume_step=2.5\n",
      "play_limit_step=4\n",
      "played_seconds=nan\n",
      "played_seconds=inf\n",
      "played_seconds=-1\n",
      "played_seconds=12abc\n",
      "resting=\n",
      "locked\n",
      "locked=1\nlocked=0\n",
      "colour=blue\n",
      "locked=1\nvolume_st",
      "\x7f"
      "ELF\x02\x01\x01\x00\x00\x00",
  };
  for (const char* text : damaged) {
    TempDir tmp;
    write_text(tmp.path / "parents.conf", text);
    Program run(tmp.path);
    EXPECT_NE(run.line.find((tmp.path / "parents.conf").string()), std::string::npos) << text;
    EXPECT_NE(run.line.find("damaged"), std::string::npos) << text;
    EXPECT_EQ(run.line.find('\n'), std::string::npos) << "one line";
    EXPECT_FALSE(parent::settings(run.h.world()).locked) << text;
    EXPECT_EQ(parent::settings(run.h.world()).volume_step, 0) << text;
    EXPECT_EQ(parent::settings(run.h.world()).play_limit_step, 0) << text;
    EXPECT_FALSE(run.resting()) << text;
    run.close();
    EXPECT_EQ(desktop::parse_parents(read_text(tmp.path / "parents.conf")), desktop::KeptParents{})
        << "written again whole: " << text;
  }
  TempDir tmp;
  write_text(tmp.path / "parents.conf", "# " + std::string(5000, 'x') + "\n");
  EXPECT_NE(Program(tmp.path).line.find("damaged"), std::string::npos) << "a file far larger than ours";
}

// What a file holds, as a person might have edited it: names left out keep their defaults.
TEST(ParentFile, AGoodFileReadsWhatItSays) {
  struct Case {
    const char* text;
    desktop::KeptParents kept;
  };
  const Case cases[] = {
      {"", {}},
      {"# nothing but a comment\n\n", {}},
      {"volume_step=2\n", {.volume_step = 2}},
      {"locked=1\r\nplay_limit_step=3\r\n", {.locked = true, .play_limit_step = 3}},
      {" resting = 1 \nplayed_seconds=1800.25\n", {.played = 1800.25, .resting = true}},
      {"locked=0\nvolume_step=5\nplay_limit_step=2\nplayed_seconds=0\nresting=0",
       {.volume_step = 5, .play_limit_step = 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktop::parse_parents(c.text), c.kept) << c.text;
  }
  const desktop::KeptParents all{
      .locked = true, .volume_step = 4, .play_limit_step = 2, .played = 612.125, .resting = true};
  EXPECT_EQ(desktop::parse_parents(desktop::format_parents(all)), all);
}

// A folder that cannot be made: the save says why in a line and the next save tries again.
TEST(ParentFile, AFailedWriteSaysWhyAndTriesAgain) {
  TempDir tmp;
  write_text(tmp.path / "file", "in the way");
  Program run(tmp.path / "file" / "starkeys");
  parent::set_locked(run.h.world(), true);
  std::string why;
  EXPECT_FALSE(run.file.save(run.h.world(), false, why));
  EXPECT_NE(why.find((tmp.path / "file").string()), std::string::npos) << why;
  fs::remove(tmp.path / "file");
  why.clear();
  EXPECT_TRUE(run.file.save(run.h.world(), false, why)) << why;
  EXPECT_TRUE(desktop::parse_parents(read_text(tmp.path / "file" / "starkeys" / "parents.conf"))->locked);
}

}  // namespace
