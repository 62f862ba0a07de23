#pragma once

// The world's depth-first walk, shared by lookups, press routing and the draw list (host-internal).

#include <utility>
#include <vector>

#include "host/world.h"

namespace host {

template <class F>
void World::visit_hierarchy(F&& visit) const {
  // Depth first, parents before children, siblings in order: the draw order.
  // The scratch stack is reused so that a press resolves without allocating; a nested walk (a visitor
  // that looks something up) takes its own.
  std::vector<std::pair<std::uint32_t, int>> own;
  const bool nested = visit_stack_in_use_;
  std::vector<std::pair<std::uint32_t, int>>& stack = nested ? own : visit_stack_;
  visit_stack_in_use_ = true;
  stack.clear();
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
    stack.emplace_back(*it, 0);
  }
  while (!stack.empty()) {
    const auto [index, depth] = stack.back();
    stack.pop_back();
    visit(index, depth);
    const Node& n = nodes_[index];
    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) {
      stack.emplace_back(*it, depth + 1);
    }
  }
  visit_stack_in_use_ = nested;
}

}  // namespace host
