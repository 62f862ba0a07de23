// The record format of kept things, the same on the web page and the desktop program.
#pragma once

// The record format of kept family data, the same in every front end's store: a record is one kept
// thing (a take, a sticker, later an imported song), framed so a reader can tell ours from anything else
// and whole from damaged. A desktop file holds one kind's records one after another; a page store holds
// each record as its own value. All integers little-endian:
//
//   0   4  magic "SKkp"
//   4   2  kind (KeptKind)
//   6   2  the kind's payload version
//   8   4  payload length in bytes
//   12  4  CRC-32 of the payload
//   16  …  payload
//
// A new kind takes the next number and a name; a payload change raises that kind's version, and its
// reader keeps reading every older version.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "shell/kept_bytes.h"

namespace kept {

enum class KeptKind : std::uint16_t {
  Takes = 1,     // a child's recorded tunes
  Stickers = 2,  // finished lessons
  Songs = 3,     // imported songs (kept by the song importer)
};

// The kind's name: the desktop file ("takes") and the page's object store.
std::string_view kind_name(KeptKind kind);
// Every kind with a name, in number order.
std::span<const KeptKind> all_kinds();

constexpr std::size_t kHeaderSize = 16;
// A record bigger than this is not one of ours (a take of 500 presses is some 3 KB).
constexpr std::uint32_t kMaxPayload = 1U << 20;

// Why a record was passed over.
struct Skipped {
  std::size_t corrupt = 0;  // damaged: cut short, wrong checksum, or a payload that does not decode
  std::size_t newer = 0;    // written by a newer version of this program
  std::size_t foreign = 0;  // not ours, or another kind's

  std::size_t total() const { return corrupt + newer + foreign; }
  Skipped& operator+=(const Skipped& o) {
    corrupt += o.corrupt;
    newer += o.newer;
    foreign += o.foreign;
    return *this;
  }
};

// One whole record's payload and the version it was written in.
struct Payload {
  std::uint16_t version = 0;
  Bytes bytes;
};

// The record that frames `payload` as `kind` at `version`.
Bytes frame(KeptKind kind, std::uint16_t version, std::span<const std::uint8_t> payload);

// Reads one record that should be of `kind`, written at most at `newest`. Empty (and counted in
// `skipped`) when it is not one; a page store keeps one record per value, so trailing bytes are damage.
bool read_one(std::span<const std::uint8_t> bytes, KeptKind kind, std::uint16_t newest, Payload& out,
              Skipped& skipped);

// Reads a file of records of `kind`. A damaged stretch is passed over up to the next record that reads
// whole, so one bad record costs only itself; a file with no record of ours at all counts as foreign.
std::vector<Payload> read_all(std::span<const std::uint8_t> bytes, KeptKind kind, std::uint16_t newest,
                              Skipped& skipped);

}  // namespace kept
