/*
 * Runs a world of objects and components: it stores them in reusable slots, steps them frame by
 * frame, routes presses, swaps scenes and lists what to draw. Nodes and components are addressed
 * by index plus generation, so a handle to something freed stops resolving. Removal has two
 * stages: destroy only marks, and flush_removals frees at the end of a step or during a scene
 * load. A step runs starts, triggers, updates and routines before that flush, and takes up a
 * pending scene load last.
 */
#include "host/world.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "host/collider.h"
#include "host/ui.h"

namespace host {

namespace {
std::atomic<std::uint64_t> g_run_counter{0};
std::atomic<std::uint64_t> g_current_run{0};
// Lets a routine run in the step whose summed time falls just short of its due time through
// rounding, as when ten steps of 0.1 add up to 0.9999999999999999.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

std::uint64_t current_run() { return g_current_run.load(std::memory_order_relaxed); }

namespace detail {
Component* resolve(World* world, std::uint32_t slot, std::uint32_t generation) {
  return world != nullptr ? world->component_at(slot, generation) : nullptr;
}
// 0 stands for no run; the ids given out by the constructor start at 1.
std::uint64_t run_of(const World* world) { return world != nullptr ? world->run() : 0; }
}  // namespace detail

World::World() {
  run_ = ++g_run_counter;
  g_current_run = run_;
}

World::~World() {
  // Components may hold handles into the world; drop them before the nodes.
  for (auto& slot : slots_) {
    slot.component.reset();
  }
  // A world created later has already put its own id here, and that must survive this destructor.
  if (g_current_run == run_) {
    g_current_run = 0;
  }
}

// ---------------------------------------------------------------- nodes

World::Node* World::node(std::uint32_t index, std::uint32_t generation) const {
  if (index >= nodes_.size()) {
    return nullptr;
  }
  const Node& n = nodes_[index];
  // Indexes are reused, so the generation tells a former object from the present one. A node
  // marked removing still resolves until flush_removals frees it.
  if (!n.alive || n.generation != generation) {
    return nullptr;
  }
  // The pointer holds only until nodes_ grows, so take what is needed from it before running a
  // callback or creating a node.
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
  // A component marked removing still resolves here; callers that must skip it test the slot's
  // flag themselves.
  if (s.generation != generation || !s.component) {
    return nullptr;
  }
  return s.component.get();
}

// Takes the most recently freed index first and grows nodes_ otherwise. Growing can move every
// node, so references taken before this call must not be used after it.
std::uint32_t World::allocate_node() {
  std::uint32_t index = 0;
  if (!free_nodes_.empty()) {
    index = free_nodes_.back();
    free_nodes_.pop_back();
    // Carried over the reset, because flush_removals raised it when it freed the node; starting
    // again from the default could make old handles match the new object.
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

// Links both ways and puts the child last among its siblings, so it is drawn after them. It does
// not unlink the child first, so the child must not be in another list.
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

// Leaves the node in no list at all, not even roots_; the caller has to put it back into one, or
// no walk reaches it.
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
  // A parent handle that no longer resolves counts as empty, and the new object becomes a root.
  const Node* p = parent ? node(parent.index_, parent.generation_) : nullptr;
  attach_child(p != nullptr ? parent.index_ : kNone, index);
  return handle(index);
}

Object World::create_template(std::string name) {
  Object t = create(std::move(name));
  // Set before anything is added to the template, because attach_child and add_component read the
  // flag at the moment they run.
  nodes_[t.index_].is_template = true;
  return t;
}

bool World::usable(std::uint32_t index) const {
  const Node& n = nodes_[index];
  return n.alive && !n.removing && !n.is_template;
}

// One inactive or removing ancestor switches off the whole branch below it, whatever the flags of
// the nodes in between.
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
    // Read before detach cuts the parent link, since the transform is built by walking up the
    // parents. A child at local x 2 under an unrotated, unscaled parent at x 5 becomes a root at x
    // 7.
    const Affine w = node_world_transform(object.index_);
    detach(object.index_);
    roots_.push_back(object.index_);
    n->local_position = w.t;
  }
  // perform_scene_load tests this flag on roots only, so descendants survive with this node
  // without being flagged themselves.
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
  // Stays valid after the move below and when slots_ grows: both move the owning pointer, not the
  // component.
  Component* c = component.get();
  c->world_ = this;
  c->slot_ = slot;
  c->generation_ = s.generation;
  c->object_index_ = object.index_;
  c->object_generation_ = object.generation_;
  // Cleared so that a copy waits for its own awake() and start(), even if clone() carried the
  // source's flags over.
  c->started_ = false;
  c->awake_done_ = false;
  s.component = std::move(component);
  n->components.push_back(slot);
  // order_ fixes the sequence in which components start, update and are searched: the order of
  // adding across the whole world, not the tree order.
  order_.push_back(slot);
  if (dynamic_cast<BoxCollider2D*>(c) != nullptr || dynamic_cast<CircleCollider2D*>(c) != nullptr) {
    // The generation lets trigger_phase drop this entry once the component is freed, even if
    // another one has taken the slot by then.
    collider_slots_.emplace_back(slot, s.generation);
  }
  if (n->is_template) {
    return c;  // templates wake only as clones
  }
  if (building_) {
    built_slots_.push_back(slot);
  } else {
    // Raised first, so nothing that awake() sets off can wake this component twice. awake() may
    // add nodes and slots, so n and s are not touched after it.
    c->awake_done_ = true;
    c->awake();
  }
  return c;
}

void World::run_awake(const std::vector<std::uint32_t>& slots) {
  // The callers pass a list of their own rather than built_slots_, which a clone made inside
  // awake() changes. Each component is looked up only when its turn comes, as an earlier awake()
  // can grow slots_.
  for (const std::uint32_t slot : slots) {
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
  // mark_removing flags a whole subtree, so a component whose distant ancestor was destroyed also
  // answers true.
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

Component* World::find_component_if(const std::function<bool(Component*)>& match) const {
  // Gives the match that was added first, which need not be the first in draw order.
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

// ---------------------------------------------------------------- cloning

std::uint32_t World::clone_node(std::uint32_t source, std::uint32_t parent,
                                std::map<std::uint32_t, std::uint32_t>& slots,
                                std::vector<std::uint32_t>& created_nodes) {
  const std::uint32_t index = allocate_node();
  {
    // These references are taken after allocate_node and kept inside this block, because the
    // allocations made further down the recursion can move nodes_.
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
  // Wires are copied later, in clone: a wire may point at a component further down the tree that
  // has no copy yet.
  cloned_pairs_.emplace_back(source, index);
  const std::vector<std::uint32_t> components = nodes_[source].components;
  for (const std::uint32_t slot : components) {
    const ComponentSlot& s = slots_[slot];
    if (!s.component || s.removing) {
      continue;
    }
    // s is not used beyond this line, since add_component can grow slots_ and move it; the map
    // entry below goes by slot number.
    std::unique_ptr<Component> copy = s.component->clone();
    const bool was_building = building_;
    building_ = true;  // wake after the whole tree exists
    Component* c = add_component(handle(index), std::move(copy));
    building_ = was_building;
    if (c != nullptr) {
      slots[slot] = c->slot_;
    }
  }
  // By value, since each recursive call can grow nodes_ and move the list being walked.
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
  // A builder may clone while it fills built_slots_ itself, so this count marks where the clone's
  // entries begin: with 3 before and 2 components cloned, entries 3 and 4 are the fresh ones.
  const std::size_t built_before = built_slots_.size();
  const std::uint32_t root = clone_node(tmpl.index_, p != nullptr ? parent.index_ : kNone, slot_map, created);
  // Wires inside the cloned tree point at the cloned components; others keep their targets.
  for (const auto& [source, copy] : cloned_pairs_) {
    for (const bool press : {true, false}) {
      const std::vector<Wire>& from = press ? nodes_[source].press : nodes_[source].release;
      std::vector<Wire> wires = from;
      for (Wire& w : wires) {
        const auto it = slot_map.find(w.slot);
        if (it != slot_map.end()) {
          w.slot = it->second;
          // Slot and generation must change together, because component_at rejects a wire whose
          // generation differs from its slot's.
          w.generation = slots_[it->second].generation;
        }
      }
      (press ? nodes_[copy].press : nodes_[copy].release) = std::move(wires);
    }
  }
  // Emptied before anything wakes, as an awake() that clones would otherwise go through these
  // pairs again with its own slot_map.
  cloned_pairs_.clear();
  std::vector<std::uint32_t> fresh(built_slots_.begin() + static_cast<std::ptrdiff_t>(built_before),
                                   built_slots_.end());
  built_slots_.resize(built_before);
  // Outside a builder the copies wake here, before the handle is returned. Inside one they go back
  // on the list and wake with the rest of the scene.
  if (!building_) {
    run_awake(fresh);
  } else {
    built_slots_.insert(built_slots_.end(), fresh.begin(), fresh.end());
  }
  return handle(root);
}

// ---------------------------------------------------------------- removal

void World::mark_removing(std::uint32_t index) {
  Node& n = nodes_[index];
  // Spares a second walk over the subtree when an object is destroyed twice.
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
    // Marking is all that can be done here: a component may destroy its own object from inside
    // update(), and its code is still running.
    mark_removing(object.index_);
  }
}

void World::destroy(Component* component) {
  if (component == nullptr || component->world_ != this) {
    // slot_ counts in the slots of the component's own world, so one from another world would mark
    // a stranger.
    return;
  }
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
  // Every on_remove call comes before the first component is freed, so those that go together can
  // still reach each other.
  for (const std::uint32_t slot : dead_slots) {
    slots_[slot].component->on_remove();
  }
  for (const std::uint32_t slot : dead_slots) {
    ComponentSlot& s = slots_[slot];
    Node& owner = nodes_[s.component->object_index_];
    std::erase(owner.components, slot);
    // Moved out so that the destructor runs last, when the slot is already empty and its
    // generation raised. A handle taken at generation 4 finds 5 and resolves to nothing, even
    // during that destructor.
    std::unique_ptr<Component> dying = std::move(s.component);
    s.generation++;
    s.removing = false;
    free_slots_.push_back(slot);
    dying.reset();
  }
  if (!dead_slots.empty()) {
    std::erase_if(order_, [this](std::uint32_t slot) { return !slots_[slot].component; });
    // Routines end with their component: once its slot has been emptied, the generation they
    // stored no longer matches.
    std::erase_if(routines_,
                  [this](const Routine& r) { return component_at(r.slot, r.generation) == nullptr; });
  }
  for (std::uint32_t index = 0; index < nodes_.size(); ++index) {
    Node& n = nodes_[index];
    if (!n.alive || !n.removing) {
      continue;
    }
    // Only the top of a removed tree is unlinked. The list that holds a deeper node vanishes with
    // its parent.
    if (n.parent != kNone && !nodes_[n.parent].removing) {
      std::erase(nodes_[n.parent].children, index);
    } else if (n.parent == kNone) {
      std::erase(roots_, index);
    }
  }
  // A separate pass, because the one above reads the removing flag of each parent; a parent reset
  // too early would look like one that stays.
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

// ---------------------------------------------------------------- lookups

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
  // Pushed in reverse because the stack gives back the last entry first: for roots A, B, C the
  // pushes go C, B, A and A is visited first.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
    stack.emplace_back(*it, 0);
  }
  while (!stack.empty()) {
    const auto [index, depth] = stack.back();
    stack.pop_back();
    visit(index, depth);
    // Fetched after the visit, since a visitor that creates objects can move nodes_.
    const Node& n = nodes_[index];
    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) {
      stack.emplace_back(*it, depth + 1);
    }
  }
  // Puts back the value found on entry, so the end of a nested walk does not release the shared
  // stack while the outer walk still uses it.
  visit_stack_in_use_ = nested;
}

Object World::find_by_name(std::string_view name) const {
  Object found;
  visit_hierarchy([&](std::uint32_t index, int) {
    // The walk cannot stop early, so testing found keeps the first match in draw order.
    if (!found && nodes_[index].name == name && lookup_candidate(index)) {
      found = handle(index);
    }
  });
  return found;
}

Object World::find_by_tag(std::string_view tag) const {
  Object found;
  visit_hierarchy([&](std::uint32_t index, int) {
    // An empty tag finds nothing, rather than the first object whose tag is empty.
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
  return static_cast<std::size_t>(std::count_if(
      nodes_.begin(), nodes_.end(), [](const Node& n) { return n.alive && !n.removing && !n.is_template; }));
}

void World::for_each_object(const std::function<void(Object, int)>& visit) const {
  visit_hierarchy([&](std::uint32_t index, int depth) {
    // Inactive objects are included, as in live_object_count; the finds by name and tag leave them
    // out.
    if (usable(index)) {
      visit(handle(index), depth);
    }
  });
}

// ---------------------------------------------------------------- scenes

void World::register_scene(std::string name, SceneBuilder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

bool World::has_scene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

void World::load_scene(std::string name) {
  if (!has_scene(name)) {
    log("host: no scene named " + name);
    return;
  }
  pending_load_ = std::move(name);
}

bool World::load_scene_now(std::string_view name) {
  if (!has_scene(name)) {
    log("host: no scene named " + std::string(name));
    return false;
  }
  perform_scene_load(std::string(name));
  return true;
}

void World::build(const SceneBuilder& builder, std::string name) {
  register_scene(name, builder);
  // The builder stays registered, so the same scene can be loaded again by name later.
  perform_scene_load(name);
}

void World::perform_scene_load(const std::string& name) {
  const auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    return;
  }
  const SceneBuilder builder = it->second;  // a builder may register scenes
  // Marking roots is enough, as the mark spreads downwards. Templates from create_template are
  // roots too and go with the scene unless kept.
  for (std::uint32_t index = 0; index < nodes_.size(); ++index) {
    Node& n = nodes_[index];
    if (n.alive && n.parent == kNone && !n.keep) {
      mark_removing(index);
    }
  }
  flush_removals();
  // Presses still held are forgotten without a release call. With contacts_ empty, two kept
  // objects that still touch get on_trigger_enter again in the next step.
  pointers_.clear();
  contacts_.clear();
  scene_name_ = name;
  building_ = true;
  built_slots_.clear();
  builder(*this);
  building_ = false;
  std::vector<std::uint32_t> fresh;
  // Swapped out before waking, so a clone made inside awake() starts from an empty list.
  fresh.swap(built_slots_);
  run_awake(fresh);
  const SceneLoaded loaded{name};
  // Handlers may add or remove handlers while we go.
  const std::size_t count = listeners_.size();
  // A handler added during the loop lies beyond count and first hears of the next load.
  for (std::size_t i = 0; i < count; ++i) {
    if (!listeners_[i].removed) {
      // Copied, because a handler that adds another can grow listeners_ and move the function
      // being run.
      const auto handler = listeners_[i].handler;
      handler(loaded);
    }
  }
  std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

World::ListenerId World::add_scene_loaded(std::function<void(const SceneLoaded&)> handler) {
  const ListenerId id = next_listener_++;
  listeners_.push_back({id, std::move(handler), false});
  return id;
}

void World::remove_scene_loaded(ListenerId id) {
  for (Listener& l : listeners_) {
    if (l.id == id) {
      // Takes effect at once: a handler removed by an earlier one in the same notification is not
      // called.
      l.removed = true;
    }
  }
}

// ---------------------------------------------------------------- messages and wiring

void World::send_message(Object object, std::string_view name) {
  const Node* n = node(object.index_, object.generation_);
  if (n == nullptr) {
    return;
  }
  // By value, since on_message may add components or create objects and so move the list. A
  // component added meanwhile does not get this message.
  const std::vector<std::uint32_t> components = n->components;
  for (const std::uint32_t slot : components) {
    Component* c = slots_[slot].component.get();
    if (c != nullptr && !slots_[slot].removing) {
      c->on_message(name);
    }
  }
}

bool World::has_press_wiring(Object object) const {
  const Node* n = node(object.index_, object.generation_);
  // A release wire alone is enough to take a press, because release only calls the object that the
  // press was given to.
  return n != nullptr && (!n->press.empty() || !n->release.empty());
}

// By value on purpose: a handler may create objects, which moves the node that holds the wires.
void World::call_wires(std::vector<Wire> wires) {  // NOLINT(performance-unnecessary-value-param)
  for (const Wire& w : wires) {
    if (Component* c = component_at(w.slot, w.generation)) {
      w.call(*c);
    }
  }
}

// ---------------------------------------------------------------- input

Affine World::node_world_transform(std::uint32_t index) const {
  const Node& n = nodes_[index];
  const Affine local = Affine::trs(n.local_position, n.local_rotation, n.local_scale);
  if (n.parent == kNone) {
    return local;
  }
  // The local transform applies first, then the parent's. Without rotation or scale, a point at x
  // 1 in a node at x 2 under a parent at x 5 lands at 8.
  return node_world_transform(n.parent) * local;
}

Object World::hit_test_world(Vec2 world_point) {
  std::vector<std::uint32_t>& order = hit_order_;
  order.clear();
  visit_hierarchy([&](std::uint32_t index, int) { order.push_back(index); });
  const Vec2 screen = camera_.world_to_screen(world_point);
  // Backwards through the draw order, so what is drawn on top is asked first.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const std::uint32_t index = *it;
    if (!lookup_candidate(index)) {
      continue;
    }
    const Object obj = handle(index);
    const Image* image = get_component<Image>(obj);
    const Text* text = get_component<Text>(obj);
    const bool image_target = image != nullptr && image->raycast_target;
    const bool text_target = text != nullptr && text->raycast_target;
    if (!image_target && !text_target) {
      continue;
    }
    const LayoutRect* rect = get_component<LayoutRect>(obj);
    if (rect == nullptr) {
      continue;
    }
    const std::optional<Vec2> local = rect->screen_to_local(screen, &camera_);
    if (!local || !rect->contains_local(*local)) {
      continue;
    }
    bool accepted = true;
    for (const std::uint32_t slot : nodes_[index].components) {
      if (slots_[slot].removing) {
        continue;
      }
      // Each hook on the object has to agree. The first refusal drops the object, and the search
      // goes on with what is drawn beneath it.
      if (auto* hook = dynamic_cast<HitTestHook*>(slots_[slot].component.get())) {
        if (!hook->hit_test(screen, &camera_)) {
          accepted = false;
          break;
        }
      }
    }
    if (accepted) {
      return obj;
    }
  }
  return {};
}

Object World::press_world(Vec2 world_point, int pointer) {
  // A pointer that is still down lifts before it presses again, as a touch system would: otherwise
  // what it held would never hear its release.
  if (pointers_.contains(pointer)) {
    release(pointer);
  }
  Object hit = hit_test_world(world_point);
  // The press goes to the nearest object, itself or an ancestor, that has a handler wired.
  Object target;
  for (Object o = hit; o; o = o.parent()) {
    if (has_press_wiring(o)) {
      target = o;
      break;
    }
  }
  // Stored even when empty, so the pointer counts as down; its release then finds no node and
  // calls nothing.
  pointers_[pointer] = target;
  if (target) {
    // has_press_wiring has just resolved this handle, so node() does not return null here.
    call_wires(node(target.index_, target.generation_)->press);
  }
  return target;
}

Object World::press_screen(Vec2 screen_point, int pointer) {
  return press_world(camera_.screen_to_world(screen_point), pointer);
}

void World::release(int pointer) {
  const auto it = pointers_.find(pointer);
  if (it == pointers_.end()) {
    return;
  }
  const Object target = it->second;
  // Erased before the wires run, so a handler that presses with the same pointer finds it up and
  // its new entry is not lost.
  pointers_.erase(it);
  if (const Node* n = node(target.index_, target.generation_)) {
    // Goes to the object that took the press, wherever the pointer is now.
    call_wires(n->release);
  }
}

Object World::pressed_object(int pointer) const {
  const auto it = pointers_.find(pointer);
  return it == pointers_.end() ? Object{} : it->second;
}

// ---------------------------------------------------------------- routines

void World::start_routine(Component& owner, std::function<std::optional<double>()> step) {
  // Shared so that routine_phase can hold on to the function while it runs, even if the step
  // starts another routine and routines_ moves.
  auto shared = std::make_shared<std::function<std::optional<double>()>>(std::move(step));
  // The first step runs inside this call. Its result is the wait before the next one, so at time
  // 2.0 a wait of 0.5 makes it due at 2.5; nullopt ends the routine here.
  const std::optional<double> wait = (*shared)();
  if (!wait) {
    return;
  }
  routines_.push_back({owner.slot_, owner.generation_, std::move(shared), time_ + *wait, false});
}

void World::stop_routines(const Component& owner) {
  for (Routine& r : routines_) {
    if (r.slot == owner.slot_ && r.generation == owner.generation_) {
      // Only marked, since a step may stop its own routines while routine_phase walks the list.
      r.done = true;
    }
  }
}

void World::routine_phase() {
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
      // Counted from the due time, not from time_, so lateness does not add up: due at 1.0 with a
      // wait of 0.5 gives 1.5 even if the step came at 1.02. A routine runs at most once per
      // phase, however far behind it is.
      routines_[i].due += *wait;
    } else {
      routines_[i].done = true;
    }
  }
  std::erase_if(routines_, [](const Routine& r) { return r.done; });
}

// ---------------------------------------------------------------- frame

void World::start_phase() {
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = order_[i];
    Component* c = slots_[slot].component.get();
    // A component on an inactive object stays unstarted and is tried again each step until the
    // object is active.
    if (c == nullptr || c->started_ || slots_[slot].removing || !usable(c->object_index_) ||
        !active_in_hierarchy(c->object_index_)) {
      continue;
    }
    c->started_ = true;
    c->start();
  }
}

namespace {
// World-space bounds of one collider. A radius of 0 marks a box, and centre is filled in for
// circles only.
struct ColliderShape {
  float min_x, max_x, min_y, max_y;
  Vec2 centre;
  float radius;  // > 0 for circles
  std::uint32_t node;
  std::uint32_t generation;
};

bool overlaps(const ColliderShape& a, const ColliderShape& b) {
  // Only a real gap separates two shapes; edges that just touch count as overlapping.
  if (a.max_x < b.min_x || b.max_x < a.min_x || a.max_y < b.min_y || b.max_y < a.min_y) {
    return false;
  }
  if (a.radius > 0 && b.radius > 0) {
    const float dx = a.centre.x - b.centre.x;
    const float dy = a.centre.y - b.centre.y;
    const float r = a.radius + b.radius;
    return dx * dx + dy * dy <= r * r;
  }
  const ColliderShape* circle = a.radius > 0 ? &a : (b.radius > 0 ? &b : nullptr);
  if (circle == nullptr) {
    // For two boxes the bounds test was the whole test, since a rotated box is known here only by
    // its upright footprint.
    return true;
  }
  const ColliderShape& box = circle == &a ? b : a;
  // The point of the box nearest to the circle's centre. A centre at (5, 3) and a box from 0 to 4
  // on both axes give (4, 3), so a radius of 1 just touches.
  const float cx = std::clamp(circle->centre.x, box.min_x, box.max_x);
  const float cy = std::clamp(circle->centre.y, box.min_y, box.max_y);
  const float dx = circle->centre.x - cx;
  const float dy = circle->centre.y - cy;
  return dx * dx + dy * dy <= circle->radius * circle->radius;
}

// A pair of objects, each with its generation, so an index reused by a new object is a new pair.
std::pair<std::uint64_t, std::uint64_t> pair_key(const ColliderShape& a, const ColliderShape& b) {
  const std::uint64_t ka = (static_cast<std::uint64_t>(a.node) << 32U) | a.generation;
  const std::uint64_t kb = (static_cast<std::uint64_t>(b.node) << 32U) | b.generation;
  // Smaller key first, so a pair has one key whichever of its shapes the sort puts in front.
  return ka < kb ? std::pair{ka, kb} : std::pair{kb, ka};
}
}  // namespace

// Reports only pairs that overlap now and were not in contacts_ after the last call. A lasting
// contact therefore gives one on_trigger_enter, and parting and meeting again gives another.
void World::trigger_phase() {
  std::vector<ColliderShape> shapes;
  std::erase_if(collider_slots_, [this](const std::pair<std::uint32_t, std::uint32_t>& c) {
    return component_at(c.first, c.second) == nullptr;
  });
  for (const auto& [slot, generation] : collider_slots_) {
    const ComponentSlot& s = slots_[slot];
    if (!s.component || s.removing) {
      continue;
    }
    const auto* box = dynamic_cast<const BoxCollider2D*>(s.component.get());
    const auto* circle = box == nullptr ? dynamic_cast<const CircleCollider2D*>(s.component.get()) : nullptr;
    if (box == nullptr && circle == nullptr) {
      continue;
    }
    const std::uint32_t index = s.component->object_index_;
    if (!lookup_candidate(index)) {
      continue;
    }
    const Affine w = node_world_transform(index);
    ColliderShape shape{};
    shape.node = index;
    shape.generation = nodes_[index].generation;
    if (box != nullptr) {
      // The box's world footprint: bounds of its four transformed corners.
      const Vec2 h{box->size.x / 2, box->size.y / 2};
      // Starts inside out, so the first corner replaces all four bounds. A 2 by 2 box turned by 45
      // degrees ends up about 2.83 wide.
      shape.min_x = shape.min_y = 1e30F;
      shape.max_x = shape.max_y = -1e30F;
      for (const Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{-h.x, h.y}, Vec2{h.x, h.y}}) {
        const Vec3 p = w.apply({box->offset.x + corner.x, box->offset.y + corner.y, 0});
        shape.min_x = std::min(shape.min_x, p.x);
        shape.max_x = std::max(shape.max_x, p.x);
        shape.min_y = std::min(shape.min_y, p.y);
        shape.max_y = std::max(shape.max_y, p.y);
      }
      shape.radius = 0;
    } else {
      const Vec3 c = w.apply({circle->offset.x, circle->offset.y, 0});
      const float sx = std::sqrt(w.ax.x * w.ax.x + w.ax.y * w.ax.y);
      const float sy = std::sqrt(w.ay.x * w.ay.x + w.ay.y * w.ay.y);
      // The larger axis scale counts, so radius 1 scaled by 2 and 3 becomes 3. The lower limit
      // keeps a circle of radius 0 from being taken for a box.
      const float r = std::max(circle->radius * std::max(sx, sy), 1e-6F);
      shape.centre = {c.x, c.y};
      shape.radius = r;
      shape.min_x = c.x - r;
      shape.max_x = c.x + r;
      shape.min_y = c.y - r;
      shape.max_y = c.y + r;
    }
    shapes.push_back(shape);
  }
  // Sweep along x so that a thousand effects cost n log n, not n squared.
  std::sort(shapes.begin(), shapes.end(), [](const auto& a, const auto& b) { return a.min_x < b.min_x; });
  std::set<std::pair<std::uint64_t, std::uint64_t>> now;
  std::vector<std::pair<ColliderShape, ColliderShape>> began;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    // Sorted by min_x, so once one shape starts beyond this one's right edge, all later ones do
    // too.
    for (std::size_t j = i + 1; j < shapes.size() && shapes[j].min_x <= shapes[i].max_x; ++j) {
      if (shapes[i].node == shapes[j].node || !overlaps(shapes[i], shapes[j])) {
        continue;
      }
      const auto key = pair_key(shapes[i], shapes[j]);
      // Objects with several colliders can overlap in more than one place but count as a single
      // pair.
      if (!now.insert(key).second) {
        continue;
      }
      if (!contacts_.contains(key)) {
        began.emplace_back(shapes[i], shapes[j]);
      }
    }
  }
  contacts_ = std::move(now);
  for (const auto& [a, b] : began) {
    const Object oa = handle(a.node);
    const Object ob = handle(b.node);
    for (const auto& [self, other] : {std::pair{oa, ob}, std::pair{ob, oa}}) {
      const Node* n = node(self.index_, self.generation_);
      // An earlier handler may have destroyed this object, so the flag is read again before each
      // side is told.
      if (n == nullptr || n->removing) {
        continue;
      }
      const std::vector<std::uint32_t> components = n->components;
      for (const std::uint32_t slot : components) {
        Component* c = slots_[slot].component.get();
        if (c != nullptr && !slots_[slot].removing) {
          c->on_trigger_enter(other);
        }
      }
    }
  }
}

void World::update_phase() {
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = order_[i];
    Component* c = slots_[slot].component.get();
    // Components added after start_phase have not started yet and wait for the next step, which
    // keeps start() ahead of the first update().
    if (c == nullptr || !c->started_ || slots_[slot].removing || !usable(c->object_index_) ||
        !active_in_hierarchy(c->object_index_)) {
      continue;
    }
    c->update();
  }
}

void World::step(double dt) {
  ++frame_;
  delta_time_ = dt;
  time_ += dt;
  start_phase();
  trigger_phase();
  update_phase();
  routine_phase();
  // Cleared after the phases, so a value set before the step is seen by all of them and lasts for
  // that step only.
  space_down_ = false;
  flush_removals();
  // A gate that refuses leaves the name in place and is asked again at the end of the next step.
  if (pending_load_ && (!scene_gate_ || scene_gate_(*pending_load_))) {
    const std::string name = *pending_load_;
    // Cleared before the load, so a load_scene call made by the new scene's own code is kept for
    // the next step instead of being wiped.
    pending_load_.reset();
    perform_scene_load(name);
  }
}

// ---------------------------------------------------------------- drawing

void World::draw_list(DrawList& out) const {
  out.clear();
  visit_hierarchy([&](std::uint32_t index, int) {
    if (!lookup_candidate(index)) {
      return;
    }
    const Object obj = handle(index);
    const Image* image = get_component<Image>(obj);
    const Text* text = get_component<Text>(obj);
    if (image == nullptr && text == nullptr) {
      return;
    }
    const LayoutRect* rect = get_component<LayoutRect>(obj);
    DrawItem item;
    item.object = obj;
    item.transform = node_world_transform(index);
    if (rect != nullptr) {
      item.size = rect->size;
      item.pivot = rect->pivot;
    } else if (image != nullptr && image->picture) {
      item.size = {image->picture->rect.width, image->picture->rect.height};
      item.pivot = image->picture->pivot;
    }
    if (image != nullptr) {
      item.kind = DrawItem::Kind::Picture;
      item.picture = image->picture;
      item.color = image->tint();
      item.image_type = image->type;
      out.push_back(item);
    }
    if (text != nullptr) {
      item.kind = DrawItem::Kind::Text;
      // The item may still hold the image's values from above. Size, pivot and transform are meant
      // for both, but the picture must not go out with the text, which follows it and so is drawn
      // over it.
      item.picture = nullptr;
      item.text = text->text;
      item.color = text->color;
      item.font_size = text->font_size;
      out.push_back(std::move(item));
    }
  });
}

DrawList World::draw_list() const {
  DrawList out;
  draw_list(out);
  return out;
}

}  // namespace host
