/*
 * Keeps objects and components in arrays addressed by index and generation, and steps one frame
 * over them. A handle resolves only while its generation matches the entry's, so a freed index can
 * be reused without old handles reaching the newcomer. Adding a component appends its slot to
 * order_, which the component search, start and update walk. Destroying only raises a flag that
 * they skip; step() frees the marked entries through flush_removals() after its phases. Callbacks
 * may add objects or components and so move both arrays, hence no reference into them may be held
 * across one.
 */
#include "host/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace host {

namespace detail {
Component* resolve(World* world, std::uint32_t slot, std::uint32_t generation) {
  return world != nullptr ? world->component_at(slot, generation) : nullptr;
}
std::uint64_t run_of(const World* world) { return world != nullptr ? world->run() : 0; }
}  // namespace detail

World::World() : run_(open_run()) {}

// Components are destroyed here without on_remove(), which only flush_removals() calls in this
// code. The run is closed last, so it is still open while their destructors execute.
World::~World() {
  // Components may hold handles into the world; drop them before the nodes.
  for (auto& slot : slots_) {
    slot.component.reset();
  }
  close_run(run_);
}

// ---------------------------------------------------------------- nodes

World::Node* World::node(std::uint32_t index, std::uint32_t generation) const {
  // The index is checked first because handles may be empty or outdated. A node marked for removal
  // still resolves here until the flush; callers that must skip it test usable() or
  // active_in_hierarchy().
  if (index >= nodes_.size()) {
    return nullptr;
  }
  const Node& n = nodes_[index];
  if (!n.alive || n.generation != generation) {
    return nullptr;
  }
  return const_cast<Node*>(&n);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

Object World::handle(std::uint32_t index) const {
  if (index >= nodes_.size() || !nodes_[index].alive) {
    return {};
  }
  return {const_cast<World*>(this), index, nodes_[index].generation};  // NOLINT
}

Component* World::component_at(std::uint32_t slot, std::uint32_t generation) const {
  if (slot >= slots_.size()) {
    return nullptr;
  }
  const ComponentSlot& s = slots_[slot];
  if (s.generation != generation || !s.component) {
    return nullptr;
  }
  return s.component.get();
}

std::uint32_t World::allocate_node() {
  std::uint32_t index = 0;
  if (!free_nodes_.empty()) {
    index = free_nodes_.back();
    free_nodes_.pop_back();
    // Node{} would set the generation back to 1, so the raised value is carried over. Without it,
    // a handle from the entry's first use would match the new object.
    const std::uint32_t generation = nodes_[index].generation;
    nodes_[index] = Node{};
    nodes_[index].generation = generation;
  } else {
    index = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
  }
  nodes_[index].alive = true;
  return index;
}

// Only appends, so the child must be new or already detached, or it would be listed twice. The
// template flag is copied to this one node, not to descendants it already has.
void World::attach_child(std::uint32_t parent, std::uint32_t child) {
  nodes_[child].parent = parent;
  if (parent == kNone) {
    roots_.push_back(child);
  } else {
    nodes_[parent].children.push_back(child);
    if (nodes_[parent].is_template) {
      nodes_[child].is_template = true;
    }
  }
}

// Leaves the node in neither list: the caller must put it into roots_ or under a parent.
void World::detach(std::uint32_t index) {
  Node& n = nodes_[index];
  if (n.parent == kNone) {
    std::erase(roots_, index);
  } else {
    std::erase(nodes_[n.parent].children, index);
  }
  n.parent = kNone;
}

Object World::create(std::string name, Object parent) {
  const std::uint32_t index = allocate_node();
  nodes_[index].name = std::move(name);
  // Looked up after the allocation, which may move every node. A parent handle that no longer
  // resolves makes the new object a root.
  const Node* p = parent ? node(parent.index_, parent.generation_) : nullptr;
  attach_child(p != nullptr ? parent.index_ : kNone, index);
  return handle(index);
}

Object World::create_template(std::string name) {
  Object t = create(std::move(name));
  nodes_[t.index_].is_template = true;
  return t;
}

bool World::usable(std::uint32_t index) const {
  const Node& n = nodes_[index];
  return n.alive && !n.removing && !n.is_template;
}

// Walks up to the root, so one inactive or marked ancestor hides its whole subtree. It does not
// look at the template flag; usable() does.
bool World::active_in_hierarchy(std::uint32_t index) const {
  while (index != kNone) {
    const Node& n = nodes_[index];
    if (!n.active || n.removing) {
      return false;
    }
    index = n.parent;
  }
  return true;
}

bool World::lookup_candidate(std::uint32_t index) const {
  return usable(index) && active_in_hierarchy(index);
}

void World::keep_across_loads(Object object) {
  Node* n = node(object.index_, object.generation_);
  if (n == nullptr) {
    return;
  }
  // Only whole trees can outlive a scene: a kept child leaves its parent.
  if (n->parent != kNone) {
    // Read before detaching, since the walk needs the parent link. With a plain parent at x = 10
    // and a child at local x = 2, the new root gets x = 12 and does not jump.
    const Affine w = node_world_transform(object.index_);
    detach(object.index_);
    roots_.push_back(object.index_);
    n->local_position = w.t;
  }
  n->keep = true;
}

// ---------------------------------------------------------------- components

Component* World::add_component(Object object, std::unique_ptr<Component> component) {
  Node* n = node(object.index_, object.generation_);
  if (n == nullptr) {
    return nullptr;
  }
  std::uint32_t slot = 0;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  ComponentSlot& s = slots_[slot];
  s.removing = false;
  Component* c = component.get();
  c->world_ = this;
  c->slot_ = slot;
  // A reused slot keeps the generation that the flush raised, so handles to its former component
  // stay unresolved.
  c->generation_ = s.generation;
  c->object_index_ = object.index_;
  c->object_generation_ = object.generation_;
  c->started_ = false;
  c->awake_done_ = false;
  s.component = std::move(component);
  n->components.push_back(slot);
  order_.push_back(slot);
  s.roles = c->roles();
  if ((s.roles & detail::kColliderRole) != 0) {
    collider_slots_.emplace_back(slot, s.generation);
  }
  // The slot is already in order_, but the phases pass it over because usable() rejects templates.
  if (n->is_template) {
    return c;  // templates wake only as clones
  }
  if (building_) {
    built_slots_.push_back(slot);
  } else {
    // Set before the call, so run_awake() cannot wake it a second time. awake() may add components
    // and grow slots_, so neither s nor n may be used after it.
    c->awake_done_ = true;
    c->awake();
  }
  return c;
}

void World::run_awake(const std::vector<std::uint32_t>& slots) {
  for (const std::uint32_t slot : slots) {
    // Fetched by index on each turn, as the previous awake() may have moved slots_. Slots emptied
    // or already woken are skipped.
    Component* c = slots_[slot].component.get();
    if (c != nullptr && !c->awake_done_) {
      c->awake_done_ = true;
      c->awake();
    }
  }
}

Object Component::object() const {
  if (world_ == nullptr) {
    return {};
  }
  const World::Node* n = world_->node(object_index_, object_generation_);
  return n != nullptr ? Object(world_, object_index_, object_generation_) : Object{};
}

bool Component::removing() const {
  return world_ == nullptr || world_->slots_[slot_].removing || world_->nodes_[object_index_].removing;
}

void Component::start_routine(std::function<std::optional<double>()> step) {
  if (world_ != nullptr) {
    world_->start_routine(*this, std::move(step));
  }
}

void Component::stop_routines() {
  if (world_ != nullptr) {
    world_->stop_routines(*this);
  }
}

void Object::abort_on_empty_add() {
  std::fputs("host: a component was added to an empty object handle\n", stderr);
  std::abort();
}

// Walks in creation order, so with several matches the oldest usable, active one wins.
Component* World::find_component_if(const std::function<bool(Component*)>& match) const {
  for (const std::uint32_t slot : order_) {
    const ComponentSlot& s = slots_[slot];
    if (!s.component || s.removing) {
      continue;
    }
    Component* c = s.component.get();
    if (!lookup_candidate(c->object_index_)) {
      continue;
    }
    if (match(c)) {
      return c;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- removal

void World::mark_removing(std::uint32_t index) {
  Node& n = nodes_[index];
  if (n.removing) {
    return;
  }
  n.removing = true;
  removals_pending_ = true;
  for (const std::uint32_t child : n.children) {
    mark_removing(child);
  }
}

void World::destroy(Object object) {
  if (node(object.index_, object.generation_) != nullptr) {
    mark_removing(object.index_);
  }
}

void World::destroy(Component* component) {
  if (component == nullptr || component->world_ != this) {
    return;
  }
  // The component stays allocated until the flush, so one that destroys itself can finish its
  // running method.
  slots_[component->slot_].removing = true;
  removals_pending_ = true;
}

void World::flush_removals() {
  if (!removals_pending_) {
    return;
  }
  removals_pending_ = false;
  std::vector<std::uint32_t> dead_slots;
  for (const std::uint32_t slot : order_) {
    const ComponentSlot& s = slots_[slot];
    if (s.removing || nodes_[s.component->object_index_].removing) {
      dead_slots.push_back(slot);
    }
  }
  // A separate pass before anything is freed: each on_remove() can still reach the other
  // components that are going in this flush.
  for (const std::uint32_t slot : dead_slots) {
    slots_[slot].component->on_remove();
  }
  for (const std::uint32_t slot : dead_slots) {
    ComponentSlot& s = slots_[slot];
    Node& owner = nodes_[s.component->object_index_];
    std::erase(owner.components, slot);
    std::unique_ptr<Component> dying = std::move(s.component);
    // Raised before the destructor runs, so handles to the dying component already resolve to null
    // inside it.
    s.generation++;
    s.removing = false;
    free_slots_.push_back(slot);
    dying.reset();
  }
  if (!dead_slots.empty()) {
    std::erase_if(order_, [this](std::uint32_t slot) { return !slots_[slot].component; });
    std::erase_if(routines_,
                  [this](const Routine& r) { return component_at(r.slot, r.generation) == nullptr; });
  }
  for (std::uint32_t index = 0; index < nodes_.size(); ++index) {
    Node& n = nodes_[index];
    if (!n.alive || !n.removing) {
      continue;
    }
    // Only the top of a removed subtree has to be unlinked from a surviving parent; deeper nodes
    // vanish along with their parent's child list.
    if (n.parent != kNone && !nodes_[n.parent].removing) {
      std::erase(nodes_[n.parent].children, index);
    } else if (n.parent == kNone) {
      std::erase(roots_, index);
    }
  }
  // A second loop, because the one above reads the parent's removing flag, which the reset clears.
  // A node at generation 3 comes back as 4, so handles holding 3 fail.
  for (std::uint32_t index = 0; index < nodes_.size(); ++index) {
    Node& n = nodes_[index];
    if (!n.alive || !n.removing) {
      continue;
    }
    const std::uint32_t generation = n.generation + 1;
    n = Node{};
    n.generation = generation;
    free_nodes_.push_back(index);
  }
}

Affine World::node_world_transform(std::uint32_t index) const {
  const Node& n = nodes_[index];
  const Affine local = Affine::trs(n.local_position, n.local_rotation, n.local_scale);
  if (n.parent == kNone) {
    return local;
  }
  return node_world_transform(n.parent) * local;
}

// ---------------------------------------------------------------- frame

void World::start_phase() {
  // The count is fixed up front: if order_ holds 5 slots and a start() adds a sixth, that one
  // waits for the next step, and update_phase() skips it because it has not started.
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = order_[i];
    Component* c = slots_[slot].component.get();
    // An inactive object's components stay unstarted and get start() in the first step that finds
    // them active.
    if (c == nullptr || c->started_ || slots_[slot].removing || !usable(c->object_index_) ||
        !active_in_hierarchy(c->object_index_)) {
      continue;
    }
    c->started_ = true;
    c->start();
  }
}

void World::update_phase() {
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = order_[i];
    Component* c = slots_[slot].component.get();
    if (c == nullptr || !c->started_ || slots_[slot].removing || !usable(c->object_index_) ||
        !active_in_hierarchy(c->object_index_)) {
      continue;
    }
    // A component destroyed by an earlier update() in this loop is already flagged and gets no
    // further call.
    c->update();
  }
}

void World::step(double dt) {
  // Clock and frame number move first, so every phase sees the new time. Start precedes update, so
  // a component can get both in one step.
  ++frame_;
  delta_time_ = dt;
  time_ += dt;
  start_phase();
  trigger_phase();
  update_phase();
  routine_phase();
  // Cleared after the phases, so a press made between frames is seen throughout exactly one step.
  space_down_ = false;
  flush_removals();
  // Loading comes after the flush, when no phase is walking order_. While the gate refuses, the
  // request stays and is asked again next step.
  if (pending_load_ && (!scene_gate_ || scene_gate_(*pending_load_))) {
    // Copied because reset() destroys the string. Resetting before the load means a request made
    // during it is not wiped here.
    const std::string name = *pending_load_;
    pending_load_.reset();
    perform_scene_load(name);
  }
  audio_.release_ended();
}

}  // namespace host
