#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "shell/kept_data.h"
#include "shell/kept_record.h"
#include "shell/song_record.h"

namespace {

using kept::Bytes;
using kept::KeptKind;

// A short song as the importer makes one: three notes, the middle one at a time no decimal writes exactly.
ImportedSong sample_song(const std::string& title) {
  ImportedSong s;
  s.title = title;
  s.track = 2;
  s.shift = -14;
  s.folded = 1;
  s.notes = {{.start = 0, .length = 0.5, .key = 48},
             {.start = 0.1 + 0.2, .length = 1.0 / 3, .key = 55},
             {.start = 1.25, .length = 0.75, .key = 52}};
  return s;
}

// The records a run owes its store, as a page store keeps them: one per key.
std::vector<Bytes> song_records(KeptData& d) {
  std::vector<Bytes> out;
  for (const KeptChange& c : d.take_changes()) {
    if (c.kind == KeptKind::Songs) {
      out.push_back(c.record);
    }
  }
  return out;
}

std::vector<std::string> titles(const KeptData& d) {
  std::vector<std::string> out;
  for (const ImportedSong& s : d.songs()) {
    out.push_back(s.title);
  }
  return out;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Songs added in one run read back in the next, in the order they were added whatever order the store
// hands them over in, with every note's time bit for bit (so they play on the same frames) and the same id.
TEST(KeptSongs, AddedSongsReadBackInTheirOrderWithExactNotes) {
  KeptData first;
  std::int64_t now = 1798761600000;  // 2027-01-01 00:00 UTC
  first.clock = [&now] { return now; };
  first.seed(7);
  ASSERT_TRUE(first.add_song(sample_song("Old MacDonald")));
  now -= 5000;  // the clock stepped back: the order still holds
  ASSERT_TRUE(first.add_song(sample_song("Frère Jacques")));
  now += 60000;
  ASSERT_TRUE(first.add_song(sample_song("Bingo")));
  std::vector<Bytes> records = song_records(first);
  ASSERT_EQ(records.size(), 3U);
  // A song record is kind 3, version 1.
  EXPECT_EQ(Bytes(records[0].begin(), records[0].begin() + 8), (Bytes{'S', 'K', 'k', 'p', 3, 0, 1, 0}));

  std::reverse(records.begin(), records.end());
  std::swap(records[0], records[1]);
  KeptData next;
  for (const Bytes& r : records) {
    next.load_record(KeptKind::Songs, r);
  }
  EXPECT_EQ(next.skipped_total().total(), 0U);
  EXPECT_EQ(titles(next), (std::vector<std::string>{"Old MacDonald", "Frère Jacques", "Bingo"}));
  auto a = first.songs().begin();
  for (const ImportedSong& b : next.songs()) {
    EXPECT_EQ(b.id, a->id);
    EXPECT_NE(b.id, 0U);
    EXPECT_EQ(b.added, a->added);
    EXPECT_EQ(b.track, 2);
    EXPECT_EQ(b.shift, -14);
    EXPECT_EQ(b.folded, 1);
    ASSERT_EQ(b.notes.size(), 3U);
    EXPECT_TRUE(same_bits(b.notes[1].start, 0.1 + 0.2));
    EXPECT_TRUE(same_bits(b.notes[1].length, 1.0 / 3));
    EXPECT_EQ(b.notes[0].key, 48);
    EXPECT_EQ(b.notes[1].key, 55);
    EXPECT_EQ(b.notes[2].key, 52);
    ++a;
  }

  // The same songs from a desktop file: one file of all of them.
  KeptData from_file;
  from_file.load_file(KeptKind::Songs, first.file_of(KeptKind::Songs));
  EXPECT_EQ(titles(from_file), (std::vector<std::string>{"Old MacDonald", "Frère Jacques", "Bingo"}));
}

// A parent's delete: the song goes from the run, the store is told to delete its key, and the next run
// does not have it. A song without notes, or past eight songs, is not added.
TEST(KeptSongs, DeleteTellsTheStoreAndTheNinthSongIsRefused) {
  KeptData d;
  d.seed(11);
  ImportedSong empty = sample_song("Silence");
  empty.notes.clear();
  EXPECT_FALSE(d.add_song(empty));
  for (int i = 1; i <= 8; ++i) {
    ASSERT_TRUE(d.add_song(sample_song("Song " + std::to_string(i))));
  }
  EXPECT_FALSE(d.add_song(sample_song("Song 9")));
  std::vector<Bytes> records = song_records(d);
  ASSERT_EQ(records.size(), 8U);

  const std::uint64_t third = std::next(d.songs().begin(), 2)->id;
  ASSERT_TRUE(d.delete_song(third));
  EXPECT_FALSE(d.delete_song(third));
  const std::vector<KeptChange> writes = d.take_changes();
  ASSERT_EQ(writes.size(), 1U);
  EXPECT_EQ(writes[0].kind, KeptKind::Songs);
  EXPECT_EQ(writes[0].key, song_key(third));
  EXPECT_TRUE(writes[0].record.empty());
  EXPECT_EQ(d.songs().size(), 7U);
  ASSERT_TRUE(d.add_song(sample_song("Song 9")));

  KeptData back;
  back.load_file(KeptKind::Songs, d.file_of(KeptKind::Songs));
  EXPECT_EQ(titles(back), (std::vector<std::string>{"Song 1", "Song 2", "Song 4", "Song 5", "Song 6",
                                                    "Song 7", "Song 8", "Song 9"}));
}

// Two tabs each added songs: the store holds more than eight. The eight added first show; the others stay
// stored, untouched, and nothing is written. A delete brings the next one in at once, and a desktop file
// rewritten after a change still holds every song.
TEST(KeptSongs, MoreThanEightStoredShowsTheEightOldestAndLosesNone) {
  std::vector<Bytes> records;
  for (int i = 0; i < 10; ++i) {
    KeptData tab;
    std::int64_t at = 1000 + i;
    tab.clock = [at] { return at; };
    tab.seed(100 + static_cast<std::uint64_t>(i));
    ASSERT_TRUE(tab.add_song(sample_song("Song " + std::to_string(i + 1))));
    records.push_back(song_records(tab).at(0));
  }
  std::shuffle(records.begin(), records.end(), std::mt19937(5));
  KeptData d;
  for (const Bytes& r : records) {
    d.load_record(KeptKind::Songs, r);
  }
  EXPECT_EQ(titles(d), (std::vector<std::string>{"Song 1", "Song 2", "Song 3", "Song 4", "Song 5", "Song 6",
                                                 "Song 7", "Song 8"}));
  EXPECT_EQ(d.waiting_songs(), 2U);
  EXPECT_FALSE(d.has_changes());
  EXPECT_EQ(d.skipped_total().total(), 0U);
  EXPECT_FALSE(d.add_song(sample_song("Song 11"))) << "eight are shown: the ninth is refused";

  KeptData file;
  file.load_file(KeptKind::Songs, d.file_of(KeptKind::Songs));
  EXPECT_EQ(file.songs().size() + file.waiting_songs(), 10U);

  ASSERT_TRUE(d.delete_song(d.songs().front().id));
  EXPECT_EQ(titles(d), (std::vector<std::string>{"Song 2", "Song 3", "Song 4", "Song 5", "Song 6", "Song 7",
                                                 "Song 8", "Song 9"}));
  EXPECT_EQ(d.waiting_songs(), 1U);
  const std::vector<KeptChange> writes = d.take_changes();
  ASSERT_EQ(writes.size(), 1U) << "only the delete: the song that moved up is in the store already";
  EXPECT_TRUE(writes[0].record.empty());
  KeptData after;
  after.load_file(KeptKind::Songs, d.file_of(KeptKind::Songs));
  EXPECT_EQ(after.songs().size(), 8U);
  EXPECT_EQ(after.waiting_songs(), 1U);
  EXPECT_EQ(after.songs().back().title, "Song 9");
}

// The same file imported in two tabs at once: each tab refused a copy of its own, but the store holds two.
// Whichever order the store hands them over in, every tab keeps the one added first and deletes the other's
// key, so the song is there once; different songs with the same title both stay.
TEST(KeptSongs, TheSameTuneAddedInTwoTabsIsKeptOnce) {
  std::vector<Bytes> records;
  std::vector<std::uint64_t> ids;
  for (int i = 0; i < 2; ++i) {
    KeptData tab;
    tab.clock = [i] { return std::int64_t{5000} + i; };
    tab.seed(40 + static_cast<std::uint64_t>(i));
    ASSERT_TRUE(tab.add_song(sample_song("Bingo")));
    ids.push_back(tab.songs().front().id);
    records.push_back(song_records(tab).at(0));
  }
  ImportedSong other = sample_song("Bingo");
  other.notes[2].key = 53;
  KeptData third;
  third.clock = [] { return std::int64_t{4000}; };
  ASSERT_TRUE(third.add_song(other));
  records.push_back(song_records(third).at(0));

  for (const bool reversed : {false, true}) {
    std::vector<Bytes> order = records;
    if (reversed) {
      std::reverse(order.begin(), order.end());
    }
    KeptData d;
    for (const Bytes& r : order) {
      d.load_record(KeptKind::Songs, r);
    }
    ASSERT_EQ(d.songs().size(), 2U) << reversed;
    EXPECT_EQ(std::next(d.songs().begin())->id, ids[0]) << "the copy added first stays";
    const std::vector<KeptChange> writes = d.take_changes();
    ASSERT_EQ(writes.size(), 1U);
    EXPECT_EQ(writes[0].key, song_key(ids[1]));
    EXPECT_TRUE(writes[0].record.empty());
  }
}

// A stored value that is not a whole song of ours is skipped and counted by why; the others still read.
TEST(KeptSongs, DamagedAndForeignRecordsAreSkippedAndCounted) {
  KeptData source;
  source.seed(3);
  ASSERT_TRUE(source.add_song(sample_song("Good")));
  const Bytes good = song_records(source).at(0);
  const auto payload_of = [](ImportedSong s) { return encode_song(s); };
  const auto framed = [](const Bytes& payload, std::uint16_t version = kSongVersion) {
    return kept::frame(KeptKind::Songs, version, payload);
  };
  ImportedSong s = source.songs().front();

  Bytes flipped = good;
  flipped[flipped.size() - 20] ^= 0x10;
  Bytes cut(good.begin(), good.end() - 1);
  ImportedSong high_key = s;
  high_key.notes[2].key = 128;
  ImportedSong back_in_time = s;
  back_in_time.notes[2].start = 0.2;
  ImportedSong not_a_number = s;
  not_a_number.notes[0].length = std::numeric_limits<double>::quiet_NaN();
  ImportedSong no_id = s;
  no_id.id = 0;
  ImportedSong no_notes = s;
  no_notes.notes.clear();
  Bytes trailing = payload_of(s);
  trailing.push_back(0);

  struct Case {
    const char* what;
    Bytes record;
    std::size_t corrupt, newer, foreign;
  };
  const std::vector<Case> cases{
      {"a flipped bit", flipped, 1, 0, 0},
      {"cut short", cut, 1, 0, 0},
      {"a key past MIDI's 127", framed(payload_of(high_key)), 1, 0, 0},
      {"a note before the one ahead of it", framed(payload_of(back_in_time)), 1, 0, 0},
      {"a length that is not a number", framed(payload_of(not_a_number)), 1, 0, 0},
      {"no id", framed(payload_of(no_id)), 1, 0, 0},
      {"no notes", framed(payload_of(no_notes)), 1, 0, 0},
      {"bytes after the last note", framed(trailing), 1, 0, 0},
      {"from a newer version", framed(payload_of(s), 2), 0, 1, 0},
      {"a take's record", kept::frame(KeptKind::Takes, 1, payload_of(s)), 0, 0, 1},
      {"not ours at all", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6}, 0, 0, 1},
  };
  for (const Case& c : cases) {
    KeptData d;
    d.load_record(KeptKind::Songs, c.record);
    d.load_record(KeptKind::Songs, good);
    const kept::Skipped k = d.skipped(KeptKind::Songs);
    EXPECT_EQ(k.corrupt, c.corrupt) << c.what;
    EXPECT_EQ(k.newer, c.newer) << c.what;
    EXPECT_EQ(k.foreign, c.foreign) << c.what;
    EXPECT_EQ(titles(d), std::vector<std::string>{"Good"}) << c.what;
  }
}

// Every cut and every flipped bit of a real song record reads safely: skipped, or the song itself.
TEST(KeptSongs, EveryCutAndEveryFlippedBitReadsSafely) {
  KeptData source;
  source.seed(9);
  ASSERT_TRUE(source.add_song(sample_song("Twinkle")));
  const Bytes good = song_records(source).at(0);
  for (std::size_t n = 0; n < good.size(); ++n) {
    KeptData d;
    d.load_record(KeptKind::Songs, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_TRUE(d.songs().empty()) << n;
    EXPECT_EQ(d.skipped_total().total(), 1U) << n;
  }
  for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
    Bytes b = good;
    b[bit / 8] ^= static_cast<std::uint8_t>(1U << (bit % 8));
    KeptData d;
    d.load_record(KeptKind::Songs, b);
    EXPECT_EQ(d.songs().size() + d.skipped_total().total(), 1U) << bit;
  }
}

}  // namespace
