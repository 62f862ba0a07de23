/*
 * Holds the fixed link from a key's tag to its note, effect column, shape and pictures, built at
 * compile time. Both finders scan the rows for an exact match and return a pointer into this
 * static table, so callers may keep it, or null for unknown text. The shape functions read the
 * same name arrays that fill the rows, which keeps the two in step.
 */
#include "keyboard/key_table.h"

#include <array>

namespace {

using BN = BulleteGenerator::Note;
using SN = SoundManager::Note;
using S = KeyShape;

// This array and the two below are indexed by the KeyShape value, so their order must change
// together with the enumeration; index 6 is G2S in all three.
constexpr std::array<std::string_view, kKeyShapeCount> kShapeNames = {"G2", "A2", "B2",  "C3",
                                                                      "D3", "E3", "G2S", "F4"};
constexpr std::array<std::string_view, kKeyShapeCount> kPressed = {"G2C01", "A2C01", "B2C01",  "C3C01",
                                                                   "D3C01", "E3C01", "G2SB01", "F4C01"};
constexpr std::array<std::string_view, kKeyShapeCount> kReleased = {"G2A01", "A2A01", "B2A01",  "C3A01",
                                                                    "D3A01", "E3A01", "G2SA01", "F4A01"};

// Dropping the first four characters removes "Key_", so "Key_C3S" gives the note name "C3S".
constexpr KeyInfo row(std::string_view tag, SN sound, BN column, S shape, bool sets_atari) {
  return KeyInfo{tag,
                 tag.substr(4),
                 sound,
                 column,
                 shape,
                 kPressed[static_cast<std::size_t>(shape)],
                 kReleased[static_cast<std::size_t>(shape)],
                 sets_atari};
}

// Shapes repeat up the keyboard: F3 looks like C3, G3 like D3 and A3 like A2. The size must equal
// the number of rows, since a missing one would leave a blank row whose empty tag matches an empty
// search.
constexpr std::array<KeyInfo, 23> kKeys = {
    row("Key_G2", SN::G2, BN::G2, S::G2, false),     row("Key_G2S", SN::G2S, BN::G2S, S::G2S, false),
    row("Key_A2", SN::A2, BN::A2, S::A2, false),     row("Key_A2S", SN::A2S, BN::A2S, S::G2S, false),
    row("Key_B2", SN::B2, BN::B2, S::B2, false),     row("Key_C3", SN::C3, BN::C3, S::C3, true),
    row("Key_C3S", SN::C3S, BN::C3S, S::G2S, false), row("Key_D3", SN::D3, BN::D3, S::D3, true),
    row("Key_D3S", SN::D3S, BN::D3S, S::G2S, false), row("Key_E3", SN::E3, BN::E3, S::E3, true),
    row("Key_F3", SN::F3, BN::F3, S::C3, true),      row("Key_F3S", SN::F3S, BN::F3S, S::G2S, false),
    row("Key_G3", SN::G3, BN::G3, S::D3, true),      row("Key_G3S", SN::G3S, BN::G3S, S::G2S, false),
    row("Key_A3", SN::A3, BN::A3, S::A2, true),      row("Key_A3S", SN::A3S, BN::A3S, S::G2S, false),
    row("Key_B3", SN::B3, BN::B3, S::B2, false),     row("Key_C4", SN::C4, BN::C4, S::C3, false),
    row("Key_C4S", SN::C4S, BN::C4S, S::G2S, false), row("Key_D4", SN::D4, BN::D4, S::D3, false),
    row("Key_D4S", SN::D4S, BN::D4S, S::G2S, false), row("Key_E4", SN::E4, BN::E4, S::E3, false),
    row("Key_F4", SN::F4, BN::F4, S::F4, false),
};

std::string_view pick(const std::array<std::string_view, kKeyShapeCount>& names, KeyShape shape) {
  // A negative shape turns into a huge unsigned index, so the one upper-bound test rejects both
  // ends.
  const auto i = static_cast<std::size_t>(shape);
  return i < names.size() ? names[i] : std::string_view{};
}

}  // namespace

std::span<const KeyInfo> all_keys() { return kKeys; }

const KeyInfo* find_key(std::string_view tag) {
  for (const KeyInfo& k : kKeys) {
    if (k.tag == tag) {
      return &k;
    }
  }
  return nullptr;
}

const KeyInfo* find_key_by_note(std::string_view note_name) {
  for (const KeyInfo& k : kKeys) {
    if (k.note_name == note_name) {
      return &k;
    }
  }
  return nullptr;
}

std::string_view shape_name(KeyShape shape) { return pick(kShapeNames, shape); }
std::string_view pressed_picture(KeyShape shape) { return pick(kPressed, shape); }
std::string_view released_picture(KeyShape shape) { return pick(kReleased, shape); }
