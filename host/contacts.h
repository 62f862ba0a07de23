#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "host/collider.h"

namespace host::detail {

// The trigger contacts of a run: which object pairs overlap now, and which of them began to since the
// last check. Objects are keys of index and generation, so an index reused by a new object is a new pair.
class ContactTracker {
 public:
  using Key = std::uint64_t;
  static Key key(std::uint32_t index, std::uint32_t generation) {
    return (static_cast<Key>(index) << 32U) | generation;
  }

  // One collider of this check.
  void add(const ColliderFootprint& footprint, Key object);
  // Compares this check's overlaps with the last one's; returns the pairs that began.
  const std::vector<std::pair<Key, Key>>& update();
  // Forgets every contact (a scene load).
  void clear() { overlapping_.clear(); }

 private:
  struct Shape {
    ColliderFootprint f;
    Key object = 0;
  };
  std::vector<Shape> shapes_;
  std::set<std::pair<Key, Key>> overlapping_;
  std::set<std::pair<Key, Key>> now_;
  std::vector<std::pair<Key, Key>> began_;
};

}  // namespace host::detail
