// The colour buttons: each press paints the background the next colour.
#pragma once

#include <array>
#include <cstdint>

#include "host/component.h"
#include "host/math.h"

// The seven tints of the background, in the order the colour buttons step through them.
inline constexpr std::array<host::Color, 7> kColorCycle{{
    {1.0F, 0.0F, 0.0F, 1.0F},     // red
    {1.0F, 1.0F, 1.0F, 1.0F},     // white
    {0.0F, 0.0F, 1.0F, 1.0F},     // blue
    {0.5F, 0.5F, 0.5F, 1.0F},     // grey
    {1.0F, 0.92F, 0.016F, 1.0F},  // yellow
    {0.0F, 1.0F, 1.0F, 1.0F},     // cyan
    {0.0F, 1.0F, 0.0F, 1.0F},     // green
}};

// Tints the material of the image on the object tagged "Back02" with the colour at `count` and moves
// `count` on. Without that object, its image or its material nothing changes, `count` included.
void step_background_colour(host::World& world, std::int32_t& count);

// A colour button: each press tints the background with the next colour of the cycle. Every instance
// keeps its own place in the cycle.
class ColorC : public host::Behaviour<ColorC> {
 public:
  std::int32_t ColorCount = 0;

  void CC();
};

// The same colour button as ColorC, a separate type for the screen design.
class ColorCG : public host::Behaviour<ColorCG> {
 public:
  std::int32_t ColorCount = 0;

  void CC();
};
