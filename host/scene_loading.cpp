/*
 * Keeps the table of named scene builders and swaps one scene for another. A request through
 * load_scene only stores a name, while load_scene_now and build go straight to perform_scene_load.
 * That function clears out the unkept trees, runs the builder, wakes what it added and then tells
 * the listeners, in that order.
 */
#include "host/world.h"

namespace host {

void World::register_scene(std::string name, SceneBuilder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

bool World::has_scene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

void World::load_scene(std::string name) {
  if (!has_scene(name)) {
    log("host: no scene named " + name);
    return;
  }
  // A second request made before the stored one is taken replaces it, so the last name wins.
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
  perform_scene_load(name);
}

void World::perform_scene_load(const std::string& name) {
  const auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    return;
  }
  const SceneBuilder builder = it->second;  // a builder may register scenes
  for (std::uint32_t index = 0; index < nodes_.size(); ++index) {
    Node& n = nodes_[index];
    if (n.alive && n.parent == kNone && !n.keep) {
      mark_removing(index);
    }
  }
  flush_removals();
  pointers_.clear();
  contacts_.clear();
  scene_name_ = name;
  building_ = true;
  built_slots_.clear();
  builder(*this);
  building_ = false;
  std::vector<std::uint32_t> fresh;
  fresh.swap(built_slots_);
  run_awake(fresh);
  const SceneLoaded loaded{name};
  // Handlers may add or remove handlers while we go.
  const std::size_t count = listeners_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!listeners_[i].removed) {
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
      // Only flagged, since a handler may call this during the notification loop, where erasing
      // would shift the entries still to be visited; perform_scene_load erases flagged entries
      // afterwards.
      l.removed = true;
    }
  }
}

}  // namespace host
