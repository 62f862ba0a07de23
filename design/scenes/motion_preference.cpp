/*
 * Keeps the calm-motion flag, looked up by world and false at first, for getter and setter.
 */
#include "design/scenes/motion_preference.h"

#include "host/run_local.h"

namespace design {
namespace {
host::RunLocal<bool> g_calm{false};
}  // namespace

bool calm_motion(const host::World& world) { return g_calm.in(world); }
void set_calm_motion(const host::World& world, bool calm) { g_calm.in(world) = calm; }

}  // namespace design
