/*
 * Keeps at most one sticker for a lesson and song: finish() records a lesson done now and load()
 * merges one read from a store, both looking for an existing entry before they insert.
 * encode_sticker and decode_sticker turn a sticker into bytes and back, so they must handle the
 * fields in the same order.
 */
#include "shell/sticker_book.h"

#include <algorithm>
#include <climits>

std::string Sticker::key() const {
  switch (lesson) {
    case LessonKind::KeyEasy:
      return "key-easy-" + std::to_string(song);
    case LessonKind::KeyNormal:
      return "key-normal-" + std::to_string(song);
    case LessonKind::Star:
      return "star-" + std::to_string(song);
  }
  // Reached only by a value outside the enum, which decode_sticker keeps out by accepting just 1
  // to 3.
  return {};
}

Sticker* StickerBook::find_mutable(LessonKind lesson, std::int32_t song) {
  const auto it = std::find_if(stickers_.begin(), stickers_.end(),
                               [&](const Sticker& s) { return s.lesson == lesson && s.song == song; });
  return it != stickers_.end() ? &*it : nullptr;
}

const Sticker* StickerBook::find(LessonKind lesson, std::int32_t song) const {
  return const_cast<StickerBook*>(this)->find_mutable(lesson, song);
}

const Sticker& StickerBook::finish(LessonKind lesson, std::int32_t song, std::int64_t now) {
  if (Sticker* s = find_mutable(lesson, song)) {
    // A clock set back between visits cannot move last backwards, so it stays at or after first,
    // as decode_sticker demands.
    s->last = std::max(s->last, now);
    s->times = s->times < UINT32_MAX ? s->times + 1 : s->times;
    return *s;
  }
  stickers_.push_back({.lesson = lesson, .song = song, .first = now, .last = now, .times = 1});
  return stickers_.back();
}

void StickerBook::load(const Sticker& in) {
  if (Sticker* s = find_mutable(in.lesson, in.song)) {
    s->first = std::min(s->first, in.first);
    s->last = std::max(s->last, in.last);
    // The larger count, not the sum, so loading the same sticker twice changes nothing: 3 and 5
    // give 5.
    s->times = std::max(s->times, in.times);
    return;
  }
  const auto at =
      std::find_if(stickers_.begin(), stickers_.end(), [&](const Sticker& s) { return s.first > in.first; });
  stickers_.insert(at, in);
}

// Version 1: lesson kind, song, first, last, times.
kept::Bytes encode_sticker(const Sticker& s) {
  kept::ByteWriter w;
  w.u8(static_cast<std::uint8_t>(s.lesson));
  w.svarint(s.song);
  w.i64(s.first);
  w.i64(s.last);
  w.varint(s.times);
  return w.take();
}

bool decode_sticker(const kept::Payload& payload, Sticker& out) {
  if (payload.version != 1) {
    return false;
  }
  kept::ByteReader r(payload.bytes);
  const std::uint8_t lesson = r.u8();
  const std::int64_t song = r.svarint();
  Sticker s;
  s.first = r.i64();
  s.last = r.i64();
  const std::uint64_t times = r.varint();
  // The ranges are checked on the wide values, before the casts below could cut them down to fit.
  if (!r.at_end() || lesson < 1 || lesson > 3 || song < 0 || song > INT32_MAX || times == 0 ||
      times > UINT32_MAX || s.last < s.first) {
    return false;
  }
  s.lesson = static_cast<LessonKind>(lesson);
  s.song = static_cast<std::int32_t>(song);
  s.times = static_cast<std::uint32_t>(times);
  out = s;
  return true;
}
