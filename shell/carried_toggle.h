// What a change of screen carries along: the language a child picked and whether the do-re-mi letters show.
#pragma once

#include <cstdint>

// What scene navigation carries from the language toggle of one scene to the toggle of the next: its
// language and its do-re-mi panel switch. The toggle's component belongs to a higher layer and offers its
// two fields through this interface, so navigation reaches them without knowing the component.
class CarriedToggle {
 public:
  virtual std::int32_t& carried_lang() = 0;
  virtual std::int32_t& carried_panel_on() = 0;

 protected:
  CarriedToggle() = default;
  CarriedToggle(const CarriedToggle&) = default;
  CarriedToggle& operator=(const CarriedToggle&) = default;
  CarriedToggle(CarriedToggle&&) = default;
  CarriedToggle& operator=(CarriedToggle&&) = default;
  ~CarriedToggle() = default;
};
