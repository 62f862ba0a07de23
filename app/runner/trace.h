#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <unordered_map>

#include "host/world.h"

namespace app {

// Prints, one line each, what a child would see and hear change: `<frame> <kind> <fields>`.
// It compares the world with what it saw last time, so call observe() after every input and frame.
class Tracer {
 public:
  Tracer(host::World& world, std::ostream& out);
  ~Tracer();
  Tracer(const Tracer&) = delete;
  Tracer& operator=(const Tracer&) = delete;

  void observe();

 private:
  struct Seen {
    std::string name;
    std::uint64_t parent = 0;
    bool active = true;
    const host::Picture* picture = nullptr;
    bool has_image = false;
    std::string picture_name;
    bool has_text = false;
    std::string text;
    bool has_tint = false;
    host::Color tint;
    // World position and local scale in thousandths, as the trace prints them, so only a visible change of
    // the printed numbers makes a line.
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t scale_x = 0;
    std::int64_t scale_y = 0;
  };
  using Snapshot = std::unordered_map<std::uint64_t, Seen>;

  Snapshot take() const;
  void print_sounds();

  host::World& world_;
  std::ostream& out_;
  Snapshot seen_;
  std::size_t sounds_seen_ = 0;
  std::string loaded_scene_;
  host::World::ListenerId listener_ = 0;
};

// Numbers with at most three decimals and no trailing zeros: "-3.9", "3", "0.5".
std::string format_number(double value);

}  // namespace app
