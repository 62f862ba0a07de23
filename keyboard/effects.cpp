#include "keyboard/effects.h"

#include "host/ui.h"
#include "host/world.h"

namespace {

constexpr float kShotStep = 0.2F;  // world units per frame
constexpr float kTop = 6.0F;       // world y above which effects remove themselves

// A shot or bubble frame: up its own axis, gone once above the top. The same move as
// Object::translate, written out so the new height comes without a second transform walk.
void rise(host::World& world, host::Object self) {
  const host::Vec3 p = self.position() + self.rotation().rotate({0.0F, kShotStep, 0.0F});
  self.set_position(p);
  if (p.y > kTop) {
    world.destroy(self);
  }
}

// A light frame, shared by both colours.
void spin_light(host::World& world, host::Object self, std::int32_t& hp) {
  if (hp < 400) {
    if (auto* rect = self.get<host::LayoutRect>()) {
      rect->size.y += 400.0F;
    }
    hp += 405;
  }
  if (hp >= 800) {
    world.destroy(self);
    return;
  }
  hp += 5;
  self.rotate({0.0F, 3.0F, 1.0F});
}

}  // namespace

void BulletController::update() { rise(world(), object()); }

void SbA::update() { rise(world(), object()); }

void SbA::on_trigger_enter(host::Object /*other*/) { world().destroy(object()); }

void LarserA::update() {
  const host::Object self = object();
  auto* rect = self.get<host::LayoutRect>();
  if (rect == nullptr) {
    return;
  }
  if (hp < 400) {
    rect->size.y += 15.0F;
    hp += 15;
  } else {
    const host::Vec2 p = rect->anchored_position();
    rect->set_anchored_position({p.x, p.y + 15.0F});
  }
  if (self.position().y > kTop) {
    world().destroy(self);
  }
}

void LightOrenge::update() { spin_light(world(), object(), hp); }

void LightPink::update() { spin_light(world(), object(), hp); }
