/*
 * Checks the song title table, the player OmotyaS and the button MusicButton03, whose tracks all
 * go through the player's one audio source. A press records the button's tag in Mname, shows its
 * on picture and has the player set the title and start the track. A watch in the player then runs
 * per frame: once the source is silent it finds the recorded button by tag, flips its picture,
 * clears the title and puts Mname back to "nai". Tests call build() first, since the button helper
 * needs its canvas and player, and set New_Lang before the play whose title they read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/headless.h"
#include "songs/music_button.h"
#include "songs/omotya_s.h"
#include "songs/song_titles.h"
#include "tests/songs/song_scene.h"

namespace {

using host::Object;
using songs_test::picture_name;
using Track = OmotyaS::NoteBgm;

// ---------------------------------------------------------------- the title table

TEST(SongTitles, SpacingJoinsNameAndSuffixAsDesigned) {
  // Rows come in three blocks of eight in the same song order: 0-7 melody, 8-15 accompaniment,
  // 16-23 the bare name. Song 2, for example, owns rows 2, 10 and 18.
  const auto& t = song_titles();
  const std::string ideo2 = "\u3000\u3000";
  for (std::size_t song = 0; song < 8; ++song) {
    SCOPED_TRACE(song);
    const SongTitle& bare = t[16 + song];
    const SongTitle& melody = t[song];
    const SongTitle& accompaniment = t[8 + song];
    // The bare names must hold no wide space themselves, so that in the joined titles it occurs
    // purely as the separator.
    EXPECT_EQ(std::string(bare.japanese).find("\u3000"), std::string::npos);
    EXPECT_EQ(std::string(bare.english).find("\u3000"), std::string::npos);
    EXPECT_EQ(melody.japanese, std::string(bare.japanese) + ideo2 + "メロディ");
    EXPECT_EQ(melody.english, std::string(bare.english) + ideo2 + "melody");
    // Song 0 is the exception in Japanese: four ordinary spaces where the other seven have two
    // wide ones. In English all eight accompaniment titles use three ordinary spaces, while the
    // melody titles use the wide pair.
    EXPECT_EQ(accompaniment.japanese,
              std::string(bare.japanese) + (song == 0 ? std::string(4, ' ') : ideo2) + "ばんそう");
    EXPECT_EQ(accompaniment.english, std::string(bare.english) + "   accompaniment");
  }
}

// Spells out rows 16-23 by hand. Since the spacing test derives rows 0-15 from these, the two
// tests together pin all 24 titles in both languages.
TEST(SongTitles, SongNamesInTrackOrder) {
  const std::vector<std::pair<std::string, std::string>> names{
      {"キラキラ星", "Twinkle Twinkle Little Star"},
      {"ハッピーバースデイ", "Happy birthday"},
      {"カエルの歌", "FROGGY'S SONG"},
      {"ジングルベル", "Jingle Bells"},
      {"ロンドン橋", "London Bridge Is Falling Down"},
      {"コブロチカ", "Korobushka"},
      {"どんぐりコロコロ", "Acorn Boy"},
      {"ちょうちょう", "LIGHTLY ROW"},
  };
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(song_titles()[16 + i].japanese, names[i].first);
    EXPECT_EQ(song_titles()[16 + i].english, names[i].second);
  }
}

// ---------------------------------------------------------------- the song player

// A song screen: app state, screen layer, song player and title. Buttons are added per test.
class SongScreen : public ::testing::Test {
 protected:
  // The callback runs after canvas and songs are set, because add_song_button() reads both. It may
  // be left empty, and calling an empty std::function would throw, hence the check.
  void build(double track_seconds = 0.5, const std::function<void(host::World&)>& more = {}) {
    h->build([&](host::World& w) {
      state = &songs_test::add_app_state(w);
      canvas = songs_test::add_canvas(w);
      songs = songs_test::add_song_player(w, track_seconds);
      if (more) {
        more(w);
      }
    });
    h.step();  // start steps: the player takes its audio source
  }

  // A main-kind song button wired press -> NewMm, idle picture "<name>Mae", on picture "<name>Ato".
  Object add_song_button(host::World& w, const std::string& name, const std::string& tag, float x,
                         Track track) {
    // The button is handed its player directly, so a test can cut the link by emptying
    // anotherScript. The tag matters as well: the watch follows a recorded button by tag, and not
    // every tag is watched.
    Object b = songs_test::add_button(w, canvas, name, tag, x, songs_test::picture(name + "Mae"));
    auto& button = b.add<MusicButton03>();
    button.spriteMae = songs_test::picture(name + "Mae");
    button.spriteAto = songs_test::picture(name + "Ato");
    button.anotherScript = songs.player;
    button.BgmName = track;
    w.on_press(b, &button, &MusicButton03::NewMm);
    return b;
  }

  void press(Object button) {
    h.press(button);
    h.release();
  }

  std::string title() const { return songs.title->text; }
  // Clips started on the player's source since the last clear_sounds(), in order; a stop does not
  // show up here.
  std::vector<std::string> played() const { return h.clips_started("Player"); }

  host::HeadlessHost h;
  host::Ref<SceneMove> state;
  Object canvas;
  songs_test::SongPlayer songs;
};

TEST_F(SongScreen, TitleIsJapaneseOnlyForCodeFour) {
  struct Case {
    std::int32_t code;
    const char* title;
  };
  const std::vector<Case> cases{
      {4, "キラキラ星\u3000\u3000メロディ"},
      {0, "Twinkle Twinkle Little Star\u3000\u3000melody"},
      {1, "Twinkle Twinkle Little Star\u3000\u3000melody"},
      {2, "Twinkle Twinkle Little Star\u3000\u3000melody"},
      {3, "Twinkle Twinkle Little Star\u3000\u3000melody"},
      {5, "Twinkle Twinkle Little Star\u3000\u3000melody"},
      {6, "Twinkle Twinkle Little Star\u3000\u3000melody"},
      {7, "Twinkle Twinkle Little Star\u3000\u3000melody"},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    h.clear_sounds();
    // Changed between plays without a rebuild, so the player has to read the code anew on each
    // play.
    state->New_Lang = c.code;
    songs.player->PlayBgmNote(Track::BgmA01);
    EXPECT_EQ(title(), c.title);
    EXPECT_EQ(played(), std::vector<std::string>{"BgmA01"});
  }
}

TEST_F(SongScreen, FirstAccompanimentKeepsItsOrdinarySpaces) {
  build();
  state->New_Lang = 4;
  // BgmB01 is track 8 and uses title row 8, the one Japanese row joined with ordinary spaces; this
  // follows it through to the display.
  songs.player->PlayBgmNote(Track::BgmB01);
  EXPECT_EQ(title(), "キラキラ星    ばんそう");
  state->New_Lang = 2;
  songs.player->PlayBgmNote(Track::BgmB01);
  EXPECT_EQ(title(), "Twinkle Twinkle Little Star   accompaniment");
}

TEST_F(SongScreen, EveryTitledTrackPlaysItsOwnClipOnceWithItsTitle) {
  build();
  state->New_Lang = 2;
  const char* const names[] = {"BgmA01", "BgmA02", "BgmA03", "BgmA04", "BgmA05", "BgmA06",
                               "BgmA07", "BgmA08", "BgmB01", "BgmB02", "BgmB03", "BgmB04",
                               "BgmB05", "BgmB06", "BgmB07", "BgmB08", "BgmC01", "BgmC02",
                               "BgmC03", "BgmC04", "BgmC05", "BgmC06", "BgmC07", "BgmC08"};
  // The index serves as both track value and title row: 9 is BgmB02, which must start the clip
  // "BgmB02" and show row 9.
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE(names[i]);
    h.clear_sounds();
    songs.player->PlayBgmNote(static_cast<Track>(i));
    EXPECT_EQ(played(), std::vector<std::string>{names[i]});
    EXPECT_EQ(title(), song_titles()[static_cast<std::size_t>(i)].english);
    EXPECT_TRUE(songs.source->is_playing());
  }
  // Each new track stopped the one before: only one sounds at a time.
  h.step();
  // The last 0.5 s track is still sounding after one frame, so the expected count is one and not
  // zero.
  EXPECT_EQ(h->audio().mixer().active_voices(), 1);
}

// For the player OnajiM is a one-shot signal: at 1, the next PlayBgmNote resets it to 0, stops the
// source, empties the title and ignores the track it was given. The three tracks are the first
// titled one, the last titled one and an untitled one.
TEST_F(SongScreen, PressedAgainSignalStopsAndClearsForAnyTrack) {
  build();
  for (const Track t : {Track::BgmA01, Track::BgmC08, Track::BgmD01}) {
    SCOPED_TRACE(static_cast<int>(t));
    // The previous round left the source stopped, so each round starts a track again; with OnajiM
    // back at 0 this is a normal play.
    songs.player->PlayBgmNote(Track::BgmA02);
    ASSERT_TRUE(songs.source->is_playing());
    h.clear_sounds();
    songs.player->OnajiM = 1;
    songs.player->PlayBgmNote(t);
    EXPECT_EQ(songs.player->OnajiM, 0);
    EXPECT_EQ(title(), "");
    EXPECT_TRUE(played().empty());
    EXPECT_FALSE(songs.source->is_playing());
  }
}

TEST_F(SongScreen, UntitledTracksStopThePlayingOneAndKeepTheTitle) {
  build();
  // Values 24 to 29 are BgmD01 to BgmE03. The scene gives them clips too, so the silence comes
  // from how the player treats these tracks and not from an empty field.
  for (int t = 24; t < 30; ++t) {
    SCOPED_TRACE(t);
    songs.player->PlayBgmNote(Track::BgmC02);
    const std::string before = title();
    h.clear_sounds();
    songs.player->PlayBgmNote(static_cast<Track>(t));
    EXPECT_TRUE(played().empty());
    EXPECT_FALSE(songs.source->is_playing());
    EXPECT_EQ(title(), before);
  }
}

// ---------------------------------------------------------------- the main song button

TEST_F(SongScreen, PressAThenBThenBAgain) {
  Object a;
  Object b;
  // At 5 s neither track ends during the test, so the picture changes come from the presses and
  // not from the watch.
  build(5.0, [&](host::World& w) {
    a = add_song_button(w, "A", "ButE01", -200, Track::BgmA03);
    b = add_song_button(w, "B", "ButE02", 200, Track::BgmB03);
  });
  state->New_Lang = 4;

  press(a);
  EXPECT_EQ(picture_name(a), "AAto");
  EXPECT_EQ(title(), "カエルの歌\u3000\u3000メロディ");
  EXPECT_EQ(songs.player->Mname, "ButE01");
  h.step(3);

  press(b);
  // A goes back to its own idle picture here, unlike the own-sound buttons, which put the new
  // button's picture on the old one.
  EXPECT_EQ(picture_name(a), "AMae");
  EXPECT_EQ(picture_name(b), "BAto");
  EXPECT_EQ(title(), "カエルの歌\u3000\u3000ばんそう");
  EXPECT_EQ(songs.player->Mname, "ButE02");
  h.step(3);

  press(b);
  EXPECT_EQ(picture_name(a), "AMae");
  EXPECT_EQ(picture_name(b), "BMae");
  EXPECT_EQ(title(), "");
  EXPECT_EQ(songs.player->Mname, "nai");
  EXPECT_EQ(songs.player->OnajiM, 0);
  EXPECT_FALSE(songs.source->is_playing());
  // Two starts for three presses: the last press took the stop path and did not restart BgmB03.
  EXPECT_EQ(played(), (std::vector<std::string>{"BgmA03", "BgmB03"}));
  h.step(3);
  EXPECT_EQ(picture_name(b), "BMae") << "nothing left for the watch to flip";
}

TEST_F(SongScreen, TrackThatEndsFlipsItsButtonBackWithinOneFrame) {
  Object a;
  build(0.2, [&](host::World& w) { a = add_song_button(w, "A", "ButF03", 0, Track::BgmC01); });
  state->New_Lang = 2;
  press(a);
  ASSERT_EQ(title(), "Twinkle Twinkle Little Star");
  int frames = 0;
  // While the source plays, the watch must leave picture and title alone. The frame limit turns a
  // track that never ends into a failure instead of an endless loop.
  while (songs.source->is_playing()) {
    EXPECT_EQ(picture_name(a), "AAto");
    EXPECT_EQ(title(), "Twinkle Twinkle Little Star");
    h.step();
    ASSERT_LT(++frames, 30) << "a 0.2 s track must end";
  }
  // The loop can exit on a frame whose watch still saw the source playing, so the flip is allowed
  // one more frame.
  h.step();
  EXPECT_EQ(picture_name(a), "AMae");
  EXPECT_EQ(title(), "");
  EXPECT_EQ(songs.player->Mname, "nai");
  // Going idle resets the name but keeps the object reference, so Mname and not buttonobject tells
  // whether a button is active.
  EXPECT_EQ(songs.player->buttonobject, a);

  press(a);
  EXPECT_EQ(picture_name(a), "AAto");
  EXPECT_EQ(played(), (std::vector<std::string>{"BgmC01", "BgmC01"}));
}

TEST_F(SongScreen, WatchFindsTheTaggedButtonWhenItAppears) {
  build();
  // Sets the record by hand with nothing playing. The watch would flip at once, but it has to find
  // the button first, and until then it touches neither record nor title.
  songs.player->Mname = "ButF03";
  h.step(2);
  EXPECT_EQ(songs.player->Mname, "ButF03") << "no button tagged ButF03 yet: the record stays";
  EXPECT_EQ(title(), "designer title");

  // A tagged object that is no song button is no better: the watch waits, frame after frame.
  Object plain =
      songs_test::add_button(h.world(), canvas, "Plain", "ButF03", 0, songs_test::picture("Plain"));
  h.step(2);
  EXPECT_EQ(songs.player->Mname, "ButF03");
  EXPECT_EQ(title(), "designer title");
  EXPECT_EQ(picture_name(plain), "Plain");
  // Removed so that the tag lookup cannot land on the plain object once the real button exists.
  h->destroy(plain);
  h.step();

  Object late = add_song_button(h.world(), "Late", "ButF03", 0, Track::BgmA01);
  h.step();
  // The flip is a toggle and not a reset to idle: this button was never pressed, so the same step
  // that turns a pressed button off turns this one on.
  EXPECT_EQ(picture_name(late), "LateAto") << "the watch flipped it (chFlg false -> on picture)";
  EXPECT_EQ(title(), "");
  EXPECT_EQ(songs.player->Mname, "nai");
}

TEST_F(SongScreen, UntitledTrackButtonFlipsOnThenBackNextFrame) {
  std::vector<Object> buttons;
  build(0.5, [&](host::World& w) {
    for (int t = 24; t < 30; ++t) {
      // Track 24 gives name "D24", tag "ButG01" and x -360; track 29 gives "D29", "ButG06" and x
      // 240. Steps of 120 keep 100-wide buttons from overlapping, so a press reaches the intended
      // one.
      buttons.push_back(add_song_button(w, "D" + std::to_string(t), "ButG0" + std::to_string(t - 23),
                                        static_cast<float>(t - 27) * 120, static_cast<Track>(t)));
    }
  });
  for (Object b : buttons) {
    SCOPED_TRACE(b.name());
    // A marker text separates the two stages: the press leaves the title as it is, and the watch
    // empties it a frame later because no track is sounding.
    songs.title->text = "previous";
    press(b);
    EXPECT_EQ(picture_name(b), b.name() + "Ato");
    EXPECT_EQ(title(), "previous");
    h.step();
    EXPECT_EQ(picture_name(b), b.name() + "Mae");
    EXPECT_EQ(title(), "");
    EXPECT_EQ(songs.player->Mname, "nai");
  }
  // The log is not cleared in the loop, so this covers all six buttons.
  EXPECT_TRUE(played().empty());
}

// "Song9" is not a tag the watch follows. Fifteen frames outlast the 0.1 s track, yet picture,
// record and title all stay as the press left them.
TEST_F(SongScreen, UnwatchedTagStaysOnAfterItsTrackEnds) {
  Object odd;
  build(0.1, [&](host::World& w) { odd = add_song_button(w, "Odd", "Song9", 0, Track::BgmA05); });
  press(odd);
  h.step(15);
  EXPECT_FALSE(songs.source->is_playing());
  EXPECT_EQ(picture_name(odd), "OddAto");
  EXPECT_EQ(songs.player->Mname, "Song9");
  EXPECT_EQ(title(), "London Bridge Is Falling Down\u3000\u3000melody");
}

TEST_F(SongScreen, EmptyClipShowsTitleAndGoesIdleNextFrame) {
  Object a;
  build(0.5, [&](host::World& w) { a = add_song_button(w, "A", "ButE04", 0, Track::BgmA04); });
  // Showing the title does not depend on having a clip. The source stays silent, so the watch
  // treats the next frame like the end of a track.
  songs.player->BgmA04 = nullptr;
  state->New_Lang = 2;
  press(a);
  EXPECT_EQ(title(), "Jingle Bells\u3000\u3000melody");
  EXPECT_TRUE(played().empty());
  h.step();
  EXPECT_EQ(picture_name(a), "AMae");
  EXPECT_EQ(title(), "");
}

TEST_F(SongScreen, WithoutTitleDisplayTheButtonGoesIdleAndStays) {
  Object a;
  build(0.5, [&](host::World& w) { a = add_song_button(w, "A", "ButE05", 0, Track::BgmA01); });
  songs.player->Bgmtitle = {};
  press(a);
  EXPECT_EQ(picture_name(a), "AAto");
  EXPECT_TRUE(played().empty()) << "no title display: the play ends before the track starts";
  // Several frames are needed because the flip is a toggle: if the record were not reset when the
  // title display is missing, the picture would alternate between "AMae" and "AAto" from frame to
  // frame.
  for (int f = 0; f < 4; ++f) {
    h.step();
    EXPECT_EQ(picture_name(a), "AMae") << "frame " << f;
    EXPECT_EQ(songs.player->Mname, "nai");
  }
}

TEST_F(SongScreen, PressesThatCannotFindTheirPartnersChangeNothing) {
  Object a;
  Object b;
  build(5.0, [&](host::World& w) {
    a = add_song_button(w, "A", "ButE06", -200, Track::BgmA06);
    b = add_song_button(w, "B", "ButE07", 200, Track::BgmA07);
  });
  // Without a player the button must not even change its own picture, or it would look active with
  // nothing sounding.
  b.get<MusicButton03>()->anotherScript = {};
  press(b);
  EXPECT_EQ(picture_name(b), "BMae");
  EXPECT_TRUE(played().empty());

  // The record names a button that is not there: switching needs it first.
  songs.player->Mname = "ButE08";
  // The lookup of the recorded button comes before any change, so a failed switch leaves A idle
  // and the old name in place.
  press(a);
  EXPECT_EQ(picture_name(a), "AMae");
  EXPECT_EQ(songs.player->Mname, "ButE08");
  EXPECT_TRUE(played().empty());
}

TEST_F(SongScreen, BgmTauchAlonePlaysWithoutTouchingPictureOrRecord) {
  Object a;
  build(5.0, [&](host::World& w) { a = add_song_button(w, "A", "ButE03", 0, Track::BgmC06); });
  // Called directly and not through a press. It plays the track in BgmName and leaves the
  // bookkeeping to NewMm; with Mname still "nai" the watch has no button to flip when the track
  // ends.
  a.get<MusicButton03>()->BgmTauch();
  EXPECT_EQ(played(), std::vector<std::string>{"BgmC06"});
  EXPECT_EQ(picture_name(a), "AMae");
  EXPECT_EQ(songs.player->Mname, "nai");
}

}  // namespace
