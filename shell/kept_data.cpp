/*
 * Holds the run's takes, stickers and songs in memory and records which writes the store must make
 * to match. Loading goes from framed bytes through the record reader to a payload, then through
 * the kind's decoder into its container; whatever fails on the way is counted in skipped_. Each
 * change updates memory and then calls owe(), and the front end collects the result with
 * take_changes(). Loading can owe deletions too, when a take falls off the shelf or a tune turns
 * out to be a duplicate.
 */
#include "shell/kept_data.h"

#include "shell/song_record.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

using kept::KeptKind;

std::string take_key(std::uint64_t id) {
  // Sixteen digits and the closing null; the zero padding gives every id a key of the same length.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(id));
  return buf;
}

KeptData& KeptData::of(const host::World& world) {
  static host::RunLocal<KeptData> instance{KeptData{}};
  return instance.in(world);
}

namespace {

// The highest version the decoders here accept; the record reader counts anything above it as
// newer and leaves it undecoded.
std::uint16_t newest_version(KeptKind kind) {
  switch (kind) {
    case KeptKind::Takes:
      return kTakeVersion;
    case KeptKind::Stickers:
      return kStickerVersion;
    case KeptKind::Songs:
      return kSongVersion;
  }
  return 0;
}

}  // namespace

void KeptData::load_file(KeptKind kind, std::span<const std::uint8_t> bytes) {
  for (const kept::Payload& p : kept::read_all(bytes, kind, newest_version(kind), skipped_[kind])) {
    load_payload(kind, p);
  }
}

void KeptData::load_record(KeptKind kind, std::span<const std::uint8_t> bytes) {
  kept::Payload p;
  if (kept::read_one(bytes, kind, newest_version(kind), p, skipped_[kind])) {
    load_payload(kind, p);
  }
}

void KeptData::load_payload(KeptKind kind, const kept::Payload& p) {
  if (kind == KeptKind::Takes) {
    KeptTake t;
    // The frame was whole, but its content did not decode: it counts as corrupt all the same, and
    // loading goes on with the next record.
    if (!decode_take(p, t)) {
      ++skipped_[kind].corrupt;
      return;
    }
    std::vector<std::uint64_t> dropped;
    shelf_.load(std::move(t), dropped);
    // The shelf may push takes out to make room; their records must leave the store too, or they
    // would come back at the next load.
    drop(dropped);
  } else if (kind == KeptKind::Stickers) {
    Sticker s;
    if (!decode_sticker(p, s)) {
      ++skipped_[kind].corrupt;
      return;
    }
    stickers_.load(s);
  } else if (kind == KeptKind::Songs) {
    ImportedSong song;
    if (!decode_song(p, song)) {
      ++skipped_[kind].corrupt;
      return;
    }
    load_song(std::move(song));
  }
}

namespace {

// The songs' order in "my songs": when added, then the id (two tabs may add at the same millisecond).
bool added_before(const ImportedSong& a, const ImportedSong& b) {
  return a.added < b.added || (a.added == b.added && a.id < b.id);
}

void insert_in_order(std::list<ImportedSong>& list, ImportedSong song) {
  // Stops at the first song that belongs after the new one, so the list stays sorted. The song is
  // still intact during this search, as insert takes it by reference.
  const auto later = [&song](const ImportedSong& s) { return added_before(song, s); };
  list.insert(std::find_if(list.begin(), list.end(), later), std::move(song));
}

}  // namespace

// In the order they were added, whatever order the store hands them over in; past kMaxSongs (two tabs each
// adding songs) the newest wait. The same tune added in two tabs at once is kept once: the one added first
// stays, the other goes from the store (every tab that reads both drops the same one).
void KeptData::load_song(ImportedSong song) {
  for (std::list<ImportedSong>* list : {&songs_, &waiting_songs_}) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      // The same record loaded again changes nothing.
      if (it->id == song.id) {
        return;
      }
      if (same_tune(*it, song)) {
        if (added_before(*it, song)) {
          owe(KeptKind::Songs, song_key(song.id), {});
          return;
        }
        owe(KeptKind::Songs, song_key(it->id), {});
        list->erase(it);
        // The waiting songs are all later than those shown: the first of them moves up.
        if (list == &songs_ && !waiting_songs_.empty()) {
          songs_.splice(songs_.end(), waiting_songs_, waiting_songs_.begin());
        }
        // The iterator died with the erased song, so this list's walk must end here; the other
        // list is still checked.
        break;
      }
    }
  }
  insert_in_order(songs_, std::move(song));
  // The last in order gives way, which need not be the song just loaded: with eight shown, an
  // older ninth pushes the newest of them into waiting. So songs wait only while songs_ is full,
  // which add_song and delete_song rely on.
  if (songs_.size() > kMaxSongs) {
    insert_in_order(waiting_songs_, std::move(songs_.back()));
    songs_.pop_back();
  }
}

kept::Skipped KeptData::skipped(KeptKind kind) const {
  const auto it = skipped_.find(kind);
  // A lookup with find, as operator[] would insert an entry and cannot be used on a const map.
  return it != skipped_.end() ? it->second : kept::Skipped{};
}

kept::Skipped KeptData::skipped_total() const {
  kept::Skipped all;
  for (const auto& [kind, s] : skipped_) {
    all += s;
  }
  return all;
}

// Empties the list as it hands it over, so the caller now holds the only copy of these writes.
std::vector<KeptChange> KeptData::take_changes() { return std::exchange(changes_, {}); }

kept::Bytes KeptData::file_of(KeptKind kind) const {
  kept::Bytes out;
  auto append = [&out](const kept::Bytes& record) { out.insert(out.end(), record.begin(), record.end()); };
  if (kind == KeptKind::Takes) {
    // Oldest first, so a file cut short loses the newest take at most.
    for (auto it = shelf_.takes().rbegin(); it != shelf_.takes().rend(); ++it) {
      append(kept::frame(kind, kTakeVersion, encode_take(*it)));
    }
  } else if (kind == KeptKind::Stickers) {
    for (const Sticker& s : stickers_.stickers()) {
      append(kept::frame(kind, kStickerVersion, encode_sticker(s)));
    }
  } else if (kind == KeptKind::Songs) {
    // The waiting songs too: a file rewritten after a change keeps every song it held.
    for (const std::list<ImportedSong>* list : {&songs_, &waiting_songs_}) {
      for (const ImportedSong& s : *list) {
        append(kept::frame(kind, kSongVersion, encode_song(s)));
      }
    }
  }
  return out;
}

KeptTake& KeptData::make_take(const std::string& voice, std::uint64_t playing) {
  std::uint64_t id = 0;
  // 0 is kept out as an id, and one already on the shelf is drawn again.
  while (id == 0 || shelf_.find(id) != nullptr) {
    id = random();
  }
  std::vector<std::uint64_t> dropped;
  KeptTake& t = shelf_.make(Take{.voice = voice, .events = {}}, id, now(), playing, random(), dropped);
  drop(dropped);
  // Owed at once, before any note is in it; later calls replace this record under the same key.
  take_changed(t.id);
  return *shelf_.find(id);
}

void KeptData::take_changed(std::uint64_t id) {
  // An id no longer on the shelf owes nothing, so a late call cannot bring a deleted take back
  // into the store.
  if (const KeptTake* t = shelf_.find(id)) {
    owe(KeptKind::Takes, take_key(id), kept::frame(KeptKind::Takes, kTakeVersion, encode_take(*t)));
  }
}

void KeptData::delete_take(std::uint64_t id) {
  if (shelf_.remove(id)) {
    owe(KeptKind::Takes, take_key(id), {});
  }
}

const Sticker& KeptData::lesson_finished(LessonKind lesson, std::int32_t song) {
  const Sticker& s = stickers_.finish(lesson, song, now());
  owe(KeptKind::Stickers, s.key(), kept::frame(KeptKind::Stickers, kStickerVersion, encode_sticker(s)));
  return s;
}

bool KeptData::add_song(ImportedSong song) {
  if (songs_.size() >= kMaxSongs || song.notes.empty() || song.notes.size() > kMaxSongNotes) {
    return false;
  }
  song.id = 0;
  // Looking through songs_ is enough: there is room in it here, so no song is waiting.
  while (song.id == 0 || std::any_of(songs_.begin(), songs_.end(),
                                     [&song](const ImportedSong& s) { return s.id == song.id; })) {
    song.id = random();
  }
  // Never before the song above it, so the order holds even when the clock steps back.
  song.added = std::max(now(), songs_.empty() ? std::int64_t{0} : songs_.back().added + 1);
  // Encoded before the move below empties the song.
  owe(KeptKind::Songs, song_key(song.id), kept::frame(KeptKind::Songs, kSongVersion, encode_song(song)));
  songs_.push_back(std::move(song));
  return true;
}

bool KeptData::delete_song(std::uint64_t id) {
  const auto it =
      std::find_if(songs_.begin(), songs_.end(), [id](const ImportedSong& s) { return s.id == id; });
  if (it == songs_.end()) {
    return false;
  }
  songs_.erase(it);
  owe(KeptKind::Songs, song_key(id), {});
  if (!waiting_songs_.empty()) {
    // The list node itself moves, so pointers to the song stay valid. No write is owed, because
    // its record does not change.
    songs_.splice(songs_.end(), waiting_songs_, waiting_songs_.begin());
  }
  return true;
}

void KeptData::seed(std::uint64_t s) {
  random_.seed(s);
  // Keeps random() from seeding again from the device and breaking a fixed sequence.
  seeded_ = true;
}

std::int64_t KeptData::now() const {
  if (clock) {
    return clock();
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::uint64_t KeptData::random() {
  if (!seeded_) {
    std::random_device device;
    seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
  }
  return random_();
}

void KeptData::owe(KeptKind kind, std::string key, kept::Bytes record) {
  const auto it = std::find_if(changes_.begin(), changes_.end(),
                               [&](const KeptChange& c) { return c.kind == kind && c.key == key; });
  // Replaced in place, so the key keeps its turn. A song added and deleted between two
  // take_changes() calls leaves one deletion, its empty record.
  if (it != changes_.end()) {
    it->record = std::move(record);
    return;
  }
  changes_.push_back({.kind = kind, .key = std::move(key), .record = std::move(record)});
}

void KeptData::drop(const std::vector<std::uint64_t>& ids) {
  for (const std::uint64_t id : ids) {
    owe(KeptKind::Takes, take_key(id), {});
  }
}
