// How the family's kept things (a child's tunes, stickers) are written as bytes and read back safely.
#pragma once

// The byte codec of kept family data (a child's tunes, stickers): little-endian integers, variable-length
// integers, short strings and a CRC-32, with a reader that never reads past its end. A reader that met
// anything out of range stays failed, so a damaged record is seen as one and never read further.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kept {

using Bytes = std::vector<std::uint8_t>;

// The CRC-32 of zip and PNG (reflected polynomial 0xEDB88320).
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

class ByteWriter {
 public:
  void u8(std::uint8_t v) { out_.push_back(v); }
  void u16(std::uint16_t v);
  void u32(std::uint32_t v);
  void u64(std::uint64_t v);
  void i64(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
  void varint(std::uint64_t v);   // 7 bits a byte, low first
  void svarint(std::int64_t v);   // zigzag, so small negatives stay short
  void text(std::string_view s);  // varint length, then the bytes
  void raw(std::span<const std::uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

  const Bytes& bytes() const { return out_; }
  Bytes take() { return std::move(out_); }

 private:
  Bytes out_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : in_(bytes) {}

  std::uint8_t u8();
  std::uint16_t u16();
  std::uint32_t u32();
  std::uint64_t u64();
  std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
  std::uint64_t varint();
  std::int64_t svarint();
  // A string of at most `max` bytes; longer fails the reader.
  std::string text(std::size_t max);

  bool ok() const { return ok_; }
  void fail() { ok_ = false; }
  std::size_t left() const { return ok_ ? in_.size() - at_ : 0; }
  bool at_end() const { return ok_ && at_ == in_.size(); }

 private:
  bool has(std::size_t n);

  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace kept
