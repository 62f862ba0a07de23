// The sticker book: a sticker for each lesson a child finished, kept across visits.
#pragma once

// The sticker book: one sticker for each lesson a child finished (a key lesson in easy or normal mode, a
// star lesson), kept across visits, with when it was first and last finished for the parents' panel.

#include <cstdint>
#include <string>
#include <vector>

#include "shell/kept_record.h"

enum class LessonKind : std::uint8_t {
  KeyEasy = 1,
  KeyNormal = 2,
  Star = 3,
};

struct Sticker {
  LessonKind lesson = LessonKind::KeyEasy;
  std::int32_t song = 0;   // the key lessons' song number; star lessons: 1 twinkle, 2 birthday
  std::int64_t first = 0;  // milliseconds since 1970
  std::int64_t last = 0;
  std::uint32_t times = 0;  // how often it was finished

  // The sticker's key in a store ("key-easy-3", "key-normal-3", "star-1").
  std::string key() const;
};

class StickerBook {
 public:
  // In the order they were first earned.
  const std::vector<Sticker>& stickers() const { return stickers_; }
  const Sticker* find(LessonKind lesson, std::int32_t song) const;

  // A lesson finished at `now`: a new sticker, or the old one finished once more.
  const Sticker& finish(LessonKind lesson, std::int32_t song, std::int64_t now);
  // A sticker read back from a store; one already in the book keeps the earliest first, latest last and
  // larger count of the two (two tabs may each have written theirs).
  void load(const Sticker& s);

 private:
  Sticker* find_mutable(LessonKind lesson, std::int32_t song);

  std::vector<Sticker> stickers_;
};

constexpr std::uint16_t kStickerVersion = 1;
kept::Bytes encode_sticker(const Sticker& s);
bool decode_sticker(const kept::Payload& payload, Sticker& out);
