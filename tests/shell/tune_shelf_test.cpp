/*
 * Checks the shelf of recorded takes and the stored records that mirror it. Some tests feed
 * TuneShelf::make directly and read back the order, the dropped ids and the looks. The others go
 * through KeptData, where takes are made, changed, loaded or deleted and take_changes then hands
 * over the pending writes. In such a change an empty record means that its key is to be deleted.
 */
#include "shell/tune_shelf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "shell/kept_data.h"

namespace {

Take one_note(const char* voice) {
  return {.voice = voice, .events = {{.press = true, .key = "Key_C3", .note = 6, .frame = 0, .clock = 0}}};
}

std::vector<std::uint64_t> ids(const TuneShelf& s) {
  std::vector<std::uint64_t> out;
  for (const KeptTake& t : s.takes()) {
    out.push_back(t.id);
  }
  return out;
}

TEST(TuneShelf, TwelveNewestFirstAThirteenthDropsTheOldest) {
  TuneShelf shelf;
  std::vector<std::uint64_t> dropped;
  for (std::uint64_t id = 1; id <= 12; ++id) {
    // The fourth argument is the id to keep; 0 matches none of these takes, since their ids start
    // at 1.
    shelf.make(one_note("piano"), id, static_cast<std::int64_t>(id) * 10, 0, 0, dropped);
  }
  EXPECT_TRUE(dropped.empty());
  EXPECT_EQ(ids(shelf), (std::vector<std::uint64_t>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  shelf.make(one_note("piano"), 13, 130, 0, 0, dropped);
  EXPECT_EQ(dropped, std::vector<std::uint64_t>{1});
  EXPECT_EQ(ids(shelf), (std::vector<std::uint64_t>{13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

TEST(TuneShelf, TheTakePlayingIsNeverDropped) {
  TuneShelf shelf;
  std::vector<std::uint64_t> dropped;
  for (std::uint64_t id = 1; id <= 12; ++id) {
    shelf.make(one_note("piano"), id, static_cast<std::int64_t>(id), 0, 0, dropped);
  }
  // Take 1 is the oldest but protected, so the drop falls on the next oldest, 2, and take 1 stays
  // at the back of the twelve.
  shelf.make(one_note("organ"), 13, 13, /*keep=*/1, 0, dropped);
  EXPECT_EQ(dropped, std::vector<std::uint64_t>{2});
  ASSERT_NE(shelf.find(1), nullptr);
  EXPECT_EQ(shelf.takes().size(), 12U);
  EXPECT_EQ(shelf.takes().back().id, 1U);
}

// A child tells the takes apart by picture: the first eight differ in colour and in figure, and no two
// of twelve look the same, whatever the pick.
TEST(TuneShelf, LooksDifferWhereverTheyCan) {
  for (const std::uint64_t pick : {0ULL, 1ULL, 7ULL, 12345ULL}) {
    TuneShelf shelf;
    std::vector<std::uint64_t> dropped;
    std::set<int> colours;
    std::set<int> figures;
    std::set<std::pair<int, int>> looks;
    for (std::uint64_t id = 1; id <= 12; ++id) {
      // With a pick of 0 every take passes the same number, so the shelf itself has to tell them
      // apart; the other picks give each take a different one.
      const TakeLook l = shelf.make(one_note("piano"), id, 0, 0, pick * id, dropped).look;
      ASSERT_LT(l.colour, 8);
      ASSERT_LT(l.figure, 8);
      if (id <= 8) {
        EXPECT_TRUE(colours.insert(l.colour).second) << pick << " take " << id;
        EXPECT_TRUE(figures.insert(l.figure).second) << pick << " take " << id;
      }
      // From the ninth take on, a colour and a figure must repeat, as there are eight of each, but
      // the pair can still be new among 8 * 8 = 64.
      EXPECT_TRUE(looks.insert({l.colour, l.figure}).second) << pick << " take " << id;
    }
  }
  EXPECT_EQ(take_colour_names().size(), 8U);
  EXPECT_EQ(take_figure_names().size(), 8U);
}

// Two tabs each kept their own takes: read back together, the twelve newest stay, each once, and the
// store is told to delete the rest.
TEST(TuneShelf, TwoStoresReadTogetherKeepTheTwelveNewestOnce) {
  KeptData d;
  for (std::uint64_t id = 1; id <= 14; ++id) {
    // Ids run from 100 to 1400 and made from 1 to 14, so the takes arrive oldest first, and 100
    // and 200 are the two beyond the limit of twelve.
    KeptTake t{.id = id * 100, .made = static_cast<std::int64_t>(id), .look = {}, .take = one_note("grand")};
    const kept::Bytes r = kept::frame(kept::KeptKind::Takes, kTakeVersion, encode_take(t));
    d.load_record(kept::KeptKind::Takes, r);
    d.load_record(kept::KeptKind::Takes, r);  // the same take twice
  }
  ASSERT_EQ(d.shelf().takes().size(), 12U);
  EXPECT_EQ(d.shelf().takes().front().id, 1400U);
  EXPECT_EQ(d.shelf().takes().back().id, 300U);
  std::set<std::string> deleted;
  for (const KeptChange& c : d.take_changes()) {
    EXPECT_TRUE(c.record.empty());
    deleted.insert(c.key);
  }
  EXPECT_EQ(deleted, (std::set<std::string>{take_key(100), take_key(200)}));
  // A key is the id in lower-case hex, padded with zeros to sixteen digits.
  EXPECT_EQ(take_key(0x1F), "000000000000001f");
}

TEST(KeptDataWrites, OneWritePerKeyTheLatestAndDeletes) {
  KeptData d;
  d.seed(42);
  d.clock = [] { return std::int64_t{1798761600}; };
  KeptTake& t = d.make_take("piano", 0);
  const std::uint64_t id = t.id;
  EXPECT_NE(id, 0U);
  EXPECT_EQ(t.made, 1798761600);
  // The reference from make_take leads to the stored take, so this edits it in place; take_changed
  // then reports the edit.
  t.take.events.push_back({.press = true, .key = "Key_D3", .note = 8, .frame = 3, .clock = 4800});
  d.take_changed(id);
  d.lesson_finished(LessonKind::KeyNormal, 4);
  // Making the take and changing it concern one key and give one write; the finished lesson gives
  // the second. Taking the changes also empties the queue.
  std::vector<KeptChange> c = d.take_changes();
  ASSERT_EQ(c.size(), 2U);
  EXPECT_EQ(c[0].key, take_key(id));
  kept::Skipped skipped;
  kept::Payload p;
  ASSERT_TRUE(kept::read_one(c[0].record, kept::KeptKind::Takes, kTakeVersion, p, skipped));
  KeptTake back;
  ASSERT_TRUE(decode_take(p, back));
  EXPECT_EQ(back.take.events.size(), 1U) << "the latest state of the take";
  EXPECT_EQ(c[1].kind, kept::KeptKind::Stickers);
  EXPECT_EQ(c[1].key, "key-normal-4");
  EXPECT_FALSE(d.has_changes());

  d.delete_take(id);
  c = d.take_changes();
  ASSERT_EQ(c.size(), 1U);
  EXPECT_TRUE(c[0].record.empty());
  EXPECT_TRUE(d.shelf().takes().empty());

  // The whole file of a kind reads back to the same shelf.
  d.make_take("organ", 0);
  // The fixed clock gives both takes the same made time, so reading back must also keep the order
  // of equals.
  d.make_take("grand", 0);
  KeptData again;
  again.load_file(kept::KeptKind::Takes, d.file_of(kept::KeptKind::Takes));
  again.load_file(kept::KeptKind::Stickers, d.file_of(kept::KeptKind::Stickers));
  ASSERT_EQ(again.shelf().takes().size(), 2U);
  EXPECT_EQ(again.shelf().takes().front().take.voice, d.shelf().takes().front().take.voice);
  EXPECT_EQ(again.stickers().stickers().size(), 1U);
}

}  // namespace
