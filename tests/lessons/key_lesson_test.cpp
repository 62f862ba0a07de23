/*
 * Plays the key lessons on a screen built in a headless host and checks keys, sounds, texts,
 * counters and stickers after each tap. KeyLesson builds the scene, runs its first frame and
 * offers the queries that the tests share. A mode button sets Lmode, a song button then writes
 * L_no and sets the step counter EL_count to 1, and the touch area (easy) or the keys (normal)
 * carry the counter through the song. The parameterized suites take each song from song_cases()
 * note by note, while the edge tests write the state by hand to reach situations that plain
 * tapping does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "host/headless.h"
#include "host/ui.h"
#include "keyboard/key_table.h"
#include "shell/kept_data.h"
#include "tests/lessons/lesson_songs_data.h"
#include "tests/support/key_expectations.h"
#include "tests/support/lesson_scene.h"

namespace {

using lesson_test::notes_of;
using lesson_test::red_of;
using lesson_test::shape_of;
using lesson_test::song_cases;
using lesson_test::SongCase;
using starkeys_test::clip_name;
using starkeys_test::picture_name;

// The values that the mode buttons leave in Lmode. A third value, 0, stands for no mode chosen,
// and a song button then starts no lesson.
constexpr int kEasy = 1;
constexpr int kNormal = 2;

// The looked-up note is dereferenced without a check, so pass only names that NoteFromName knows.
std::string note_clip(const std::string& note) { return clip_name(*SoundManager::NoteFromName(note)); }

// A key-lesson screen, started.
struct KeyLesson {
  // Language 2 gives English texts and 4 Japanese ones; 3 serves below as a language without
  // texts. The frame run here lets the start code fill the labels before a test reads them.
  explicit KeyLesson(std::int32_t lang = 2) {
    s = starkeys_test::build_key_lesson_scene(h.world(), lang);
    h.step();
  }
  // Songs count from 1 and the buttons from 0, hence the minus one. The mode has to come first:
  // its button opens the song panel, and the song button reads the mode to decide what to write.
  void choose(int mode, int song) {
    h.tap(mode == kEasy ? s.easy_button : s.normal_button);
    h.tap(s.song_buttons[static_cast<std::size_t>(song - 1)]);
  }
  host::Object key(const std::string& note) const { return s.kb.key(note); }
  // The list grows over the whole life of the host, so tests compare its size before and after an
  // action, and back() is the latest clip.
  std::vector<std::string> notes_played() const { return h.clips_started("NotePlayer"); }
  std::size_t applause() const { return h.clips_started("Congrats").size(); }
  // The jingle goes through the note player as well, so each one also adds an entry to
  // notes_played().
  std::size_t jingles() const {
    const auto played = notes_played();
    return static_cast<std::size_t>(std::count(played.begin(), played.end(), "omedeS"));
  }
  // Every key shows its shape's released picture, except `except`, which shows `picture`.
  void expect_keys_released(const std::string& except = "", const std::string& picture = "") const {
    // With the default empty `except` no note matches, so every key must show its released
    // picture. With "E3" and "red_key", E3 must be red and all the others released.
    for (const starkeys_test::ExpectedKey& k : starkeys_test::kExpectedKeys) {
      const std::string note(k.note);
      const std::string want = note == except ? picture : std::string(k.shape) + "Up";
      EXPECT_EQ(picture_name(key(note)), want) << note;
    }
  }

  // Declared before the scene so that it is destroyed after it; the handles in s refer to objects
  // in this host's world.
  host::HeadlessHost h;
  starkeys_test::KeyLessonScene s;
};

// ---- choosing a mode and a song ----

using ChooseParam = std::tuple<int /*song*/, int /*mode*/, int /*lang*/>;

class ChooseSong : public ::testing::TestWithParam<ChooseParam> {};

TEST_P(ChooseSong, WritesLessonShowsTextsResetsKeysLightsFirstKey) {
  const auto [number, mode, lang] = GetParam();
  const SongCase& song = song_cases()[static_cast<std::size_t>(number - 1)];
  const bool english = lang == 2;
  KeyLesson t(lang);

  // The labels and the mode name are filled in the screen's language when it starts.
  EXPECT_EQ(t.s.mode_label->text, english ? "EASY" : "簡単モード");
  for (const SongCase& c : song_cases()) {
    EXPECT_EQ(t.s.labels[static_cast<std::size_t>(c.number - 1)]->text,
              english ? c.english : c.japanese_label);
  }

  // Gives every key a picture that belongs to no key, so the later check passes only if choosing a
  // song repaints each of them.
  for (const host::Object& key : t.s.kb.keys) {
    key.get<host::Image>()->picture = t.h->pictures().load("omede1");
  }
  t.h.tap(mode == kEasy ? t.s.easy_button : t.s.normal_button);
  EXPECT_EQ(t.s.mode_label->text,
            mode == kEasy ? (english ? "EASY" : "簡単モード") : (english ? "NORMAL" : "ノーマルモード"));
  EXPECT_TRUE(t.s.song_panel.active_self());
  EXPECT_FALSE(t.s.panel.active_self()) << "a mode button hides the congratulation panel";
  // The mode button has just hidden the panel. It is shown again by hand, and the counter gets a
  // stale 9, so that the effect of the song button on both can be seen.
  t.s.panel.set_active(true);
  t.s.state->EL_count = 9;

  t.h.tap(t.s.song_buttons[static_cast<std::size_t>(number - 1)]);
  EXPECT_EQ(t.s.state->Lmode, mode);
  // The two modes share one number field: song 3 is stored as 3 in easy mode and as 203 in normal
  // mode.
  EXPECT_EQ(t.s.state->L_no, mode == kEasy ? number : 200 + number);
  EXPECT_EQ(t.s.state->EL_count, 1);
  EXPECT_EQ(t.s.title->text, english ? song.english : song.japanese_title);
  // The first key gets the picture "red_key", not the red of its shape; the shape's red appears
  // only when a release lights a step.
  t.expect_keys_released(notes_of(song).front(), "red_key");
  // The touch area takes the presses in easy mode. In normal mode it must be hidden so that they
  // reach the keys themselves.
  EXPECT_EQ(t.s.touch_area.active_self(), mode == kEasy);
  EXPECT_FALSE(t.s.song_panel.active_self());
  // Only an easy lesson of certain songs hides the panel: easy song 1 hides it, while easy song 2
  // and normal song 1 leave it shown.
  EXPECT_EQ(t.s.panel.active_self(), !(mode == kEasy && song.hides_panel_in_easy));
}

// Range(1, 9) stops before 9, so this makes 8 songs x 2 modes x 2 languages = 32 cases.
INSTANTIATE_TEST_SUITE_P(AllSongsBothModesBothLanguages, ChooseSong,
                         ::testing::Combine(::testing::Range(1, 9), ::testing::Values(kEasy, kNormal),
                                            ::testing::Values(2, 4)),
                         [](const auto& info) {
                           // The names must be unique and hold only letters, digits and
                           // underscores; {3, 2, 4} becomes Song3_Normal_Japanese.
                           return "Song" + std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) == kEasy ? "_Easy" : "_Normal") +
                                  (std::get<2>(info.param) == 2 ? "_English" : "_Japanese");
                         });

// Building the scene twice in one world stands for coming back to the screen. The label then says
// easy while Lmode still holds normal, so the label can't be used to tell the mode until a mode
// button is tapped.
TEST(ChooseSongEdges, ScreenStartsOnTheEasyNameWhateverModeWasLeft) {
  for (const auto& [lang, easy] :
       std::vector<std::pair<std::int32_t, std::string>>{{2, "EASY"}, {4, "簡単モード"}}) {
    SCOPED_TRACE(lang);
    host::HeadlessHost h;
    starkeys_test::build_key_lesson_scene(h.world(), lang);
    h.step();
    SceneMove::live(h.world())->Lmode = kNormal;  // an earlier normal lesson
    // The lesson screen again; the app state lives on.
    const starkeys_test::KeyLessonScene s = starkeys_test::build_key_lesson_scene(h.world(), lang);
    h.step();
    EXPECT_EQ(s.mode_label->text, easy);
    EXPECT_EQ(SceneMove::live(h.world())->Lmode, kNormal) << "starting the screen chooses no mode";
  }
}

// Song 6 is the one entry in the table whose button label and title differ, so only it can show
// that the title is not copied from the label.
TEST(ChooseSongEdges, KaeruShowsItsOwnJapaneseTitleNotTheButtonLabel) {
  KeyLesson t(4);
  EXPECT_EQ(t.s.labels[5]->text, "かえるのうた");
  t.choose(kEasy, 6);
  EXPECT_EQ(t.s.title->text, "カエルの歌");
}

// The "-" that remains in every text shows that nothing was written for language 3, while the song
// number (200 + 3) and the red first key show that the lesson itself began.
TEST(ChooseSongEdges, OtherLanguagesLeaveEveryTextButTheLessonRuns) {
  KeyLesson t(3);
  t.choose(kNormal, 3);
  EXPECT_EQ(t.s.mode_label->text, "-");
  EXPECT_EQ(t.s.title->text, "-");
  for (const auto& label : t.s.labels) {
    EXPECT_EQ(label->text, "-");
  }
  EXPECT_EQ(t.s.state->L_no, 203);
  t.expect_keys_released("E3", "red_key");
}

TEST(ChooseSongEdges, NoModeOnlyHidesTheSongPanel) {
  KeyLesson t;
  t.h.tap(t.s.easy_button);
  // The mode is cleared only after the button has opened the song panel. 5 and 7 are marker values
  // that must survive the tap, and no key may turn red.
  t.s.state->Lmode = 0;
  t.s.state->L_no = 5;
  t.s.state->EL_count = 7;
  t.h.tap(t.s.song_buttons[0]);
  EXPECT_FALSE(t.s.song_panel.active_self());
  EXPECT_EQ(t.s.state->L_no, 5);
  EXPECT_EQ(t.s.state->EL_count, 7);
  t.expect_keys_released();
}

TEST(ChooseSongEdges, ModeButtonKeepsTheSongAndAMissingKeyStopsTheHandlerPartWay) {
  KeyLesson t;
  t.choose(kEasy, 4);
  t.h.tap(t.s.normal_button);
  EXPECT_EQ(t.s.state->L_no, 4) << "the song stays until one is chosen";
  EXPECT_EQ(t.s.state->Lmode, kNormal);

  // Without the key of D3 the reset stops there: step and title are written, the rest is not.
  t.s.kb.key("D3").set_active(false);
  t.s.state->EL_count = 5;
  t.h.tap(t.s.song_buttons[1]);
  EXPECT_EQ(t.s.state->EL_count, 1);
  EXPECT_EQ(t.s.title->text, "Happy birthday");
  // A completed tap on song 2 would have stored 202. The old 4 and the open panel show the
  // handler's order: counter and title, then the keys, then the song number and the hiding of the
  // panel.
  EXPECT_EQ(t.s.state->L_no, 4);
  EXPECT_TRUE(t.s.song_panel.active_self());
}

// ---- an easy lesson, every song to its end ----

class EasyLesson : public ::testing::TestWithParam<int> {};

TEST_P(EasyLesson, AnyTouchPlaysTheSongToTheEndAndCongratulates) {
  const SongCase& song = song_cases()[static_cast<std::size_t>(GetParam() - 1)];
  const std::vector<std::string> notes = notes_of(song);
  const int n = static_cast<int>(notes.size());
  KeyLesson t;
  t.choose(kEasy, song.number);
  t.expect_keys_released(notes[0], "red_key");

  for (int step = 1; step <= n; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const std::string& note = notes[static_cast<std::size_t>(step - 1)];
    // Counted just before the press, because the list also holds every earlier note.
    const std::size_t before = t.notes_played().size();
    // Touch the area over some other key, or between keys: the expected note plays anyway.
    const float x = -7.0F + static_cast<float>((step * 5) % 15);
    // The x positions repeat as -2, 3 and -7 for steps 1, 2 and 3. The assertion makes sure that
    // the touch area, not a key beneath it, received the press.
    ASSERT_EQ(t.h.press_at({x, -3.0F}), t.s.touch_area);
    ASSERT_EQ(t.notes_played().size(), before + 1);
    EXPECT_EQ(t.notes_played().back(), note_clip(note));
    EXPECT_EQ(picture_name(t.key(note)), shape_of(note) + "Down");
    t.h.step();
    t.h.release();
    t.h.step();
    if (step < n) {
      const std::string& next = notes[static_cast<std::size_t>(step)];
      EXPECT_EQ(picture_name(t.key(next)), red_of(song.number, step + 1, next, true)) << next;
      // A repeated note turns red again at once, so its released picture is never seen between the
      // two steps: after step 1 of Twinkle, C3 is already red for step 2.
      if (next != note) {
        EXPECT_EQ(picture_name(t.key(note)), shape_of(note) + "Up");
      }
      EXPECT_FALSE(t.s.panel.active_self());
      EXPECT_EQ(t.applause(), 0U);
    }
  }
  EXPECT_EQ(picture_name(t.key(notes.back())), shape_of(notes.back()) + "Up");
  EXPECT_TRUE(t.s.panel.active_self());
  EXPECT_EQ(t.applause(), 1U);
  EXPECT_EQ(t.jingles(), 1U);
  // The panel picture is drawn at random, so the test compares it with the number kept in R_NO and
  // not with a fixed name.
  const std::string shown = picture_name(t.s.panel);
  EXPECT_EQ(shown, "omede" + std::to_string(t.s.omede->R_NO));

  // Finished: a touch plays nothing; later releases congratulate again only for songs that repeat.
  const std::size_t played = t.notes_played().size();
  for (int again = 1; again <= 2; ++again) {
    t.h.press_at({0, -3});
    // The size in `played` already includes the first jingle. The press itself adds nothing, but
    // by the second round a repeating song has played one more jingle on the previous release,
    // hence again - 1.
    EXPECT_EQ(t.notes_played().size(), played + (song.end_repeats_in_easy ? again - 1 : 0));
    t.h.step();
    t.h.release();
    t.h.step();
    const std::size_t times = song.end_repeats_in_easy ? 1U + static_cast<std::size_t>(again) : 1U;
    EXPECT_EQ(t.applause(), times);
    EXPECT_EQ(t.jingles(), times);
  }
  // In easy mode each release adds one, even after the end. Twinkle has 42 notes: the counter goes
  // from 1 to 43 at the end, and the two extra releases make it 45.
  EXPECT_EQ(t.s.state->EL_count, n + 3);
  // One sticker for the song in easy mode, finished once however often it congratulated.
  const StickerBook& book = KeptData::of(t.h.world()).stickers();
  ASSERT_EQ(book.stickers().size(), 1U);
  EXPECT_EQ(book.stickers()[0].key(), "key-easy-" + std::to_string(song.number));
  EXPECT_EQ(book.stickers()[0].times, 1U);
}

INSTANTIATE_TEST_SUITE_P(AllSongs, EasyLesson, ::testing::Range(1, 9),
                         [](const auto& info) { return "Song" + std::to_string(info.param); });

// In easy mode the press plays the note, and the release moves the counter on and lights the next
// key. Calling the release handler alone therefore takes the counter from 2 to 3 without a sound.
TEST(EasyLessonEdges, ReleaseWithoutPressSkipsAStepAndANewScreenExpectsNothing) {
  KeyLesson t;
  t.choose(kEasy, 1);
  t.h.tap(t.s.touch_area);  // step 1: C3
  // The released picture comes back and step 3 (G3) lights, though nothing sounded for step 2.
  t.s.easy->eazyTauchL01UP();
  EXPECT_EQ(picture_name(t.key("C3")), "C3Up");
  EXPECT_EQ(picture_name(t.key("G3")), "G2red");
  EXPECT_EQ(t.s.state->EL_count, 3);
  EXPECT_EQ(t.notes_played().size(), 1U);
}

TEST(EasyLessonEdges, AScreenEnteredMidLessonExpectsNothingUntilTheNextStepLights) {
  KeyLesson t;
  // Writing the state by hand lights no step, so the press has no expected note to play. Its
  // release still counts from 5 to 6 and lights A3, and from then on the lesson runs normally.
  t.s.state->L_no = 1;
  t.s.state->EL_count = 5;          // as left by an earlier visit to the lesson screen
  t.s.touch_area.set_active(true);  // a screen whose touch area starts shown
  t.h.step();
  t.h.press(t.s.touch_area);
  EXPECT_TRUE(t.notes_played().empty());
  t.h.release();
  EXPECT_EQ(picture_name(t.key("A3")), "A2red") << "step 6 lights";
  t.h.tap(t.s.touch_area);
  EXPECT_EQ(t.notes_played(), std::vector<std::string>{note_clip("A3")});
}

TEST(EasyLessonEdges, WithoutAPanelTheLessonEndsSilently) {
  KeyLesson t;
  t.choose(kEasy, 7);
  t.s.easy->omedeP = {};
  // Song 7 has 24 notes, so the last tap reaches the end of the song. L_Key becomes "nai" there
  // even though there is no panel to show and nothing is applauded.
  for (int i = 0; i < 24; ++i) {
    t.h.tap(t.s.touch_area);
  }
  EXPECT_EQ(t.s.easy->L_Key, "nai");
  EXPECT_EQ(t.applause(), 0U);
  EXPECT_EQ(t.jingles(), 0U);
  EXPECT_FALSE(t.s.panel.active_self());
}

// ---- a normal lesson, every song to its end ----

class NormalLesson : public ::testing::TestWithParam<int> {};

TEST_P(NormalLesson, OnlyTheRedKeyCountsToTheEnd) {
  const SongCase& song = song_cases()[static_cast<std::size_t>(GetParam() - 1)];
  const std::vector<std::string> notes = notes_of(song);
  const int n = static_cast<int>(notes.size());
  KeyLesson t;
  t.choose(kNormal, song.number);

  // A wrong key at step 1: silent, but its release repaints the first key with its shape's red.
  t.h.tap(t.key("F4"));
  EXPECT_TRUE(t.notes_played().empty());
  EXPECT_EQ(picture_name(t.key("F4")), "F4Up");
  EXPECT_EQ(picture_name(t.key(notes[0])), red_of(song.number, 1, notes[0], false));
  EXPECT_EQ(t.s.state->EL_count, 1);

  for (int step = 1; step <= n; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const std::string& note = notes[static_cast<std::size_t>(step - 1)];
    // Some other key of the song (or C4S, in no song): no sound, no picture change, no step.
    auto other = std::find_if(notes.begin(), notes.end(), [&](const std::string& k) { return k != note; });
    // Odd steps use the first note of the song that differs from the expected one, such as C3
    // while Twinkle waits for G3. Each song has more than one note, so find_if finds one and
    // `other` may be dereferenced.
    const std::string wrong = step % 2 == 0 ? "C4S" : *other;
    const std::string wrong_before = picture_name(t.key(wrong));
    t.h.press(t.key(wrong));
    EXPECT_EQ(picture_name(t.key(wrong)), wrong_before);
    EXPECT_EQ(t.s.state->EL_count, step);
    t.h.step();
    t.h.release();
    t.h.step();
    EXPECT_EQ(t.notes_played().size(), static_cast<std::size_t>(step - 1));

    t.h.press(t.key(note));
    ASSERT_EQ(t.notes_played().size(), static_cast<std::size_t>(step));
    EXPECT_EQ(t.notes_played().back(), note_clip(note));
    EXPECT_EQ(picture_name(t.key(note)), shape_of(note) + "Down");
    // In normal mode the counter moves on the press of the right key, not on the release as in
    // easy mode. The release only lifts the key and lights the next one.
    EXPECT_EQ(t.s.state->EL_count, step + 1);
    t.h.step();
    t.h.release();
    t.h.step();
    if (step < n) {
      const std::string& next = notes[static_cast<std::size_t>(step)];
      EXPECT_EQ(picture_name(t.key(next)), red_of(song.number, step + 1, next, false)) << next;
      if (next != note) {
        EXPECT_EQ(picture_name(t.key(note)), shape_of(note) + "Up");
      }
      EXPECT_FALSE(t.s.panel.active_self());
    }
  }
  EXPECT_TRUE(t.s.panel.active_self());
  EXPECT_EQ(t.applause(), 1U);
  EXPECT_EQ(t.jingles(), 0U) << "normal mode plays no jingle";
  EXPECT_EQ(picture_name(t.s.panel), "omede" + std::to_string(t.s.omede->R_NO));

  // Finished: no key sounds, the step stays, every release congratulates again (all songs).
  const std::size_t played = t.notes_played().size();
  for (int again = 1; again <= 2; ++again) {
    t.h.tap(t.key(again == 1 ? notes[0] : "B3"));
    EXPECT_EQ(t.notes_played().size(), played);
    // Unlike in easy mode, releases after the end leave the counter alone: it stays at n + 1, yet
    // each of them brings applause again.
    EXPECT_EQ(t.s.state->EL_count, n + 1);
    EXPECT_EQ(t.applause(), 1U + static_cast<std::size_t>(again));
  }
  const StickerBook& book = KeptData::of(t.h.world()).stickers();
  ASSERT_EQ(book.stickers().size(), 1U);
  EXPECT_EQ(book.stickers()[0].key(), "key-normal-" + std::to_string(song.number));
  EXPECT_EQ(book.stickers()[0].times, 1U);
}

INSTANTIATE_TEST_SUITE_P(AllSongs, NormalLesson, ::testing::Range(1, 9),
                         [](const auto& info) { return "Song" + std::to_string(info.param); });

TEST(NormalLessonEdges, BeforeAnyNormalLessonNoKeyResponds) {
  KeyLesson t;
  // With the touch area hidden, the taps reach the keys. The expected note is still its initial
  // "C2", which no key on this keyboard answers to.
  t.s.touch_area.set_active(false);
  for (const host::Object& key : t.s.kb.keys) {
    t.h.tap(key);
  }
  EXPECT_TRUE(t.notes_played().empty());
  EXPECT_EQ(KeyDownL2::L_Key.in(t.h.world()), "C2");
}

TEST(NormalLessonEdges, WithoutANotePlayerTheRightKeyShowsPressedButDoesNotAdvance) {
  KeyLesson t;
  t.choose(kNormal, 1);
  // Without the player the press still changes the picture, but the counter stays at 1: painting
  // the key does not depend on the player, and advancing does.
  t.h->destroy(t.s.kb.note_player);
  t.h.step();
  t.h.press(t.key("C3"));
  EXPECT_EQ(picture_name(t.key("C3")), "C3Down");
  EXPECT_EQ(t.s.state->EL_count, 1);
}

// A second finger's release moves the expected key on while the first still holds its key; or a new
// song is chosen while a key is held. Either way the held key lifts when its finger does.
TEST(NormalLessonEdges, AHeldKeyLiftsAfterTheExpectedKeyMovedOn) {
  KeyLesson t;
  t.choose(kNormal, 1);  // Twinkle: C3 C3 G3 ...
  t.h.tap(t.key("C3"));
  t.h.press(t.key("C3"), 0);
  EXPECT_EQ(picture_name(t.key("C3")), "C3Down");
  // The second press of C3 has already moved the counter to 3, so the release of this wrong key
  // lights G3 while finger 0 is still down on C3.
  t.h.press(t.key("F4"), 1);
  t.h.release(1);  // lights step 3, G3
  EXPECT_EQ(picture_name(t.key("G3")), "D3red");
  t.h.release(0);
  EXPECT_EQ(picture_name(t.key("C3")), "C3Up");
  // The late release of C3 must lift only C3 and leave the red of the key that is now expected.
  EXPECT_EQ(picture_name(t.key("G3")), "D3red");

  t.h.press(t.key("G3"), 0);
  EXPECT_EQ(picture_name(t.key("G3")), "D3Down");
  // Finger 1 chooses the new song so that finger 0 can keep holding G3 throughout.
  t.h.tap(t.s.normal_button, 1);
  t.h.tap(t.s.song_buttons[2], 1);  // Jingle Bells: E3 is expected now
  t.h.release(0);
  EXPECT_EQ(picture_name(t.key("G3")), "D3Up");
}

TEST(NormalLessonEdges, ChoosingASongMidLessonRestartsIt) {
  KeyLesson t;
  t.choose(kNormal, 1);
  t.h.tap(t.key("C3"));
  t.h.tap(t.key("C3"));  // G3 is red now
  t.h.tap(t.s.normal_button);
  t.h.tap(t.s.song_buttons[2]);  // Jingle Bells
  t.expect_keys_released("E3", "red_key");
  t.h.tap(t.key("E3"));
  EXPECT_EQ(t.notes_played().back(), note_clip("E3"));
  // One key after the restart gives 2. Had the counter gone on from Twinkle, where two taps had
  // brought it to 3, it would be 4.
  EXPECT_EQ(t.s.state->EL_count, 2);
}

}  // namespace
