#include "design/kept_panel.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <string>

#include "design/art/keepsake_pictures.h"
#include "design/install.h"
#include "host/headless.h"
#include "host/ui.h"
#include "shell/child_lock.h"
#include "shell/lang_select.h"
#include "shell/scene_move.h"
#include "tests/support/keyboard_scene.h"

namespace {

using starkeys_test::picture_name;

const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

std::string text_of(host::HeadlessHost& h, const std::string& name) {
  const host::Object o = h->find_by_name(name);
  return o && o.get<host::Text>() != nullptr ? o.get<host::Text>()->text : "<none>";
}

// From the parents' panel: every kept take with its picture, when, its notes and voice, a delete button
// that takes it from the shelf and the store; the finished lessons per song, how often and when last.
TEST(KeptPanelPage, ListsTakesAndFinishedLessonsAndDeletesATake) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  host::HeadlessHost h;
  design::install(h.world(), tones());
  ASSERT_TRUE(h->load_scene_now("SceneA1"));
  h.step();
  KeptData& kept = KeptData::of(h.world());
  std::int64_t now = 1798761600000;  // 2027-01-01 00:00 UTC
  kept.clock = [&now] { return now; };
  KeptTake& a = kept.make_take("organ", 0);
  a.take.events.push_back({.press = true, .key = "Key_C3", .note = 6, .frame = 0, .clock = 0});
  now += 90 * 60 * 1000;  // 01:30
  KeptTake& b = kept.make_take("piano", 0);
  for (int i = 0; i < 3; ++i) {
    b.take.events.push_back({.press = true, .key = "Key_D3", .note = 8, .frame = 0, .clock = 0});
  }
  kept.lesson_finished(LessonKind::Star, 1);
  now += 60 * 1000;
  kept.lesson_finished(LessonKind::KeyNormal, 1);
  kept.lesson_finished(LessonKind::KeyNormal, 1);
  kept.load_record(kept::KeptKind::Takes, kept::Bytes{1, 2, 3});  // not one of ours
  kept.set_store_problem(KeptData::StoreProblem::Full);
  (void)kept.take_changes();

  const auto* opener = h->find_by_name("ParentButton").get<HoldButton>();
  ASSERT_NE(opener, nullptr);
  host::Object parents = opener->panel;
  parents.set_active(true);
  h.tap(h->find_by_name("ParentKept"));
  ASSERT_TRUE(h->find_by_name("KeptPanel"));
  EXPECT_EQ(text_of(h, "KeptTakeText1"), "2027-01-01 01:30  3 notes, piano");
  EXPECT_EQ(text_of(h, "KeptTakeText2"), "2027-01-01 00:00  1 note, organ");
  EXPECT_FALSE(h->find_by_name("KeptTake3"));
  EXPECT_EQ(picture_name(h->find_by_name("KeptTakePicture1")),
            design::take_look_picture_name(kept.shelf().takes()[0].look));
  EXPECT_EQ(text_of(h, "KeptLesson1"),
            "Twinkle Twinkle Little Star (star lesson): 1 time, last 2027-01-01 01:30");
  EXPECT_EQ(text_of(h, "KeptLesson2"),
            "Twinkle Twinkle Little Star (key lesson, normal): 2 times, last 2027-01-01 01:31");
  EXPECT_EQ(text_of(h, "KeptLesson3"), "");
  EXPECT_EQ(text_of(h, "KeptStatus"),
            "Storage is full: nothing new is kept; everything kept before is safe.  1 kept records could "
            "not be read (0 damaged, 0 from a newer version, 1 not ours) and were skipped.");

  // Send: the front end is asked for that take; its line shows first.
  h.tap(h->find_by_name("KeptSend2"));
  EXPECT_EQ(kept.take_sends(), std::vector<std::uint64_t>{kept.shelf().takes()[1].id});
  kept.set_send_note("Saved as /home/family/Music/tune.wav and .mid");
  h.step();
  EXPECT_EQ(
      text_of(h, "KeptStatus").rfind("Saved as /home/family/Music/tune.wav and .mid  Storage is full: ", 0),
      0U);

  // The newest take deleted: the other moves up, and the store is told.
  const std::uint64_t gone = kept.shelf().takes()[0].id;
  h.tap(h->find_by_name("KeptDelete1"));
  h.step();
  ASSERT_EQ(kept.shelf().takes().size(), 1U);
  EXPECT_EQ(text_of(h, "KeptTakeText1"), "2027-01-01 00:00  1 note, organ");
  EXPECT_FALSE(h->find_by_name("KeptTake2"));
  const std::vector<KeptChange> writes = kept.take_changes();
  ASSERT_EQ(writes.size(), 1U);
  EXPECT_EQ(writes[0].key, take_key(gone));
  EXPECT_TRUE(writes[0].record.empty());

  h.tap(h->find_by_name("KeptClose"));
  EXPECT_FALSE(h->find_by_name("KeptPanel"));
}

// When the toy speaks Japanese the parents' page does too, in the words its own labels use (the songs' and
// voices' Japanese names); the lines follow the toy when it goes back to English.
TEST(KeptPanelPage, SpeaksJapaneseWhenTheToyDoes) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  host::HeadlessHost h;
  design::install(h.world(), tones());
  ASSERT_TRUE(h->load_scene_now("SceneA1"));
  h.step();
  SceneMove* state = SceneMove::live(h.world());
  ASSERT_NE(state, nullptr);
  state->New_Lang = lang::kJapanese;
  ASSERT_TRUE(h->load_scene_now("SceneA1"));  // its labels start in Japanese
  h.step();
  KeptData& kept = KeptData::of(h.world());
  std::int64_t now = 1798761600000;  // 2027-01-01 00:00 UTC
  kept.clock = [&now] { return now; };
  KeptTake& a = kept.make_take("organ", 0);
  a.take.events.push_back({.press = true, .key = "Key_C3", .note = 6, .frame = 0, .clock = 0});
  now += 90 * 60 * 1000;  // 01:30
  KeptTake& b = kept.make_take("epiano", 0);
  for (int i = 0; i < 3; ++i) {
    b.take.events.push_back({.press = true, .key = "Key_D3", .note = 8, .frame = 0, .clock = 0});
  }
  kept.lesson_finished(LessonKind::Star, 1);
  now += 60 * 1000;
  kept.lesson_finished(LessonKind::KeyNormal, 1);
  kept.lesson_finished(LessonKind::KeyNormal, 1);
  kept.lesson_finished(LessonKind::KeyEasy, 3);
  kept.load_record(kept::KeptKind::Takes, kept::Bytes{1, 2, 3});  // not one of ours
  (void)kept.take_changes();

  const auto* opener = h->find_by_name("ParentButton").get<HoldButton>();
  ASSERT_NE(opener, nullptr);
  host::Object parents = opener->panel;
  parents.set_active(true);
  h.step();
  EXPECT_EQ(text_of(h, "ParentKeptLabel"), "きろく");
  h.tap(h->find_by_name("ParentKept"));
  ASSERT_TRUE(h->find_by_name("KeptPanel"));
  EXPECT_EQ(text_of(h, "KeptTitle"), "とっておいた曲とシール");
  EXPECT_EQ(text_of(h, "KeptTakeText1"), "2027/01/01 01:30  3音・でんしピアノ");
  EXPECT_EQ(text_of(h, "KeptTakeText2"), "2027/01/01 00:00  1音・パイプオルガン");
  EXPECT_EQ(text_of(h, "KeptLesson1"), "キラキラ星（星のレッスン）：1回、さいごは 2027/01/01 01:30");
  EXPECT_EQ(text_of(h, "KeptLesson2"),
            "キラキラ星（けんばんレッスン・ノーマルモード）：2回、さいごは 2027/01/01 01:31");
  EXPECT_EQ(text_of(h, "KeptLesson3"),
            "ジングルベル（けんばんレッスン・簡単モード）：1回、さいごは 2027/01/01 01:31");
  EXPECT_EQ(text_of(h, "KeptStatus"),
            "読めない記録が1件あったので、とばしました（こわれている0件、新しいバージョンのもの0件、"
            "ほかのアプリのもの1件）。");

  state->New_Lang = lang::kEnglish;
  h.step();
  EXPECT_EQ(text_of(h, "KeptTakeText1"), "2027-01-01 01:30  3 notes, epiano");
  EXPECT_EQ(text_of(h, "KeptLesson3"), "Jingle Bells (key lesson, easy): 1 time, last 2027-01-01 01:31");
}

// The store's refusal, on both parents' pages, in the language the toy speaks now: a full store in one
// fixed line, any other refusal with the system's own words for it; gone once a write lands again.
TEST(KeptPanelPage, TheStoresRefusalFollowsTheToysLanguage) {
  host::HeadlessHost h;
  design::install(h.world(), tones());
  ASSERT_TRUE(h->load_scene_now("SceneA1"));
  h.step();
  SceneMove* state = SceneMove::live(h.world());
  ASSERT_NE(state, nullptr);
  KeptData& kept = KeptData::of(h.world());
  host::Object parents = h->find_by_name("ParentButton").get<HoldButton>()->panel;
  parents.set_active(true);
  h.tap(h->find_by_name("ParentKept"));
  ASSERT_TRUE(h->find_by_name("KeptPanel"));

  struct Case {
    KeptData::StoreProblem problem;
    const char* detail;
    int language;
    const char* line;
  };
  using P = KeptData::StoreProblem;
  const Case cases[] = {
      {P::Full, "QuotaExceededError", lang::kEnglish,
       "Storage is full: nothing new is kept; everything kept before is safe."},
      {P::Full, "cannot write: No space left on device", lang::kJapanese,
       "保存する場所がいっぱいです。新しい記録は残せませんが、これまでの記録は消えていません。"},
      {P::Failed, "UnknownError", lang::kEnglish,
       "Cannot keep anything new (UnknownError); everything kept before is safe."},
      {P::Failed, "cannot write: Is a directory", lang::kJapanese,
       "新しい記録を保存できません（cannot write: Is a directory）。これまでの記録は消えていません。"},
      {P::None, "", lang::kJapanese, ""},
  };
  for (const Case& c : cases) {
    state->New_Lang = c.language;
    kept.set_store_problem(c.problem, c.detail);
    h.step();
    EXPECT_EQ(text_of(h, "KeptStatus"), c.line) << c.detail;
  }

  // The songs page says the same, before its own "no songs yet" line.
  h.tap(h->find_by_name("KeptClose"));
  h.tap(h->find_by_name("ParentSongs"));
  ASSERT_TRUE(h->find_by_name("ParentSongsPage"));
  state->New_Lang = lang::kJapanese;
  kept.set_store_problem(P::Full);
  h.step();
  EXPECT_EQ(text_of(h, "ParentSongsStatus"),
            "保存する場所がいっぱいです。新しい記録は残せませんが、これまでの記録は消えていません。");
  kept.set_store_problem(P::None);
  h.step();
  EXPECT_EQ(text_of(h, "ParentSongsStatus"), "まだ曲がありません。「曲 Song +」で加えられます。");
  state->New_Lang = lang::kEnglish;
  h.step();
  EXPECT_EQ(text_of(h, "ParentSongsStatus"),
            "No songs yet: add one with \"曲 Song +\" on the parents' panel.");
}

// Each take row's line lies between its picture and its send button, so neither covers the date or the
// notes (the send button once lay over the time).
TEST(KeptPanelPage, ATakesLineKeepsClearOfItsPictureAndButtons) {
  host::HeadlessHost h;
  design::install(h.world(), tones());
  ASSERT_TRUE(h->load_scene_now("SceneA1"));
  h.step();
  KeptTake& take = KeptData::of(h.world()).make_take("piano", 0);
  take.take.events.push_back({.press = true, .key = "Key_C3", .note = 6, .frame = 0, .clock = 0});
  const auto* opener = h->find_by_name("ParentButton").get<HoldButton>();
  ASSERT_NE(opener, nullptr);
  host::Object parents = opener->panel;
  parents.set_active(true);
  h.tap(h->find_by_name("ParentKept"));
  const auto span = [&h](const std::string& name) {
    const host::Object o = h->find_by_name(name);
    const auto* r = o ? o.get<host::LayoutRect>() : nullptr;
    EXPECT_NE(r, nullptr) << name;
    if (r == nullptr) {
      return std::pair<float, float>{0, 0};
    }
    const float x = r->anchored_position().x;
    return std::pair<float, float>{x - r->size.x * r->pivot.x, x + r->size.x * (1 - r->pivot.x)};
  };
  const auto picture = span("KeptTakePicture1");
  const auto text = span("KeptTakeText1");
  const auto send = span("KeptSend1");
  const auto del = span("KeptDelete1");
  EXPECT_LE(picture.second, text.first);
  EXPECT_LE(text.second, send.first);
  EXPECT_LE(send.second, del.first);
  // Room, inside the fitting rule's 92 %, for "2027-01-01 00:46": 7.8 font sizes wide in the page's font.
  const auto* line = h->find_by_name("KeptTakeText1").get<host::Text>();
  ASSERT_NE(line, nullptr);
  EXPECT_GE((text.second - text.first) * 0.92F, 7.8F * line->font_size);
}

// The line after a send, in each language: where the files went, or why not.
TEST(KeptPanelPage, SendLinesInBothLanguages) {
  using R = KeptPanel::SendResult;
  struct Case {
    R result;
    const char* detail;
    const char* english;
    const char* japanese;
  };
  const Case cases[] = {
      {R::Shared, "starkeys-1-red-cat", "Shared starkeys-1-red-cat.wav and .mid",
       "starkeys-1-red-cat.wav と .mid を送りました"},
      {R::Downloaded, "starkeys-1-red-cat", "Saved as starkeys-1-red-cat.wav and .mid (downloads)",
       "starkeys-1-red-cat.wav と .mid をダウンロードに保存しました"},
      {R::Saved, "/home/family/Music/tune", "Saved as /home/family/Music/tune.wav and .mid",
       "/home/family/Music/tune.wav と .mid に保存しました"},
      {R::Cancelled, "", "Not sent: the share was cancelled.", "送るのをやめました。"},
      {R::NotSent, "the take is gone", "Not sent: the take is gone", "送れませんでした（the take is gone）"},
      {R::NotSaved, "disk full", "Not saved: disk full", "保存できませんでした（disk full）"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeptPanel::send_line(c.result, c.detail, false), c.english);
    EXPECT_EQ(KeptPanel::send_line(c.result, c.detail, true), c.japanese);
  }
}

}  // namespace
