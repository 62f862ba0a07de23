/*
 * Moves a car by speed times frame time and, at the end position, puts it back at a fixed x in a
 * randomly drawn lane.
 */
#include "scenery/r_car_sc.h"

#include <string>

#include "host/world.h"

namespace {

// World y of the four lanes, by the random number 1 to 4.
constexpr float kLanes[4] = {2.8F, 1.0F, -1.0F, -2.8F};

}  // namespace

void R_Car_SC::update() {
  host::Object car = object();
  car.translate({static_cast<float>(R_speed * world().delta_time()), 0.0F, 0.0F});
  if (car.position().x >= R_endPosition) {
    ScrollEND();
  }
}

void R_Car_SC::ScrollEND() {
  world().log("R_Car_SC: wrap, last lane y " + std::to_string(R_Y));
  const int lane = world().device().random.range(1, 5);
  world().log("R_Car_SC: lane " + std::to_string(lane));
  // Lanes are numbered from 1, so 3 picks kLanes[2], y -1.0. A number outside 1 to 4 would keep
  // the previous lane.
  if (lane >= 1 && lane <= 4) {
    R_Y = kLanes[lane - 1];
  }
  object().set_position({kRestartX, R_Y, 0.0F});
  world().send_message(object(), "OnScrollEND");
}
