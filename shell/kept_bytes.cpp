/*
 * Turns integers and strings into bytes and back, and computes the checksum that goes with them.
 * Wider integers are built from narrower ones, so each writer has a reader that must take the same
 * steps in the same order. Every read passes through has(), whose failure sticks: later reads give
 * zeros or empty strings, so a caller may read several fields and check ok() once.
 */
#include "shell/kept_bytes.h"

#include <array>

namespace kept {

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) {
        // Entry i is what eight single-bit steps make of the byte i, so the loop below takes a
        // whole byte at a time.
        c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      }
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFU;
  for (const std::uint8_t b : bytes) {
    c = table[(c ^ b) & 0xFFU] ^ (c >> 8);
  }
  return c ^ 0xFFFFFFFFU;
}

void ByteWriter::u16(std::uint16_t v) {
  u8(static_cast<std::uint8_t>(v));
  u8(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::u32(std::uint32_t v) {
  u16(static_cast<std::uint16_t>(v));
  u16(static_cast<std::uint16_t>(v >> 16));
}

void ByteWriter::u64(std::uint64_t v) {
  u32(static_cast<std::uint32_t>(v));
  u32(static_cast<std::uint32_t>(v >> 32));
}

void ByteWriter::varint(std::uint64_t v) {
  while (v >= 0x80) {
    // The cast keeps the low eight bits, the top one saying that more follow: 300 becomes 0xAC
    // 0x02.
    u8(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  u8(static_cast<std::uint8_t>(v));
}

void ByteWriter::svarint(std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  // 0, -1, 1, -2 become 0, 1, 2, 3.
  varint((u << 1) ^ (v < 0 ? ~std::uint64_t{0} : 0));
}

void ByteWriter::text(std::string_view s) {
  varint(s.size());
  out_.insert(out_.end(), s.begin(), s.end());
}

bool ByteReader::has(std::size_t n) {
  // at_ never passes the size, so this subtraction cannot wrap, whereas at_ + n could.
  if (!ok_ || in_.size() - at_ < n) {
    ok_ = false;
  }
  return ok_;
}

std::uint8_t ByteReader::u8() { return has(1) ? in_[at_++] : 0; }

std::uint16_t ByteReader::u16() {
  // Two statements, because the operands of | have no fixed order of evaluation.
  const std::uint16_t lo = u8();
  const std::uint16_t hi = u8();
  return static_cast<std::uint16_t>(lo | (hi << 8));
}

std::uint32_t ByteReader::u32() {
  const std::uint32_t lo = u16();
  const std::uint32_t hi = u16();
  return lo | (hi << 16);
}

std::uint64_t ByteReader::u64() {
  const std::uint64_t lo = u32();
  const std::uint64_t hi = u32();
  return lo | (hi << 32);
}

std::uint64_t ByteReader::varint() {
  std::uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    const std::uint8_t b = u8();
    if (!ok_) {
      return 0;
    }
    v |= static_cast<std::uint64_t>(b & 0x7FU) << shift;
    if ((b & 0x80U) == 0) {
      return v;
    }
  }
  ok_ = false;  // more than ten bytes: not one of ours
  return 0;
}

std::int64_t ByteReader::svarint() {
  const std::uint64_t u = varint();
  return static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
}

std::string ByteReader::text(std::size_t max) {
  const std::uint64_t n = varint();
  // Compared with max at full width, before the cast to size_t could cut it.
  if (n > max || !has(static_cast<std::size_t>(n))) {
    ok_ = false;
    return {};
  }
  std::string s(reinterpret_cast<const char*>(in_.data() + at_), static_cast<std::size_t>(n));
  at_ += static_cast<std::size_t>(n);
  return s;
}

}  // namespace kept
