#pragma once

// The 23 keys as the toy must show them, written out by hand (not read from the key table), so that a
// wrong row in the code's tables fails the tests that use this one.

#include <array>
#include <string_view>

namespace starkeys_test {

struct ExpectedKey {
  std::string_view tag;       // "Key_C3"
  std::string_view note;      // "C3"
  std::string_view shape;     // the picture family: "C3" serves C3, F3 and C4
  std::string_view pressed;   // the named picture while held
  std::string_view released;  // the named picture at rest
  bool sets_atari;            // a press writes the note into KeyAtari
};

inline constexpr std::array<ExpectedKey, 23> kExpectedKeys{{
    {"Key_G2", "G2", "G2", "G2C01", "G2A01", false},
    {"Key_G2S", "G2S", "G2S", "G2SB01", "G2SA01", false},
    {"Key_A2", "A2", "A2", "A2C01", "A2A01", false},
    {"Key_A2S", "A2S", "G2S", "G2SB01", "G2SA01", false},
    {"Key_B2", "B2", "B2", "B2C01", "B2A01", false},
    {"Key_C3", "C3", "C3", "C3C01", "C3A01", true},
    {"Key_C3S", "C3S", "G2S", "G2SB01", "G2SA01", false},
    {"Key_D3", "D3", "D3", "D3C01", "D3A01", true},
    {"Key_D3S", "D3S", "G2S", "G2SB01", "G2SA01", false},
    {"Key_E3", "E3", "E3", "E3C01", "E3A01", true},
    {"Key_F3", "F3", "C3", "C3C01", "C3A01", true},
    {"Key_F3S", "F3S", "G2S", "G2SB01", "G2SA01", false},
    {"Key_G3", "G3", "D3", "D3C01", "D3A01", true},
    {"Key_G3S", "G3S", "G2S", "G2SB01", "G2SA01", false},
    {"Key_A3", "A3", "A2", "A2C01", "A2A01", true},
    {"Key_A3S", "A3S", "G2S", "G2SB01", "G2SA01", false},
    {"Key_B3", "B3", "B2", "B2C01", "B2A01", false},
    {"Key_C4", "C4", "C3", "C3C01", "C3A01", false},
    {"Key_C4S", "C4S", "G2S", "G2SB01", "G2SA01", false},
    {"Key_D4", "D4", "D3", "D3C01", "D3A01", false},
    {"Key_D4S", "D4S", "G2S", "G2SB01", "G2SA01", false},
    {"Key_E4", "E4", "E3", "E3C01", "E3A01", false},
    {"Key_F4", "F4", "F4", "F4C01", "F4A01", false},
}};

}  // namespace starkeys_test
