/*
 * Searches the world for objects by name or tag, counts them and lists them. The searches use the
 * shared depth-first walk, so results come in draw order.
 */
#include "host/world.h"

#include <algorithm>

#include "host/hierarchy_walk.h"

namespace host {

Object World::find_by_name(std::string_view name) const {
  Object found;
  visit_hierarchy([&](std::uint32_t index, int) {
    // The walk has no early exit, so the found test keeps the first match and skips the other
    // checks afterwards.
    if (!found && nodes_[index].name == name && lookup_candidate(index)) {
      found = handle(index);
    }
  });
  return found;
}

Object World::find_by_tag(std::string_view tag) const {
  Object found;
  visit_hierarchy([&](std::uint32_t index, int) {
    // An empty tag matches nothing, rather than every untagged object.
    if (!found && !tag.empty() && nodes_[index].tag == tag && lookup_candidate(index)) {
      found = handle(index);
    }
  });
  return found;
}

std::vector<Object> World::find_all_by_tag(std::string_view tag) const {
  std::vector<Object> found;
  visit_hierarchy([&](std::uint32_t index, int) {
    if (!tag.empty() && nodes_[index].tag == tag && lookup_candidate(index)) {
      found.push_back(handle(index));
    }
  });
  return found;
}

std::size_t World::live_object_count() const {
  // Scans the node storage instead of the hierarchy, leaving out templates and objects marked for
  // removal.
  return static_cast<std::size_t>(std::count_if(
      nodes_.begin(), nodes_.end(), [](const Node& n) { return n.alive && !n.removing && !n.is_template; }));
}

void World::for_each_object(const std::function<void(Object, int)>& visit) const {
  visit_hierarchy([&](std::uint32_t index, int depth) {
    if (usable(index)) {
      visit(handle(index), depth);
    }
  });
}

}  // namespace host
