/*
 * Runs timed steps on behalf of components: a step returns the wait until its next run, or nothing
 * to end. The first runs at once inside start_routine, later ones from routine_phase when due.
 */
#include "host/world.h"

#include <memory>

namespace host {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void World::start_routine(Component& owner, std::function<std::optional<double>()> step) {
  auto shared = std::make_shared<std::function<std::optional<double>()>>(std::move(step));
  const std::optional<double> wait = (*shared)();
  if (!wait) {
    return;
  }
  routines_.push_back({owner.slot_, owner.generation_, std::move(shared), time_ + *wait, false});
}

void World::stop_routines(const Component& owner) {
  for (Routine& r : routines_) {
    if (r.slot == owner.slot_ && r.generation == owner.generation_) {
      // Marked rather than erased, since a step may call this while routine_phase is indexing the
      // list.
      r.done = true;
    }
  }
}

void World::routine_phase() {
  // Fixed up front, so routines started during this pass wait for the next one.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A step may start routines (push_back), so index afresh each time.
    if (routines_[i].done || routines_[i].due > time_ + kTimeEpsilon) {
      continue;
    }
    Component* owner = component_at(routines_[i].slot, routines_[i].generation);
    if (owner == nullptr || owner->removing()) {  // the component or its object is going
      routines_[i].done = true;
      continue;
    }
    const auto step = routines_[i].step;
    const std::optional<double> wait = (*step)();
    if (wait) {
      // Counted from the due time, not the current time, so lateness does not build up: due at
      // 1.0, run at 1.02, a wait of 0.5 gives 1.5.
      routines_[i].due += *wait;
    } else {
      routines_[i].done = true;
    }
  }
  std::erase_if(routines_, [](const Routine& r) { return r.done; });
}

}  // namespace host
