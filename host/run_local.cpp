#include "host/run_local.h"

#include <algorithm>
#include <vector>

namespace host {

namespace {
// The host runs on one thread; the registry is as small as the number of worlds alive (usually one).
struct Runs {
  std::uint64_t last = 0;
  std::vector<std::uint64_t> alive;
};
Runs& runs() {
  static Runs r;
  return r;
}
}  // namespace

std::uint64_t open_run() {
  Runs& r = runs();
  r.alive.push_back(++r.last);
  return r.last;
}

void close_run(std::uint64_t run) { std::erase(runs().alive, run); }

bool run_alive(std::uint64_t run) {
  const std::vector<std::uint64_t>& alive = runs().alive;
  return run != 0 && std::find(alive.begin(), alive.end(), run) != alive.end();
}

}  // namespace host
