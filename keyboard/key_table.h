// The names of the 23 keys and which of them look alike.
#pragma once

#include <span>
#include <string_view>

#include "keyboard/bullete_generator.h"
#include "keyboard/sound_manager.h"

// The 23 key objects are identified by their tags "Key_G2" ... "Key_F4". Keys of one shape look
// alike and share pictures; a shape is named after its lowest key (G2S: all black keys).
// The order of the shapes is the order of KeyDown's picture fields.
enum class KeyShape : int { G2 = 0, A2, B2, C3, D3, E3, G2S, F4 };
inline constexpr int kKeyShapeCount = 8;

struct KeyInfo {
  std::string_view tag;        // "Key_C3"
  std::string_view note_name;  // "C3": the name in both note enumerations
  SoundManager::Note sound;
  BulleteGenerator::Note column;
  KeyShape shape;
  std::string_view pressed_picture;   // named picture resource, e.g. "C3C01"
  std::string_view released_picture;  // e.g. "C3A01"
  bool sets_atari;                    // a press writes note_name into the keys' KeyAtari
};

// All 23 keys, lowest first.
std::span<const KeyInfo> all_keys();
// The row of a key tag, or null for a tag outside the table.
const KeyInfo* find_key(std::string_view tag);
// The row of a note name ("C3S"), or null.
const KeyInfo* find_key_by_note(std::string_view note_name);

// Names of a shape; empty for a value outside the eight shapes.
std::string_view shape_name(KeyShape shape);        // "C3"
std::string_view pressed_picture(KeyShape shape);   // "C3C01", "G2SB01"
std::string_view released_picture(KeyShape shape);  // "C3A01", "G2SA01"
