#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/math.h"

namespace host {

class World;
class Component;
template <class T>
class Ref;

// A handle to a scene object: index plus generation, so a removed object reads as empty.
// Every call on an empty handle does nothing and returns a default.
class Object {
 public:
  Object() = default;

  bool valid() const;
  explicit operator bool() const { return valid(); }
  World* world() const { return valid() ? world_ : nullptr; }
  // A number unique to this object within its run (0 for an empty handle).
  std::uint64_t id() const { return valid() ? (static_cast<std::uint64_t>(index_) << 32U) | generation_ : 0; }

  std::string name() const;
  void set_name(std::string name);
  std::string tag() const;
  void set_tag(std::string tag);
  bool compare_tag(std::string_view tag) const;

  bool active_self() const;
  bool active_in_hierarchy() const;
  void set_active(bool active);

  Vec3 local_position() const;
  void set_local_position(Vec3 p);
  Vec3 position() const;  // world
  void set_position(Vec3 p);
  Vec3 local_scale() const;
  void set_local_scale(Vec3 s);
  Quat local_rotation() const;
  void set_local_rotation(Quat q);
  Quat rotation() const;  // world
  Affine world_transform() const;
  // Rotate by Euler degrees about the object's own axes.
  void rotate(Vec3 euler_degrees);
  // Move along the object's own axes by a distance in world units.
  void translate(Vec3 delta);

  Object parent() const;
  // keep_world: keep the world placement (true) or the local one (false).
  void set_parent(Object parent, bool keep_world = true);
  std::vector<Object> children() const;
  Object find_child(std::string_view name) const;  // direct child by name, active or not

  // The first component of type T on this object (inactive objects included), or null.
  template <class T>
  T* get() const;
  template <class T, class... Args>
  T& add(Args&&... args);

  friend bool operator==(const Object& a, const Object& b) {
    return a.world_ == b.world_ && a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 private:
  friend class World;
  friend class Component;
  [[noreturn]] static void abort_on_empty_add();
  Object(World* world, std::uint32_t index, std::uint32_t generation)
      : world_(world), index_(index), generation_(generation) {}

  World* world_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace host
