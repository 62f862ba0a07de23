/*
 * Turns what the family has kept into lines of text and shows them on the parents' page. show()
 * does the filling: it reads KeptData afresh and writes rows, lessons and status, and it runs on
 * opening, after a deletion and at every update while the page is open. It also notes in rows_
 * which take each row stands for, and the row buttons act through those ids. The static line
 * functions touch no panel state, so other pages can use them too.
 */
#include "design/kept_panel.h"

#include <ctime>

#include "host/world.h"
#include "keyboard/instrument_titles.h"
#include "shell/lang_select.h"
#include "shell/scene_move.h"
#include "songs/song_catalogue.h"

namespace {

// Local date and time of milliseconds since 1970: "2026-12-31 21:40", in Japanese "2026/12/31 21:40".
std::string when(std::int64_t ms, bool japanese) {
  // Whole seconds are enough, as the text stops at the minute. The result is in the device's own
  // time zone.
  const std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, japanese ? "%Y/%m/%d %H:%M" : "%Y-%m-%d %H:%M", &local);
  return buf;
}

// Key lessons 1..8 and star lessons 1..2 number the songs as the catalogue's lessons do.
std::string song_title(const Sticker& s, bool japanese) {
  if (const CatalogueSong* song = find_song_by_lesson(s.song); song != nullptr) {
    return std::string(japanese ? song->lesson_japanese_title : song->lesson_english);
  }
  // A lesson number the catalogue does not find still gets a readable title, such as "Song 12".
  return (japanese ? "曲" : "Song ") + std::to_string(s.song);
}

// A take's voice by the name its keyboard screen shows in Japanese.
std::string voice_name_japanese(const std::string& voice) {
  if (voice == "piano") return std::string(instrument_name(Instrument::Piano).japanese);
  if (voice == "organ") return std::string(instrument_name(Instrument::PipeOrgan).japanese);
  if (voice == "epiano") return std::string(instrument_name(Instrument::ElectronicPiano).japanese);
  if (voice == "grand") return std::string(instrument_name(Instrument::GrandPiano).japanese);
  // An unknown voice is shown by its stored name rather than left out.
  return voice;
}

}  // namespace

// Without a live SceneMove there is no language to read, and the lines come out in English.
bool KeptPanel::japanese(const host::World& world) {
  const SceneMove* state = SceneMove::live(world);
  return state != nullptr && state->New_Lang == lang::kJapanese;
}

// Any kind other than the two key lessons is worded as a star lesson, so a new LessonKind needs
// its own case in both languages.
std::string KeptPanel::lesson_line(const Sticker& s, bool japanese) {
  const std::string times = std::to_string(s.times);
  if (japanese) {
    const char* kind = s.lesson == LessonKind::KeyEasy     ? "けんばんレッスン・簡単モード"
                       : s.lesson == LessonKind::KeyNormal ? "けんばんレッスン・ノーマルモード"
                                                           : "星のレッスン";
    return song_title(s, true) + "（" + kind + "）：" + times + "回、さいごは " + when(s.last, true);
  }
  const char* kind = s.lesson == LessonKind::KeyEasy     ? "key lesson, easy"
                     : s.lesson == LessonKind::KeyNormal ? "key lesson, normal"
                                                         : "star lesson";
  return song_title(s, false) + " (" + kind + "): " + times + (s.times == 1 ? " time" : " times") +
         ", last " + when(s.last, false);
}

// English needs the singular for exactly one: "1 note, piano" but "0 notes, piano". Japanese has
// one form for every count.
std::string KeptPanel::take_line(const KeptTake& t, bool japanese) {
  const std::size_t n = t.take.presses();
  if (japanese) {
    return when(t.made, true) + "  " + std::to_string(n) + "音・" + voice_name_japanese(t.take.voice);
  }
  return when(t.made, false) + "  " + std::to_string(n) + (n == 1 ? " note, " : " notes, ") + t.take.voice;
}

std::string KeptPanel::store_line(const KeptData& d, bool japanese) {
  switch (d.store_problem()) {
    case KeptData::StoreProblem::None:
      return {};
    case KeptData::StoreProblem::Full:
      return japanese
                 ? "保存する場所がいっぱいです。新しい記録は残せませんが、これまでの記録は消えていません。"
                 : "Storage is full: nothing new is kept; everything kept before is safe.";
    case KeptData::StoreProblem::Failed:
      return japanese ? "新しい記録を保存できません（" + d.store_problem_detail() +
                            "）。これまでの記録は消えていません。"
                      : "Cannot keep anything new (" + d.store_problem_detail() +
                            "); everything kept before is safe.";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new problem has no text.
  return {};
}

// Joins up to three parts in a fixed order: the note about sending, the store's problem, the
// skipped records. Two spaces go in only when something already stands before a part, so the line
// never starts with a gap and is empty when there is nothing to tell.
std::string KeptPanel::status_line(const KeptData& d, bool japanese) {
  std::string line = d.send_note();
  if (const std::string store = store_line(d, japanese); !store.empty()) {
    line += (line.empty() ? "" : "  ") + store;
  }
  const kept::Skipped s = d.skipped_total();
  if (s.total() > 0) {
    line += line.empty() ? "" : "  ";
    if (japanese) {
      line += "読めない記録が" + std::to_string(s.total()) + "件あったので、とばしました（こわれている" +
              std::to_string(s.corrupt) + "件、新しいバージョンのもの" + std::to_string(s.newer) +
              "件、ほかのアプリのもの" + std::to_string(s.foreign) + "件）。";
    } else {
      line += std::to_string(s.total()) + " kept records could not be read (" + std::to_string(s.corrupt) +
              " damaged, " + std::to_string(s.newer) + " from a newer version, " + std::to_string(s.foreign) +
              " not ours) and were skipped.";
    }
  }
  return line;
}

// For a success, detail is the name without its ending, since both endings are added here: "tune"
// gives "Saved as tune.wav and .mid". For a failure it is the reason, and for a cancelled share it
// is not used.
std::string KeptPanel::send_line(SendResult result, std::string_view detail, bool japanese) {
  const std::string d(detail);
  switch (result) {
    case SendResult::Shared:
      return japanese ? d + ".wav と .mid を送りました" : "Shared " + d + ".wav and .mid";
    case SendResult::Downloaded:
      return japanese ? d + ".wav と .mid をダウンロードに保存しました"
                      : "Saved as " + d + ".wav and .mid (downloads)";
    case SendResult::Saved:
      return japanese ? d + ".wav と .mid に保存しました" : "Saved as " + d + ".wav and .mid";
    case SendResult::Cancelled:
      return japanese ? "送るのをやめました。" : "Not sent: the share was cancelled.";
    case SendResult::NotSent:
      return japanese ? "送れませんでした（" + d + "）" : "Not sent: " + d;
    case SendResult::NotSaved:
      return japanese ? "保存できませんでした（" + d + "）" : "Not saved: " + d;
  }
  return d;
}

void KeptPanel::Open() {
  open_ = true;
  if (board) {
    board.set_active(true);
    board.set_parent(board.parent(), false);  // over everything else on the screen
  }
  rows_.clear();
  // Filled at once, so the page does not show old rows until the next update.
  show();
}

// rows_ keeps its ids, so it is the open_ test in delete_row() and send_row() that stops a late
// press from acting on a closed page.
void KeptPanel::Close() {
  open_ = false;
  if (board) {
    board.set_active(false);
  }
}

void KeptPanel::delete_row(std::size_t row) {
  if (open_ && row < rows_.size()) {
    // Goes by the id noted when the row was last filled, not by the shelf's present order, so the
    // take deleted is the one the parent saw. Showing again straight away gives the rows below
    // their new ids before another press.
    KeptData::of(world()).delete_take(rows_[row]);
    show();
  }
}

// Only passes the request on. What came of it is read from KeptData's send note when a later
// update fills the status line.
void KeptPanel::send_row(std::size_t row) {
  if (open_ && row < rows_.size()) {
    KeptData::of(world()).request_send(rows_[row]);
  }
}

void KeptPanel::update() {
  if (open_) {
    show();
  }
}

void KeptPanel::show() {
  const KeptData& d = KeptData::of(world());
  const bool ja = japanese(world());
  const std::vector<KeptTake>& kept = d.shelf().takes();
  rows_.clear();
  for (std::size_t i = 0; i < takes.size(); ++i) {
    // Used rows are always the first ones: with 5 rows and 3 takes, rows 0 to 2 show and 3 and 4
    // are hidden. Takes beyond the last row are not shown.
    const bool used = i < kept.size();
    takes[i].row.set_active(used);
    if (!used) {
      continue;
    }
    // Noted before the picture and label are looked at, so a row lacking either still has its id
    // and rows_[i] stays in step with takes[i].
    rows_.push_back(kept[i].id);
    // Calling an empty std::function throws, so without look_picture the picture is left as it is.
    if (takes[i].picture && look_picture) {
      takes[i].picture->picture = look_picture(kept[i].look);
    }
    if (takes[i].label) {
      takes[i].label->text = take_line(kept[i], ja);
    }
  }
  const std::vector<Sticker>& done = d.stickers().stickers();
  for (std::size_t i = 0; i < lessons.size(); ++i) {
    if (lessons[i]) {
      // Lesson lines stay active and are emptied instead, which clears text left from an earlier
      // fill.
      lessons[i]->text = i < done.size() ? lesson_line(done[i], ja) : std::string();
    }
  }
  if (status) {
    status->text = status_line(d, ja);
  }
}

// A button not yet tied to a panel does nothing; whether the row is in use is checked by the
// panel.
void KeptPanelDelete::Delete() {
  if (panel) {
    panel->delete_row(row);
  }
}

void KeptPanelDelete::Send() {
  if (panel) {
    panel->send_row(row);
  }
}
