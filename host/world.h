#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/audio_system.h"
#include "host/camera.h"
#include "host/component.h"
#include "host/contacts.h"
#include "host/device.h"
#include "host/draw_list.h"
#include "host/object.h"
#include "host/picture_library.h"

namespace host {

struct SceneLoaded {
  std::string name;
  enum class Mode { Single } mode = Mode::Single;
};

using SceneBuilder = std::function<void(World&)>;

// The scene host: objects, components, scenes, the frame loop, press routing, triggers, timed
// routines, audio sources and device services. One World is one run of the application.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- objects ----
  Object create(std::string name, Object parent = {});
  // A template: kept out of the scene (no steps, no lookups) until cloned.
  Object create_template(std::string name);
  // A copy of `tmpl` with its children and components under `parent`, keeping its local placement.
  Object clone(Object tmpl, Object parent = {});
  // Marks for removal at the end of the frame; lookups skip it from now on.
  void destroy(Object object);
  void destroy(Component* component);
  void keep_across_loads(Object object);

  // ---- lookups (active objects only) ----
  Object find_by_name(std::string_view name) const;
  Object find_by_tag(std::string_view tag) const;
  std::vector<Object> find_all_by_tag(std::string_view tag) const;
  // The one live instance of T in the current scene and the kept objects.
  template <class T>
  T* find_component() const;

  // ---- scenes ----
  void register_scene(std::string name, SceneBuilder builder);
  bool has_scene(std::string_view name) const;
  // Replaces the current scene at the end of this frame; the last request wins.
  void load_scene(std::string name);
  // Builds a scene now (the first scene of a run, or a test's own scene). False if unknown.
  bool load_scene_now(std::string_view name);
  // Registers and builds an unnamed scene now.
  void build(const SceneBuilder& builder, std::string name = "Test");
  const std::string& scene_name() const { return scene_name_; }
  // A front end that loads a scene's assets asynchronously holds a requested load back until
  // the gate says the scene is ready; the current scene goes on meanwhile.
  void set_scene_gate(std::function<bool(std::string_view)> gate) { scene_gate_ = std::move(gate); }
  const std::optional<std::string>& pending_scene() const { return pending_load_; }
  using ListenerId = std::uint64_t;
  ListenerId add_scene_loaded(std::function<void(const SceneLoaded&)> handler);
  void remove_scene_loaded(ListenerId id);

  // ---- messages and wiring ----
  void send_message(Object object, std::string_view name);
  // A press or release of `object` calls `method` on `target` while the target lives.
  template <class T>
  void on_press(Object object, T* target, void (T::*method)());
  template <class T>
  void on_release(Object object, T* target, void (T::*method)());
  bool has_press_wiring(Object object) const;

  // ---- input (handled at once, between frames) ----
  // What a press at a world point reaches: the topmost accepting image, or its nearest ancestor with a
  // press handler wired; empty when nothing there has one. The one routing rule of press and slide.
  Object press_target(Vec2 world_point);
  // Routes a press at a screen point to the topmost accepting image; returns the handler object. A pointer
  // still down lets go of what it holds first (a lost release).
  Object press_screen(Vec2 screen_point, int pointer = 0);
  // `volume` scales the sounds the press's handlers start (a MIDI key's velocity; 1 for a finger).
  Object press_world(Vec2 world_point, int pointer = 0, float volume = 1.0F);
  void release(int pointer = 0);
  // A finger that is down moved: once a press there would no longer reach what it holds, it lets go
  // (it does not press what it slides onto).
  void slide_screen(Vec2 screen_point, int pointer = 0);
  void slide_world(Vec2 world_point, int pointer = 0);
  void press_space() { space_down_ = true; }
  bool space_down_this_frame() const { return space_down_; }
  // The topmost image under a world point that accepts it (hooks asked), or empty.
  Object hit_test_world(Vec2 world_point);
  Object pressed_object(int pointer) const;
  // The pointer whose press or release is being handled now (0 outside input handling): a handler
  // that keeps something per finger tells its fingers apart by it.
  int input_pointer() const { return input_pointer_; }
  // Fingers (and mice) down now, whatever they pressed, and every press routed so far: a component that
  // needs one finger alone sees a second one, even one that went down and up between two frames.
  std::size_t pointers_down() const { return pointers_.size(); }
  // Whether `pointer` is down (its press reached an object or nothing): the front ends pass every pointer
  // through and keep no list of their own.
  bool pointer_is_down(int pointer) const { return pointers_.contains(pointer); }
  // The pointers down now, lowest first.
  std::vector<int> pointers_held() const;
  // Lets go of every pointer down, lowest first (a front end whose releases may never come: focus lost).
  void release_all();
  std::uint64_t presses_routed() const { return presses_routed_; }
  // Asked for the handler object of every press; a refused press is swallowed (no handler runs, its
  // release goes nowhere). Empty: every press goes through.
  void set_press_filter(std::function<bool(Object)> filter) { press_filter_ = std::move(filter); }

  // ---- time ----
  void step(double dt);
  double delta_time() const { return delta_time_; }
  double time() const { return time_; }
  std::uint64_t frame() const { return frame_; }
  void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }
  int target_frame_rate() const { return target_frame_rate_; }

  // ---- services ----
  Device& device() { return device_; }
  const Device& device() const { return device_; }
  void log(std::string_view line) const { device_.log(line); }
  PictureLibrary& pictures() { return pictures_; }
  AudioSystem& audio() { return audio_; }
  const AudioSystem& audio() const { return audio_; }
  Camera& camera() { return camera_; }
  const Camera& camera() const { return camera_; }

  // ---- drawing ----
  DrawList draw_list() const;
  void draw_list(DrawList& out) const;
  std::size_t live_object_count() const;
  // Every live scene object (inactive ones too, templates and marked ones not), in hierarchy order.
  void for_each_object(const std::function<void(Object, int depth)>& visit) const;

 private:
  // ---- internals: for handles (Object, Component, Ref) and the host's own files, not for components ----
  struct Node;
  Node* node(std::uint32_t index, std::uint32_t generation) const;
  Component* component_at(std::uint32_t slot, std::uint32_t generation) const;
  Object handle(std::uint32_t index) const;
  std::uint64_t run() const { return run_; }
  template <class T>
  T* get_component(const Object& object) const;
  Component* add_component(Object object, std::unique_ptr<Component> component);
  bool active_in_hierarchy(std::uint32_t index) const;
  void start_routine(Component& owner, std::function<std::optional<double>()> step);
  void stop_routines(const Component& owner);

  struct Wire {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    std::function<void(Component&)> call;
  };

  struct Node {
    std::string name;
    std::string tag;
    bool active = true;
    bool is_template = false;
    bool keep = false;
    bool removing = false;
    std::uint32_t generation = 1;
    bool alive = false;
    std::uint32_t parent = kNone;
    std::vector<std::uint32_t> children;
    Vec3 local_position{};
    Quat local_rotation{};
    Vec3 local_scale{1, 1, 1};
    std::vector<std::uint32_t> components;  // component slots, in order of adding
    std::vector<Wire> press;
    std::vector<Wire> release;
  };
  static constexpr std::uint32_t kNone = 0xFFFFFFFFU;

  struct ComponentSlot {
    std::unique_ptr<Component> component;
    std::uint32_t generation = 1;
    bool removing = false;
    std::uint8_t roles = 0;  // the component's host roles, read once when it is added
  };
  struct Routine {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    // Shared, so a step that keeps state in its own captures (a mutable lambda) keeps it between calls
    // even while the list grows under it.
    std::shared_ptr<std::function<std::optional<double>()>> step;
    double due = 0;
    bool done = false;
  };
  struct Listener {
    ListenerId id = 0;
    std::function<void(const SceneLoaded&)> handler;
    bool removed = false;
  };

  std::uint32_t allocate_node();
  std::uint32_t clone_node(std::uint32_t source, std::uint32_t parent,
                           std::map<std::uint32_t, std::uint32_t>& slots,
                           std::vector<std::uint32_t>& created_nodes);
  void attach_child(std::uint32_t parent, std::uint32_t child);
  void detach(std::uint32_t index);
  bool usable(std::uint32_t index) const;  // alive, not removing, not a template
  bool lookup_candidate(std::uint32_t index) const;
  void mark_removing(std::uint32_t index);
  void run_awake(const std::vector<std::uint32_t>& slots);
  void start_phase();
  void trigger_phase();
  void update_phase();
  void routine_phase();
  void flush_removals();
  void perform_scene_load(const std::string& name);
  void call_wires(std::vector<Wire> wires);
  template <class F>
  void visit_hierarchy(F&& visit) const;
  void collect_colliders();
  Affine node_world_transform(std::uint32_t index) const;
  void report_contact(Object self, Object other);
  // Whether a node's image or text takes a press at that point: inside its rectangle, every hook agreeing.
  bool accepts_press(std::uint32_t index, Vec2 screen_point) const;
  // The first live component of a node that has `role`, as the kind that declares it.
  template <class T>
  T* with_role(std::uint32_t index, std::uint8_t role) const;
  Component* find_component_if(const std::function<bool(Component*)>& match) const;

  std::vector<Node> nodes_;
  std::vector<std::uint32_t> free_nodes_;
  std::vector<std::uint32_t> roots_;  // in creation order
  std::vector<ComponentSlot> slots_;
  std::vector<std::uint32_t> free_slots_;
  std::vector<std::uint32_t> order_;  // live component slots in creation order
  std::vector<std::pair<std::uint32_t, std::uint32_t>>
      collider_slots_;  // (slot, generation), in creation order
  std::vector<Routine> routines_;
  std::vector<Listener> listeners_;
  ListenerId next_listener_ = 1;
  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string scene_name_;
  std::optional<std::string> pending_load_;
  std::function<bool(std::string_view)> scene_gate_;
  bool building_ = false;
  std::vector<std::uint32_t> built_slots_;  // components waiting for awake during a build
  bool removals_pending_ = false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> cloned_pairs_;  // (template node, copy) of one clone
  std::map<int, Object> pointers_;  // pointer -> the object that took its press
  int input_pointer_ = 0;
  std::uint64_t presses_routed_ = 0;
  detail::ContactTracker contacts_;
  bool space_down_ = false;
  mutable std::vector<std::pair<std::uint32_t, int>> visit_stack_;
  mutable bool visit_stack_in_use_ = false;
  std::vector<std::uint32_t> hit_order_;
  double delta_time_ = 0;
  double time_ = 0;
  std::uint64_t frame_ = 0;
  int target_frame_rate_ = 60;
  std::uint64_t run_ = 0;
  std::function<bool(Object)> press_filter_;
  Device device_;
  PictureLibrary pictures_;
  AudioSystem audio_;
  Camera camera_;

  friend class Object;
  friend class Component;
  friend Component* detail::resolve(World* world, std::uint32_t slot, std::uint32_t generation);
  friend std::uint64_t detail::run_of(const World* world);
};

// ---- template definitions ----

template <class T>
T* World::get_component(const Object& object) const {
  const Node* n = node(object.index_, object.generation_);
  if (n == nullptr) {
    return nullptr;
  }
  for (const std::uint32_t slot : n->components) {
    const ComponentSlot& s = slots_[slot];
    if (s.component && !s.removing) {
      if (auto* t = dynamic_cast<T*>(s.component.get())) {
        return t;
      }
    }
  }
  return nullptr;
}

template <class T>
T* World::with_role(std::uint32_t index, std::uint8_t role) const {
  for (const std::uint32_t slot : nodes_[index].components) {
    const ComponentSlot& s = slots_[slot];
    if ((s.roles & role) != 0 && !s.removing) {
      return static_cast<T*>(s.component.get());
    }
  }
  return nullptr;
}

template <class T>
T* World::find_component() const {
  return dynamic_cast<T*>(find_component_if([](Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
}

template <class T>
void World::on_press(Object object, T* target, void (T::*method)()) {
  Node* n = node(object.index_, object.generation_);
  if (n == nullptr || target == nullptr) {
    return;
  }
  const Component& base = *target;
  n->press.push_back(
      {base.slot_, base.generation_, [method](Component& c) { (static_cast<T&>(c).*method)(); }});
}

template <class T>
void World::on_release(Object object, T* target, void (T::*method)()) {
  Node* n = node(object.index_, object.generation_);
  if (n == nullptr || target == nullptr) {
    return;
  }
  const Component& base = *target;
  n->release.push_back(
      {base.slot_, base.generation_, [method](Component& c) { (static_cast<T&>(c).*method)(); }});
}

template <class T>
T* Object::get() const {
  return valid() ? world_->get_component<T>(*this) : nullptr;
}

template <class T, class... Args>
T& Object::add(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  if (!valid()) {
    abort_on_empty_add();
  }
  world_->add_component(*this, std::move(component));
  return ref;
}

}  // namespace host
