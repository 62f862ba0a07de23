#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "host/object.h"
#include "host/run_local.h"

namespace host {

class World;

namespace detail {
// The host lists a component kind joins when it is added to an object, so that drawing, press routing and
// contacts find their components without asking each one its type.
enum : std::uint8_t {
  kImageRole = 1U << 0U,
  kTextRole = 1U << 1U,
  kLayoutRole = 1U << 2U,
  kHitTestRole = 1U << 3U,
  kColliderRole = 1U << 4U,
};
}  // namespace detail

// A behaviour attached to an object. The host calls the steps below on its single thread:
// awake at creation, start before the first frame step, update every frame, trigger and message
// reports as they happen.
class Component {
 public:
  Component() = default;
  Component(const Component&) = default;
  Component& operator=(const Component&) = default;
  virtual ~Component() = default;

  Object object() const;
  World& world() const { return *world_; }
  bool attached() const { return world_ != nullptr; }
  // Marked for removal at the end of this frame.
  bool removing() const;

 protected:
  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void on_trigger_enter(Object /*other*/) {}
  virtual void on_message(std::string_view /*name*/) {}
  // Host-internal: runs just before the component is deleted.
  virtual void on_remove() {}
  // Host-internal: the roles (detail::k...Role) of the host's own kinds; behaviours have none.
  virtual std::uint8_t roles() const { return 0; }

  // A timed routine owned by this component. `step` runs at once, then again each time the
  // wait it returned (seconds) has elapsed; it ends when it returns nullopt or the component goes.
  void start_routine(std::function<std::optional<double>()> step);
  void stop_routines();

  // A copy for cloning; Behaviour<T> provides it.
  virtual std::unique_ptr<Component> clone() const = 0;

 private:
  friend class World;
  template <class T>
  friend class Ref;

  World* world_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  std::uint32_t object_index_ = 0;
  std::uint32_t object_generation_ = 0;
  bool started_ = false;
  bool awake_done_ = false;
};

// Gives a component its clone step by copying.
template <class Derived, class Base = Component>
class Behaviour : public Base {
 protected:
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

namespace detail {
// Defined with the World; declared here so that a handle works wherever its component type is known.
Component* resolve(World* world, std::uint32_t slot, std::uint32_t generation);
}  // namespace detail

// A handle to a component; reads as empty once the component (or its object) is gone, or its run
// has ended. Copying it is cheap.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component);      // NOLINT(google-explicit-constructor): a handle stands in for the pointer
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

  T* get() const;
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  template <class U>
  Ref<U> as() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  World* world_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  std::uint64_t run_ = 0;
};

template <class T>
Ref<T>::Ref(T* component) {
  if (component != nullptr) {
    const Component& base = *component;
    world_ = base.world_;
    slot_ = base.slot_;
    generation_ = base.generation_;
    run_ = detail::run_of(world_);
  }
}

template <class T>
T* Ref<T>::get() const {
  if (world_ == nullptr || !run_alive(run_)) {
    return nullptr;
  }
  return static_cast<T*>(detail::resolve(world_, slot_, generation_));
}

}  // namespace host
