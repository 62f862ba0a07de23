/*
 * Tints one shared background for two button types, finding it by tag at each press. Since each
 * button passes its own count, two fresh buttons pressed in turn both set red.
 */
#include "scenery/color_c.h"

#include <string>

#include "host/ui.h"
#include "host/world.h"

void step_background_colour(host::World& world, std::int32_t& count) {
  const host::Object back = world.find_by_tag("Back02");
  auto* image = back.get<host::Image>();
  if (image == nullptr || !image->material) {
    world.log("ColorC: no background \"Back02\" with an image material");
    return;
  }
  if (count < 0 || count >= static_cast<std::int32_t>(kColorCycle.size())) {
    return;  // a count no press could have made matches no colour
  }
  image->material->color = kColorCycle[static_cast<std::size_t>(count)];
  // Index 6, the last tint, wraps to 0; the log below therefore reports the colour of the next
  // press, not of this one.
  count = (count + 1) % static_cast<std::int32_t>(kColorCycle.size());
  world.log("ColorC: tinted " + back.name() + ", next colour " + std::to_string(count));
}

void ColorC::CC() { step_background_colour(world(), ColorCount); }

void ColorCG::CC() { step_background_colour(world(), ColorCount); }
