#pragma once

#include <cstdint>
#include <map>
#include <utility>

namespace host {

class World;

// Each World is one run of the application, with its own id. Runs live side by side: a handle or a
// class-wide field asks the registry whether its run is still alive instead of comparing against one
// "current" run, so a second World (a tool, a test's helper host) never silences the first.
std::uint64_t open_run();
void close_run(std::uint64_t run);
bool run_alive(std::uint64_t run);

namespace detail {
std::uint64_t run_of(const World* world);
}  // namespace detail

// A class-wide value kept per live run: each run starts from the initial value and never sees the
// value of another run, earlier or side by side.
template <class T>
class RunLocal {
 public:
  explicit RunLocal(T initial) : initial_(std::move(initial)) {}

  // The value of `world`'s run. The reference stays valid while that run lives.
  T& in(const World& world) {
    const std::uint64_t run = detail::run_of(&world);
    auto it = values_.find(run);
    if (it == values_.end()) {
      // A map, so adding a run or dropping ended ones never moves the values of live runs.
      for (auto old = values_.begin(); old != values_.end();) {
        old = run_alive(old->first) ? std::next(old) : values_.erase(old);
      }
      it = values_.emplace(run, initial_).first;
    }
    return it->second;
  }

 private:
  T initial_;
  std::map<std::uint64_t, T> values_;
};

}  // namespace host
