/*
 * Each call resolves the handle to its node in the world and reads or changes that node, so a
 * handle whose object is gone yields a default or does nothing. World placement is derived on
 * request, and world-space setters convert their argument to the parent's space and store only
 * local values. Movement and reparenting build on those same getters and setters.
 */
#include "host/object.h"

#include "host/world.h"

namespace host {

// The null test comes first because a default handle has no world to ask. The generation must
// match too, so an old handle does not reach another object under the same index.
bool Object::valid() const { return world_ != nullptr && world_->node(index_, generation_) != nullptr; }

std::string Object::name() const {
  const auto* n = valid() ? world_->node(index_, generation_) : nullptr;
  return n != nullptr ? n->name : std::string{};
}

void Object::set_name(std::string name) {
  if (auto* n = valid() ? world_->node(index_, generation_) : nullptr) {
    n->name = std::move(name);
  }
}

std::string Object::tag() const {
  const auto* n = valid() ? world_->node(index_, generation_) : nullptr;
  return n != nullptr ? n->tag : std::string{};
}

void Object::set_tag(std::string tag) {
  if (auto* n = valid() ? world_->node(index_, generation_) : nullptr) {
    n->tag = std::move(tag);
  }
}

bool Object::compare_tag(std::string_view tag) const {
  const auto* n = valid() ? world_->node(index_, generation_) : nullptr;
  return n != nullptr && n->tag == tag;
}

// The object's own flag only; an inactive ancestor does not show here.
bool Object::active_self() const {
  const auto* n = valid() ? world_->node(index_, generation_) : nullptr;
  return n != nullptr && n->active;
}

bool Object::active_in_hierarchy() const { return valid() && world_->active_in_hierarchy(index_); }

void Object::set_active(bool active) {
  if (auto* n = valid() ? world_->node(index_, generation_) : nullptr) {
    n->active = active;
  }
}

Vec3 Object::local_position() const {
  const auto* n = valid() ? world_->node(index_, generation_) : nullptr;
  return n != nullptr ? n->local_position : Vec3{};
}

void Object::set_local_position(Vec3 p) {
  if (auto* n = valid() ? world_->node(index_, generation_) : nullptr) {
    n->local_position = p;
  }
}

// An empty handle yields the identity, so position() then reads as the origin.
Affine Object::world_transform() const { return valid() ? world_->node_world_transform(index_) : Affine{}; }

Vec3 Object::position() const { return world_transform().t; }

void Object::set_position(Vec3 p) {
  auto* n = valid() ? world_->node(index_, generation_) : nullptr;
  if (n == nullptr) {
    return;
  }
  if (n->parent == World::kNone) {
    n->local_position = p;
    return;
  }
  // The inverse takes a world point into the parent's space: under an unrotated parent at x = 10
  // with scale 2, world x = 14 becomes local x = 2. A parent with no inverse leaves the position
  // unchanged.
  Affine inverse;
  if (world_->node_world_transform(n->parent).inverse(inverse)) {
    n->local_position = inverse.apply(p);
  }
}

Vec3 Object::local_scale() const {
  const auto* n = valid() ? world_->node(index_, generation_) : nullptr;
  return n != nullptr ? n->local_scale : Vec3{1, 1, 1};
}

void Object::set_local_scale(Vec3 s) {
  if (auto* n = valid() ? world_->node(index_, generation_) : nullptr) {
    n->local_scale = s;
  }
}

Quat Object::local_rotation() const {
  const auto* n = valid() ? world_->node(index_, generation_) : nullptr;
  return n != nullptr ? n->local_rotation : Quat{};
}

void Object::set_local_rotation(Quat q) {
  if (auto* n = valid() ? world_->node(index_, generation_) : nullptr) {
    n->local_rotation = q;
  }
}

Quat Object::rotation() const {
  Quat q;
  // Climbs to the root, multiplying each ancestor on the left, so the result is root times parent
  // times own and the object's own rotation acts on a vector first. Scale plays no part.
  for (Object o = *this; o; o = o.parent()) {
    q = o.local_rotation() * q;
  }
  return q;
}

void Object::rotate(Vec3 euler_degrees) {
  if (auto* n = valid() ? world_->node(index_, generation_) : nullptr) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    n->local_rotation = n->local_rotation * Quat::euler(euler_degrees);
  }
}

void Object::translate(Vec3 delta) {
  if (!valid()) {
    return;
  }
  // Along the object's own axes, by a distance in world units: rotation only, no scale.
  set_position(position() + rotation().rotate(delta));
}

Object Object::parent() const {
  const auto* n = valid() ? world_->node(index_, generation_) : nullptr;
  // A root gives an empty handle, which is what ends the loops that climb through parent().
  return n != nullptr && n->parent != World::kNone ? world_->handle(n->parent) : Object{};
}

void Object::set_parent(Object parent, bool keep_world) {
  auto* n = valid() ? world_->node(index_, generation_) : nullptr;
  if (n == nullptr) {
    return;
  }
  // Refuse cycles: the new parent may not be this object or one of its descendants.
  for (Object p = parent; p; p = p.parent()) {
    if (p == *this) {
      return;
    }
  }
  // Taken before detaching, since afterwards the world transform goes through the new parent.
  const Affine before = world_transform();
  world_->detach(index_);
  world_->attach_child(parent ? parent.index_ : World::kNone, index_);
  if (keep_world) {
    set_position(before.t);
  }
}

std::vector<Object> Object::children() const {
  std::vector<Object> out;
  if (const auto* n = valid() ? world_->node(index_, generation_) : nullptr) {
    for (const std::uint32_t c : n->children) {
      out.push_back(world_->handle(c));
    }
  }
  return out;
}

Object Object::find_child(std::string_view name) const {
  // Among children with the same name, the first in child order wins.
  for (const Object& c : children()) {
    if (c.name() == name) {
      return c;
    }
  }
  return {};
}

}  // namespace host
