/*
 * Exercises the byte format in which takes and stickers are stored, and how a KeptData recovers
 * them from damaged input. Test data is encoded to a payload, wrapped by kept::frame with kind,
 * version, length and checksum, then read back through load_record, which takes one record, or
 * load_file, which takes records laid end to end. What cannot be read is counted as corrupt, newer
 * or foreign under the kind the caller asked for. Those counts add up over the life of a KeptData,
 * so a test that needs fresh counts makes a new one.
 */
#include "shell/kept_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/kept_data.h"
#include "shell/sticker_book.h"
#include "shell/tune_shelf.h"

namespace {

using kept::Bytes;
using kept::KeptKind;

// Each press adds two events on consecutive frames, the release 1601 clock units after the press
// and the next press 37 later. Two presses give frames 0, 1, 2, 3 at clocks 100, 1701, 1738, 3339.
KeptTake sample_take(std::uint64_t id, std::int64_t made, int presses) {
  KeptTake t{
      .id = id, .made = made, .look = {.colour = 3, .figure = 5}, .take = {.voice = "organ", .events = {}}};
  std::uint64_t clock = 100;
  for (int i = 0; i < presses; ++i) {
    const std::string key = i % 2 == 0 ? "Key_C3" : "Key_A2S";
    t.take.events.push_back(
        {.press = true, .key = key, .note = i % 2 == 0 ? 6 : 3, .frame = 2U * i, .clock = clock});
    clock += 1601;
    t.take.events.push_back({.press = false, .key = key, .note = 0, .frame = 2U * i + 1, .clock = clock});
    clock += 37;
  }
  return t;
}

// Only the header carries `version`; the payload is encoded the same way whatever is passed, so a
// record marked newer differs from a readable one in nothing but its header.
Bytes take_record(const KeptTake& t, std::uint16_t version = kTakeVersion) {
  return kept::frame(KeptKind::Takes, version, encode_take(t));
}

Bytes join(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& p : parts) {
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

std::vector<std::uint64_t> ids_of(const KeptData& d) {
  std::vector<std::uint64_t> ids;
  for (const KeptTake& t : d.shelf().takes()) {
    ids.push_back(t.id);
  }
  return ids;
}

// The header is the documented layout, byte for byte: a change here breaks every store out there.
TEST(KeptRecord, HeaderIsMagicKindVersionLengthChecksum) {
  const Bytes payload{'a', 'b', 'c'};
  const Bytes r = kept::frame(KeptKind::Stickers, 7, payload);
  // The number fields are little-endian: two bytes each for kind (2) and version (7), four for
  // length (3) and four for the checksum, which covers the payload alone. With the four magic
  // bytes the header is 16 bytes long.
  const Bytes want{'S', 'K', 'k', 'p', 2, 0, 7, 0, 3, 0, 0, 0,
                   // CRC-32 of "abc" is 0x352441C2
                   0xC2, 0x41, 0x24, 0x35, 'a', 'b', 'c'};
  EXPECT_EQ(r, want);
  EXPECT_EQ(kept::kind_name(KeptKind::Takes), "takes");
  EXPECT_EQ(kept::kind_name(KeptKind::Stickers), "stickers");
  EXPECT_EQ(kept::kind_name(KeptKind::Songs), "songs");
}

TEST(KeptRecord, TakeRoundTripsWithEveryEventExactly) {
  // The id has its top bit set and needs all 64 bits, so a reader that narrowed it to 32 would
  // fail here.
  const KeptTake in = sample_take(0xABCDEF0123456789ULL, 1798761600, 7);
  KeptData d;
  d.load_record(KeptKind::Takes, take_record(in));
  ASSERT_EQ(d.shelf().takes().size(), 1U);
  const KeptTake& out = d.shelf().takes().front();
  EXPECT_EQ(out.id, in.id);
  EXPECT_EQ(out.made, in.made);
  EXPECT_EQ(out.look, in.look);
  EXPECT_EQ(out.take.voice, "organ");
  ASSERT_EQ(out.take.events.size(), in.take.events.size());
  for (std::size_t i = 0; i < in.take.events.size(); ++i) {
    const TakeEvent& a = in.take.events[i];
    const TakeEvent& b = out.take.events[i];
    EXPECT_EQ(std::tie(a.press, a.key, a.note, a.frame, a.clock),
              std::tie(b.press, b.key, b.note, b.frame, b.clock))
        << i;
  }
  EXPECT_EQ(d.skipped_total().total(), 0U);
}

// A file with one bad record keeps all the others, counting what it skipped and why.
struct Damage {
  // Picks the branch in the test body and also names the test instance, so it must match the
  // string there exactly and hold only characters gtest accepts in a name. "Whole" matches no
  // branch and is the undamaged control.
  const char* name;
  std::size_t corrupt, newer, foreign;
  std::vector<std::uint64_t> kept;  // ids still on the shelf, newest first
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, SkipsAndCountsTheBadOneKeepsTheRest) {
  const KeptTake a = sample_take(1, 1000, 3);
  const KeptTake b = sample_take(2, 2000, 4);
  const KeptTake c = sample_take(3, 3000, 5);
  Bytes middle = take_record(b);
  const std::string name = GetParam().name;
  if (name == "FlippedByte") {
    middle[middle.size() / 2] ^= 0x40;
  } else if (name == "Newer") {
    middle = take_record(b, kTakeVersion + 1);
  } else if (name == "OtherKind") {
    // This record is sound in itself. It counts as foreign, under Takes, only because its kind is
    // not the one the file is loaded as.
    Sticker s{.lesson = LessonKind::Star, .song = 1, .first = 5, .last = 5, .times = 1};
    middle = kept::frame(KeptKind::Stickers, kStickerVersion, encode_sticker(s));
  } else if (name == "GarbageBetween") {
    // The garbage ends in the first two magic bytes, so the reader sees S K S K k p and must still
    // find the header of the third take that starts at the second S.
    middle = Bytes{'h', 'e', 'l', 'l', 'o', 0, 0xFF, 'S', 'K'};
  } else if (name == "LengthTooLong") {
    // Bytes 8 and 9 are the low half of the length field, so the record now claims at least 65535
    // bytes, far beyond the end of the file. The third take survives only if the reader looks for
    // the next header instead of skipping by that length.
    middle[8] = 0xFF;
    middle[9] = 0xFF;
  } else if (name == "PayloadNonsense") {  // a whole record whose payload is not a take
    // frame() computes a matching checksum for these four bytes, so only decoding the payload can
    // reject them.
    middle = kept::frame(KeptKind::Takes, kTakeVersion, Bytes{1, 2, 3, 4});
  }
  KeptData d;
  d.load_file(KeptKind::Takes, join({take_record(a), middle, take_record(c)}));
  const kept::Skipped s = d.skipped(KeptKind::Takes);
  EXPECT_EQ(s.corrupt, GetParam().corrupt);
  EXPECT_EQ(s.newer, GetParam().newer);
  EXPECT_EQ(s.foreign, GetParam().foreign);
  EXPECT_EQ(ids_of(d), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(Damage{"Whole", 0, 0, 0, {3, 2, 1}}, Damage{"FlippedByte", 1, 0, 0, {3, 1}},
                      Damage{"Newer", 0, 1, 0, {3, 1}}, Damage{"OtherKind", 0, 0, 1, {3, 1}},
                      Damage{"GarbageBetween", 1, 0, 0, {3, 1}}, Damage{"LengthTooLong", 1, 0, 0, {3, 1}},
                      Damage{"PayloadNonsense", 1, 0, 0, {3, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeptRecord, AnotherProgramsFileIsForeignAndEmptyIsNothing) {
  KeptData d;
  const std::string png = "\x89PNG\r\n\x1a\n some other program's bytes";
  d.load_file(KeptKind::Takes, Bytes(png.begin(), png.end()));
  d.load_file(KeptKind::Stickers, Bytes{});
  // With no record of ours in it, the whole file counts once as foreign, whereas stray bytes
  // between good records count as corrupt.
  EXPECT_EQ(d.skipped(KeptKind::Takes).foreign, 1U);
  EXPECT_EQ(d.skipped(KeptKind::Takes).corrupt, 0U);
  EXPECT_EQ(d.skipped(KeptKind::Stickers).total(), 0U);
  EXPECT_TRUE(d.shelf().takes().empty());

  // One value of a page store: trailing bytes make it damaged, a newer one is counted as newer.
  Bytes one = take_record(sample_take(9, 9, 1));
  one.push_back(0);
  d.load_record(KeptKind::Takes, one);
  // The literal 2 has to stay above kTakeVersion for this record to count as newer.
  d.load_record(KeptKind::Takes, take_record(sample_take(10, 9, 1), 2));
  EXPECT_EQ(d.skipped(KeptKind::Takes).corrupt, 1U);
  EXPECT_EQ(d.skipped(KeptKind::Takes).newer, 1U);
  EXPECT_TRUE(d.shelf().takes().empty());
}

// Every cut and every flipped bit of a real file reads without a crash (the sanitizers watch), and
// never yields a take that was not in it.
TEST(KeptRecord, EveryCutAndEveryFlippedBitReadsSafely) {
  const Bytes file = join({take_record(sample_take(1, 10, 2)), take_record(sample_take(2, 20, 3))});
  for (std::size_t cut = 0; cut < file.size(); ++cut) {
    KeptData d;
    d.load_file(KeptKind::Takes, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)));
    // The cut stops short of the full size, so the second record is always incomplete and at most
    // the first take can appear.
    EXPECT_LE(d.shelf().takes().size(), 1U) << cut;
  }
  for (std::size_t at = 0; at < file.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      Bytes f = file;
      f[at] ^= static_cast<std::uint8_t>(1U << bit);
      KeptData d;
      d.load_file(KeptKind::Takes, f);
      for (const KeptTake& t : d.shelf().takes()) {
        EXPECT_TRUE(t.id == 1 || t.id == 2) << at << ":" << bit;
      }
      // A flip may cost a take but not silently: something is either read or counted. The sum is a
      // lower bound, not an exact count of records.
      EXPECT_GE(d.shelf().takes().size() + d.skipped_total().total(), 1U);
    }
  }
}

TEST(KeptRecord, StickerRoundTripsAndTwoTabsMerge) {
  StickerBook book;
  book.finish(LessonKind::KeyEasy, 3, 100);
  book.finish(LessonKind::KeyEasy, 3, 250);
  book.finish(LessonKind::Star, 2, 300);
  ASSERT_EQ(book.stickers().size(), 2U);
  // Finishing the same lesson and song again updates the one sticker: times goes to 2, first stays
  // 100 and last moves to 250.
  EXPECT_EQ(book.stickers()[0].times, 2U);
  EXPECT_EQ(book.stickers()[0].first, 100);
  EXPECT_EQ(book.stickers()[0].last, 250);
  EXPECT_EQ(book.stickers()[0].key(), "key-easy-3");
  EXPECT_EQ(book.stickers()[1].key(), "star-2");

  KeptData d;
  for (const Sticker& s : book.stickers()) {
    d.load_record(KeptKind::Stickers, kept::frame(KeptKind::Stickers, kStickerVersion, encode_sticker(s)));
  }
  // The other tab finished the same lesson earlier once, and later again.
  const Sticker other{.lesson = LessonKind::KeyEasy, .song = 3, .first = 50, .last = 400, .times = 1};
  d.load_record(KeptKind::Stickers, kept::frame(KeptKind::Stickers, kStickerVersion, encode_sticker(other)));
  const Sticker* s = d.stickers().find(LessonKind::KeyEasy, 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->first, 50);
  EXPECT_EQ(s->last, 400);
  // Merging keeps the earliest first, min(100, 50), and the latest last, max(250, 400), but does
  // not add the counts: 2 and 1 give 2, not 3.
  EXPECT_EQ(s->times, 2U);
  EXPECT_NE(d.stickers().find(LessonKind::Star, 2), nullptr);
  // Song 3 is stored under KeyEasy only, so the lookup must compare the lesson kind as well as the
  // song number.
  EXPECT_EQ(d.stickers().find(LessonKind::KeyNormal, 3), nullptr);
}

}  // namespace
