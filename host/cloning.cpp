/*
 * Copies an object tree together with its components and wires. World::clone checks the template,
 * has clone_node build the tree recursively, then rewires the copies and wakes the new components.
 * The wires wait until the end because the slot map is complete only once every node exists.
 */
#include "host/world.h"

#include <map>
#include <vector>

namespace host {

std::uint32_t World::clone_node(std::uint32_t source, std::uint32_t parent,
                                std::map<std::uint32_t, std::uint32_t>& slots,
                                std::vector<std::uint32_t>& created_nodes) {
  const std::uint32_t index = allocate_node();
  {
    const Node& src = nodes_[source];
    Node& dst = nodes_[index];
    dst.name = src.name;
    dst.tag = src.tag;
    dst.active = src.active;
    dst.local_position = src.local_position;
    dst.local_rotation = src.local_rotation;
    dst.local_scale = src.local_scale;
  }
  attach_child(parent, index);
  created_nodes.push_back(index);
  cloned_pairs_.emplace_back(source, index);
  // Copied because adding components and cloning children may change the world's storage while
  // these loops run.
  const std::vector<std::uint32_t> components = nodes_[source].components;
  for (const std::uint32_t slot : components) {
    const ComponentSlot& s = slots_[slot];
    // A skipped component gets no entry in the slot map, so wires to it keep their old target.
    if (!s.component || s.removing) {
      continue;
    }
    std::unique_ptr<Component> copy = s.component->clone();
    // Saved and restored, not simply cleared, because a clone can run inside an outer build.
    const bool was_building = building_;
    building_ = true;  // wake after the whole tree exists
    Component* c = add_component(handle(index), std::move(copy));
    building_ = was_building;
    if (c != nullptr) {
      slots[slot] = c->slot_;
    }
  }
  const std::vector<std::uint32_t> children = nodes_[source].children;
  for (const std::uint32_t child : children) {
    if (nodes_[child].alive && !nodes_[child].removing) {
      clone_node(child, index, slots, created_nodes);
    }
  }
  return index;
}

Object World::clone(Object tmpl, Object parent) {
  if (node(tmpl.index_, tmpl.generation_) == nullptr) {
    return {};
  }
  const Node* p = parent ? node(parent.index_, parent.generation_) : nullptr;
  std::map<std::uint32_t, std::uint32_t> slot_map;
  std::vector<std::uint32_t> created;
  const std::size_t built_before = built_slots_.size();
  const std::uint32_t root = clone_node(tmpl.index_, p != nullptr ? parent.index_ : kNone, slot_map, created);
  // Wires inside the cloned tree point at the cloned components; others keep their targets.
  for (const auto& [source, copy] : cloned_pairs_) {
    for (const bool press : {true, false}) {
      const std::vector<Wire>& from = press ? nodes_[source].press : nodes_[source].release;
      std::vector<Wire> wires = from;
      for (Wire& w : wires) {
        // If slot 4 was cloned into slot 9, a wire to 4 becomes a wire to 9 with slot 9's
        // generation.
        const auto it = slot_map.find(w.slot);
        if (it != slot_map.end()) {
          w.slot = it->second;
          w.generation = slots_[it->second].generation;
        }
      }
      (press ? nodes_[copy].press : nodes_[copy].release) = std::move(wires);
    }
  }
  cloned_pairs_.clear();
  // Only the tail belongs to this clone: with 3 slots before and 5 now, entries 3 and 4 are taken.
  // Inside an outer build they go back on the list instead of waking here.
  std::vector<std::uint32_t> fresh(built_slots_.begin() + static_cast<std::ptrdiff_t>(built_before),
                                   built_slots_.end());
  built_slots_.resize(built_before);
  if (!building_) {
    run_awake(fresh);
  } else {
    built_slots_.insert(built_slots_.end(), fresh.begin(), fresh.end());
  }
  return handle(root);
}

}  // namespace host
