#include "design/kept_panel.h"

#include <ctime>

#include "host/world.h"
#include "songs/song_catalogue.h"

namespace {

// Local date and time of milliseconds since 1970, "2026-12-31 21:40".
std::string when(std::int64_t ms) {
  const std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
  return buf;
}

// Key lessons 1..8 and star lessons 1..2 number the songs as the catalogue's lessons do.
std::string song_title(const Sticker& s) {
  if (const CatalogueSong* song = find_song_by_lesson(s.song); song != nullptr) {
    return std::string(song->lesson_english);
  }
  return "Song " + std::to_string(s.song);
}

}  // namespace

std::string KeptPanel::lesson_line(const Sticker& s) {
  const char* kind = s.lesson == LessonKind::KeyEasy     ? "key lesson, easy"
                     : s.lesson == LessonKind::KeyNormal ? "key lesson, normal"
                                                         : "star lesson";
  return song_title(s) + " (" + kind + "): " + std::to_string(s.times) + (s.times == 1 ? " time" : " times") +
         ", last " + when(s.last);
}

std::string KeptPanel::take_line(const KeptTake& t) {
  const std::size_t n = t.take.presses();
  return when(t.made) + "  " + std::to_string(n) + (n == 1 ? " note, " : " notes, ") + t.take.voice;
}

std::string KeptPanel::status_line(const KeptData& d) {
  std::string line = d.send_note();
  if (!d.store_problem().empty()) {
    line += (line.empty() ? "" : "  ") + d.store_problem();
  }
  const kept::Skipped s = d.skipped_total();
  if (s.total() > 0) {
    line += (line.empty() ? "" : "  ") + std::to_string(s.total()) + " kept records could not be read (" +
            std::to_string(s.corrupt) + " damaged, " + std::to_string(s.newer) + " from a newer version, " +
            std::to_string(s.foreign) + " not ours) and were skipped.";
  }
  return line;
}

void KeptPanel::Open() {
  open_ = true;
  if (board) {
    board.set_active(true);
    board.set_parent(board.parent(), false);  // over everything else on the screen
  }
  rows_.clear();
  show();
}

void KeptPanel::Close() {
  open_ = false;
  if (board) {
    board.set_active(false);
  }
}

void KeptPanel::delete_row(std::size_t row) {
  if (open_ && row < rows_.size()) {
    KeptData::of(world()).delete_take(rows_[row]);
    show();
  }
}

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
  const std::vector<KeptTake>& kept = d.shelf().takes();
  rows_.clear();
  for (std::size_t i = 0; i < takes.size(); ++i) {
    const bool used = i < kept.size();
    takes[i].row.set_active(used);
    if (!used) {
      continue;
    }
    rows_.push_back(kept[i].id);
    if (takes[i].picture && look_picture) {
      takes[i].picture->picture = look_picture(kept[i].look);
    }
    if (takes[i].label) {
      takes[i].label->text = take_line(kept[i]);
    }
  }
  const std::vector<Sticker>& done = d.stickers().stickers();
  for (std::size_t i = 0; i < lessons.size(); ++i) {
    if (lessons[i]) {
      lessons[i]->text = i < done.size() ? lesson_line(done[i]) : std::string();
    }
  }
  if (status) {
    status->text = status_line(d);
  }
}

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
