// The tune shelf: a child's recorded tunes kept across visits, each with a picture to tell it by.
#pragma once

// The tune shelf: a child's own recorded tunes kept across visits, newest first, each with a picture (a
// colour and an animal or shape) a child tells from the others without reading.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shell/kept_record.h"
#include "shell/take.h"

// How a take looks on the shelf, chosen when it is made.
struct TakeLook {
  std::uint8_t colour = 0;  // into take_colour_names()
  std::uint8_t figure = 0;  // into take_figure_names()
  bool operator==(const TakeLook&) const = default;
};

// One kept take.
struct KeptTake {
  std::uint64_t id = 0;   // never 0; unique across tabs and visits
  std::int64_t made = 0;  // milliseconds since 1970, when its first note was played
  TakeLook look;
  Take take;
};

constexpr std::uint8_t kTakeColours = 8;
constexpr std::uint8_t kTakeFigures = 8;
// "red" … "pink", and "cat" … "flower": the names of the shelf's pictures and the parents' list.
const std::vector<std::string_view>& take_colour_names();
const std::vector<std::string_view>& take_figure_names();

class TuneShelf {
 public:
  static constexpr std::size_t kMaxTakes = 12;

  const std::vector<KeptTake>& takes() const { return takes_; }
  KeptTake* find(std::uint64_t id);
  const KeptTake* find(std::uint64_t id) const;

  // Puts a new take first, with a look that shares neither colour nor figure with the takes kept where
  // that is possible (`pick` chooses among the equally good ones). Past kMaxTakes the oldest takes go,
  // except `keep` (the one playing); their ids land in `dropped`.
  KeptTake& make(Take take, std::uint64_t id, std::int64_t made, std::uint64_t keep, std::uint64_t pick,
                 std::vector<std::uint64_t>& dropped);
  bool remove(std::uint64_t id);

  // A take read back from the store, put in its place by age; a take already on the shelf stays as it
  // is. Past kMaxTakes the oldest go, into `dropped`.
  void load(KeptTake take, std::vector<std::uint64_t>& dropped);

 private:
  void trim(std::uint64_t keep, std::vector<std::uint64_t>& dropped);

  std::vector<KeptTake> takes_;
};

// The take record: version 1 is the only one so far.
constexpr std::uint16_t kTakeVersion = 1;
kept::Bytes encode_take(const KeptTake& take);
// False for a payload that does not decode to a take this program can play.
bool decode_take(const kept::Payload& payload, KeptTake& out);
