#pragma once

// Whether the screens move calmly: the front end sets it from the device's "reduce motion" setting; the
// celebration's burst is then smaller and does not spin.

namespace host {
class World;
}

namespace design {

bool calm_motion(const host::World& world);
void set_calm_motion(const host::World& world, bool calm);

}  // namespace design
