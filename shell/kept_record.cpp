/*
 * Wraps a payload in a header with magic, kind, version, length and checksum, and finds such
 * records again in bytes that may be damaged. frame() writes what read_at() checks; read_one()
 * expects a single record, while read_all() walks a file of them and picks up again after damage.
 * What is not returned is counted in Skipped by its reason, and a damaged stretch does not cost
 * the whole records around it.
 */
#include "shell/kept_record.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kept {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'S', 'K', 'k', 'p'};
constexpr std::array<KeptKind, 3> kKinds{KeptKind::Takes, KeptKind::Stickers, KeptKind::Songs};

bool magic_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes.size() >= at + kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), bytes.begin() + at);
}

// Newer and Foreign are set apart from Corrupt so that intact records this reader cannot use are
// not counted as damage. Foreign covers both absent magic and another kind's record.
enum class Outcome { Whole, Corrupt, Newer, Foreign };

struct Header {
  KeptKind kind;
  std::uint16_t version;
  std::uint32_t length;
  std::uint32_t crc;
};

// The record at `at`: how it reads, and its size when it reads whole, newer or another kind's.
Outcome read_at(std::span<const std::uint8_t> bytes, std::size_t at, KeptKind kind, std::uint16_t newest,
                Payload& out, std::size_t& size) {
  if (!magic_at(bytes, at)) {
    return Outcome::Foreign;
  }
  ByteReader r(bytes.subspan(at + kMagic.size()));
  // Braces evaluate their items from left to right, so these reads follow the order frame() wrote;
  // parentheses would not promise that.
  const Header h{static_cast<KeptKind>(r.u16()), r.u16(), r.u32(), r.u32()};
  if (!r.ok() || h.length > kMaxPayload || r.left() < h.length || h.version == 0) {
    return Outcome::Corrupt;
  }
  const std::span<const std::uint8_t> payload = bytes.subspan(at + kHeaderSize, h.length);
  if (crc32(payload) != h.crc) {
    return Outcome::Corrupt;
  }
  // Set only once length and checksum hold. It stays 0 for a corrupt record, which is how
  // read_all() tells that it has no length to step over.
  size = kHeaderSize + h.length;
  // Tested after the checksum, so another kind's record still has a size and can be stepped over.
  if (h.kind != kind) {
    return Outcome::Foreign;
  }
  if (h.version > newest) {
    return Outcome::Newer;
  }
  out.version = h.version;
  out.bytes.assign(payload.begin(), payload.end());
  return Outcome::Whole;
}

void count(Outcome o, Skipped& skipped) {
  switch (o) {
    case Outcome::Corrupt:
      ++skipped.corrupt;
      break;
    case Outcome::Newer:
      ++skipped.newer;
      break;
    case Outcome::Foreign:
      ++skipped.foreign;
      break;
    case Outcome::Whole:
      break;
  }
}

}  // namespace

std::string_view kind_name(KeptKind kind) {
  switch (kind) {
    case KeptKind::Takes:
      return "takes";
    case KeptKind::Stickers:
      return "stickers";
    case KeptKind::Songs:
      return "songs";
  }
  return {};
}

std::span<const KeptKind> all_kinds() { return kKinds; }

Bytes frame(KeptKind kind, std::uint16_t version, std::span<const std::uint8_t> payload) {
  ByteWriter w;
  w.raw(kMagic);
  w.u16(static_cast<std::uint16_t>(kind));
  w.u16(version);
  w.u32(static_cast<std::uint32_t>(payload.size()));
  w.u32(crc32(payload));
  w.raw(payload);
  return w.take();
}

bool read_one(std::span<const std::uint8_t> bytes, KeptKind kind, std::uint16_t newest, Payload& out,
              Skipped& skipped) {
  std::size_t size = 0;
  Outcome o = read_at(bytes, 0, kind, newest, out, size);
  // The record must fill the bytes exactly; anything after it makes it corrupt.
  if (o != Outcome::Foreign && o != Outcome::Corrupt && size != bytes.size()) {
    o = Outcome::Corrupt;
  }
  count(o, skipped);
  return o == Outcome::Whole;
}

std::vector<Payload> read_all(std::span<const std::uint8_t> bytes, KeptKind kind, std::uint16_t newest,
                              Skipped& skipped) {
  std::vector<Payload> out;
  const std::size_t corrupt_before = skipped.corrupt;
  bool any_ours = false;   // a record of ours began somewhere, whole or not
  bool in_damage = false;  // a damaged stretch counts once, however many bytes it spans
  std::size_t at = 0;
  while (at < bytes.size()) {
    Payload p;
    std::size_t size = 0;
    const bool magic = magic_at(bytes, at);
    any_ours = any_ours || magic;
    const Outcome o = magic ? read_at(bytes, at, kind, newest, p, size) : Outcome::Corrupt;
    if (size > 0) {  // a whole record, of this kind or not
      in_damage = false;
      count(o, skipped);
      if (o == Outcome::Whole) {
        out.push_back(std::move(p));
      }
      at += size;
      continue;
    }
    if (!in_damage) {
      ++skipped.corrupt;
      in_damage = true;
    }
    // On to the next place a record could begin.
    ++at;
    while (at < bytes.size() && !magic_at(bytes, at)) {
      ++at;
    }
  }
  // With no magic anywhere, this is some other file: the corrupt count goes back and it counts
  // once as foreign.
  if (!any_ours && !bytes.empty()) {
    skipped.corrupt = corrupt_before;
    ++skipped.foreign;
  }
  return out;
}

}  // namespace kept
