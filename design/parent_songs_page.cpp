/*
 * Lists the imported songs for the parents, with their length, a delete button each and a status
 * line beneath. show() matches songs to rows from the top and records their ids in shown_;
 * delete_row() uses those ids to find the song again. While the page is open each update shows
 * afresh, so changes made elsewhere appear without reopening it.
 */
#include "design/parent_songs_page.h"

#include <cmath>

#include "design/kept_panel.h"
#include "host/world.h"
#include "shell/parent_settings.h"

std::string ParentSongsPage::song_line(const ImportedSong& s) {
  // Rounded before it is split into minutes and seconds, so 59.6 s becomes 60 and reads "1:00",
  // never "0:60". A rest below ten gets a leading zero: 125 s is "2:05".
  const auto seconds = static_cast<long long>(std::lround(s.seconds()));
  const long long rest = seconds % 60;
  const std::size_t n = s.notes.size();
  return s.title + ": " + std::to_string(n) + (n == 1 ? " note, " : " notes, ") +
         std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

std::string ParentSongsPage::status_line(const KeptData& d, bool japanese) {
  std::string line = KeptPanel::store_line(d, japanese);
  // Counts skipped songs only; the takes' page reports the total over all kinds.
  const kept::Skipped s = d.skipped(kept::KeptKind::Songs);
  if (s.total() > 0) {
    line += line.empty() ? "" : "  ";
    if (japanese) {
      line += "読めない曲が" + std::to_string(s.total()) + "曲あったので、とばしました（こわれている" +
              std::to_string(s.corrupt) + "曲、新しいバージョンのもの" + std::to_string(s.newer) +
              "曲、ほかのアプリのもの" + std::to_string(s.foreign) + "曲）。";
    } else {
      line += std::to_string(s.total()) + " kept songs could not be read (" + std::to_string(s.corrupt) +
              " damaged, " + std::to_string(s.newer) + " from a newer version, " + std::to_string(s.foreign) +
              " not ours) and were skipped.";
    }
  }
  if (const std::size_t n = d.waiting_songs(); n > 0) {
    line += line.empty() ? "" : "  ";
    line += japanese ? "ほかに" + std::to_string(n) + "曲とってあります。上の曲を消すと出てきます。"
                     : std::to_string(n) +
                           (n == 1 ? " more song is kept: it shows when one above is deleted."
                                   : " more songs are kept: they show as those above are deleted.");
  }
  // The hint appears only when there is nothing else to say, so a parent whose songs could not be
  // read is not told merely that there are none.
  if (line.empty() && d.songs().empty()) {
    line = japanese ? "まだ曲がありません。「曲 Song +」で加えられます。"
                    : "No songs yet: add one with \"曲 Song +\" on the parents' panel.";
  }
  return line;
}

void ParentSongsPage::Open() {
  open_ = true;
  if (board) {
    board.set_active(true);
    board.set_parent(board.parent(), false);  // over everything else on the screen
  }
  show();
}

void ParentSongsPage::Close() {
  open_ = false;
  if (board) {
    board.set_active(false);
  }
}

// A song that has gone since the row was filled is not found, and the page is then just shown
// afresh.
void ParentSongsPage::delete_row(std::size_t row) {
  if (!open_ || row >= shown_.size()) {
    return;
  }
  KeptData& d = KeptData::of(world());
  for (const ImportedSong& s : d.songs()) {
    if (s.id == shown_[row]) {
      // Copied first because deleting may take away the entry s refers to. For the same reason the
      // loop is left right after the deletion instead of stepping on.
      const std::string title = s.title;
      if (d.delete_song(shown_[row])) {
        parent::set_song_line(world(), "\"" + title + "\" deleted");
      }
      break;
    }
  }
  show();
}

void ParentSongsPage::update() {
  if (open_) {
    show();
  }
}

void ParentSongsPage::show() {
  const KeptData& d = KeptData::of(world());
  shown_.clear();
  auto song = d.songs().begin();
  for (Row& r : rows) {
    // Once the songs run out, song stays at the end and every later row is hidden. The rows in use
    // are therefore the first ones, and shown_[i] belongs to rows[i].
    const bool used = song != d.songs().end();
    r.row.set_active(used);
    if (!used) {
      continue;
    }
    shown_.push_back(song->id);
    if (r.label) {
      const std::string line = song_line(*song);
      // This runs at every update, so the text is written only when it differs.
      if (r.label->text != line) {
        r.label->text = line;
      }
    }
    ++song;
  }
  if (status) {
    const std::string line = status_line(d, KeptPanel::japanese(world()));
    if (status->text != line) {
      status->text = line;
    }
  }
}

void ParentSongDelete::Delete() {
  if (page) {
    page->delete_row(row);
  }
}
