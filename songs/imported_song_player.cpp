/*
 * Plays one imported song at a time by handing its notes to an audio source slightly ahead of
 * their time, and keeps the song buttons in step with it. A button's press calls toggle(), which
 * sets the start clock; update() then feeds the coming notes and stops at the end. The song is
 * remembered by id, with 0 for none, and looked up afresh each time, so deleting songs or shifting
 * their places leaves no stale pointer.
 */
#include "songs/imported_song_player.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "host/world.h"
#include "keyboard/key_range.h"
#include "shell/imported_songs.h"

namespace {

const ImportedSong* song_with_id(const host::World& world, std::uint64_t id, int* place = nullptr) {
  int i = 0;
  for (const ImportedSong& s : ImportedSongs::all(world)) {
    if (s.id == id) {
      if (place != nullptr) {
        *place = i;
      }
      return &s;
    }
    ++i;
  }
  return nullptr;
}

std::uint64_t frames_of(double seconds) {
  return static_cast<std::uint64_t>(std::llround(seconds * host::kMixRate));
}

}  // namespace

void ImportedSongPlayer::start() { source_ = object().get<host::AudioSource>(); }

int ImportedSongPlayer::playing() const {
  int place = -1;
  // place stays -1 when the song has been deleted, which matches no button's index.
  return song_id_ != 0 && song_with_id(world(), song_id_, &place) != nullptr ? place : -1;
}

void ImportedSongPlayer::toggle(std::size_t index) {
  const ImportedSong* song = ImportedSongs::at(world(), index);
  // Must be worked out before stop(), which clears song_id_. Pressing the playing song's button
  // therefore ends it, while another song's button switches over.
  const bool was_this = song != nullptr && song->id == song_id_;
  stop();
  if (song == nullptr || was_this) {
    return;
  }
  song_id_ = song->id;
  next_ = 0;
  origin_ = world().audio().clock() + kStartDelay;
  // This is when the last note begins, not when it fades; update() waits for the source to fall
  // quiet after it. The song must have at least one note for back() to be valid.
  end_ = origin_ + frames_of(song->notes.back().start);
  if (host::Text* t = title.get()) {
    t->text = song->title;
  }
  play_due();
}

void ImportedSongPlayer::stop() {
  if (song_id_ == 0) {
    return;
  }
  song_id_ = 0;
  if (host::AudioSource* s = source_.get()) {
    s->stop();
  }
  if (host::Text* t = title.get()) {
    t->text.clear();
  }
}

void ImportedSongPlayer::update() {
  if (song_id_ == 0) {
    return;
  }
  play_due();
  // Over once the last note has begun and the source has gone quiet (or the song was deleted).
  const host::AudioSource* s = source_.get();
  // Notes are handed on early, so next_ can reach the end before the last one sounds. Without the
  // clock check, a quiet gap just before that note would end the song too soon.
  if (song_with_id(world(), song_id_) == nullptr ||
      (next_ == song_with_id(world(), song_id_)->notes.size() && world().audio().clock() >= end_ &&
       (s == nullptr || !s->is_playing()))) {
    stop();
  }
}

// Hands on every note due before the end of the coming frame and a margin, each at its own clock.
void ImportedSongPlayer::play_due() {
  const ImportedSong* song = song_with_id(world(), song_id_);
  host::AudioSource* s = source_.get();
  if (song == nullptr || s == nullptr) {
    return;
  }
  // At least a thirtieth of a second is covered, so after a short frame a longer one does not
  // leave notes late.
  const double frame_seconds = std::max(world().delta_time(), 1.0 / 30.0);
  const std::uint64_t horizon = world().audio().clock() + frames_of(frame_seconds) + kScheduleAhead;
  // The loop stops at the first note not yet due, so it relies on notes being ordered by start.
  // next_ moves past each note as it is handed on, so none is played twice.
  while (next_ < song->notes.size() && origin_ + frames_of(song->notes[next_].start) < horizon) {
    const SongNote& n = song->notes[next_++];
    // Folding brings the key into the keyboard's range, and taking off the lowest note makes it an
    // index into keys.
    const int key = key_range::fold_into_keys(n.key) - key_range::kLowestNote;
    s->play_one_shot_at(keys[static_cast<std::size_t>(key)], origin_ + frames_of(n.start));
  }
}

void ImportedSongButton::start() { update(); }

void ImportedSongButton::update() {
  const ImportedSong* song = ImportedSongs::at(world(), index);
  if (host::Text* t = label.get()) {
    if (song == nullptr) {
      t->text.clear();
    } else if (t->text != song->title) {
      t->text = song->title;
    }
  }
  const ImportedSongPlayer* player = world().find_component<ImportedSongPlayer>();
  const bool is_on = player != nullptr && song != nullptr && player->playing() == static_cast<int>(index);
  if (host::Image* image = object().get<host::Image>()) {
    const host::PictureRef& want = is_on ? on : idle;
    if (image->picture != want) {
      image->picture = want;
    }
  }
}

void ImportedSongButton::press() {
  if (ImportedSongs::at(world(), index) == nullptr) {
    return;
  }
  if (ImportedSongPlayer* player = world().find_component<ImportedSongPlayer>()) {
    player->toggle(index);
  }
  // Shows the new state at once instead of waiting for the next frame.
  update();
}
