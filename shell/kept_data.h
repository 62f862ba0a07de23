// What the family keeps between visits: the child's tunes and stickers.
#pragma once

// What the family keeps across visits, for one run: the tune shelf, the sticker book, the parents'
// imported songs, how many kept
// records could not be read, and the writes the front end still owes its store. The core changes these;
// the front end fills them from its store at start and writes out what changed (a page: one value per
// record; a desktop program: one file per kind).

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/run_local.h"
#include "shell/imported_song.h"
#include "shell/kept_record.h"
#include "shell/sticker_book.h"
#include "shell/tune_shelf.h"

namespace host {
class World;
}

// One write owed to the store: the record now kept under that key, or none (delete it).
struct KeptChange {
  kept::KeptKind kind = kept::KeptKind::Takes;
  std::string key;
  kept::Bytes record;  // empty: the key is deleted
};

class KeptData {
 public:
  // This run's kept data.
  static KeptData& of(const host::World& world);

  // --- filled by the front end at start ---
  // A file holding a kind's records one after another.
  void load_file(kept::KeptKind kind, std::span<const std::uint8_t> bytes);
  // One record, as a page store keeps them.
  void load_record(kept::KeptKind kind, std::span<const std::uint8_t> bytes);
  // The kept records that could not be read, per kind.
  kept::Skipped skipped(kept::KeptKind kind) const;
  kept::Skipped skipped_total() const;

  // --- written out by the front end ---
  // The writes owed since the last call, one per key (the latest), in the order first owed.
  std::vector<KeptChange> take_changes();
  bool has_changes() const { return !changes_.empty(); }
  // A kind's whole file as it stands (a desktop store rewrites the file after any change of its kind).
  kept::Bytes file_of(kept::KeptKind kind) const;
  // The store refused a write: full (QuotaExceededError, ENOSPC) or failed for another reason, which
  // `detail` names in the system's words (an errno text, an exception's name). What is already kept stays
  // kept and the run goes on with everything in memory; the parents' pages say so in the toy's language.
  enum class StoreProblem { None, Full, Failed };
  void set_store_problem(StoreProblem problem, std::string detail = {}) {
    store_problem_ = problem;
    store_problem_detail_ = problem == StoreProblem::None ? std::string{} : std::move(detail);
  }
  StoreProblem store_problem() const { return store_problem_; }
  const std::string& store_problem_detail() const { return store_problem_detail_; }

  // --- used by the core ---
  const TuneShelf& shelf() const { return shelf_; }
  const StickerBook& stickers() const { return stickers_; }
  // A new take, made when its first note is played, first on the shelf (past 12 the oldest go, never
  // `playing`).
  KeptTake& make_take(const std::string& voice, std::uint64_t playing);
  KeptTake* find_take(std::uint64_t id) { return shelf_.find(id); }
  // The take changed (a note added, the recording ended): it is written out.
  void take_changed(std::uint64_t id);
  // A parent deleted it.
  void delete_take(std::uint64_t id);
  // A parent asked to send that take: the front end saves or shares it as a WAV and a MIDI file and tells
  // where in one line.
  void request_send(std::uint64_t id) { sends_.push_back(id); }
  std::vector<std::uint64_t> take_sends() { return std::exchange(sends_, {}); }
  void set_send_note(std::string line) { send_note_ = std::move(line); }
  const std::string& send_note() const { return send_note_; }
  // A lesson was finished: its sticker.
  const Sticker& lesson_finished(LessonKind lesson, std::int32_t song);

  // The parents' imported songs, oldest first. A list: a song stays where it is while others come and go.
  static constexpr std::size_t kMaxSongs = 8;
  const std::list<ImportedSong>& songs() const { return songs_; }
  // Keeps a new song last, with a fresh id and the time it was added; false, and nothing changes, when
  // kMaxSongs are kept already or it has no notes.
  bool add_song(ImportedSong song);
  // A parent deleted it: false when there is no such song. The first song waiting takes its place.
  bool delete_song(std::uint64_t id);
  // Songs kept past kMaxSongs (two tabs each added some): in the store, untouched, shown in the order
  // added as soon as a parent deletes one of those shown.
  std::size_t waiting_songs() const { return waiting_songs_.size(); }

  // The wall clock, milliseconds since 1970 (tests set their own).
  std::function<std::int64_t()> clock;
  // Seeds the ids and looks of new takes (a front end or a test may fix it; unseeded, the device's
  // entropy seeds it on first use).
  void seed(std::uint64_t s);

 private:
  void load_payload(kept::KeptKind kind, const kept::Payload& p);
  std::int64_t now() const;
  std::uint64_t random();
  void owe(kept::KeptKind kind, std::string key, kept::Bytes record);
  void drop(const std::vector<std::uint64_t>& ids);
  void load_song(ImportedSong song);

  TuneShelf shelf_;
  StickerBook stickers_;
  std::list<ImportedSong> songs_;
  std::list<ImportedSong> waiting_songs_;  // past kMaxSongs, in the order added
  std::map<kept::KeptKind, kept::Skipped> skipped_;
  std::vector<KeptChange> changes_;
  StoreProblem store_problem_ = StoreProblem::None;
  std::string store_problem_detail_;
  std::vector<std::uint64_t> sends_;
  std::string send_note_;
  std::mt19937_64 random_;
  bool seeded_ = false;
};

// A take's or a song's key in its store: its id as 16 hex digits.
std::string take_key(std::uint64_t id);
inline std::string song_key(std::uint64_t id) { return take_key(id); }
