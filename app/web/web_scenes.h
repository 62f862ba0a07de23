#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio_clip.h"
#include "host/world.h"

namespace web {

// The clip of a bank name (empty when the bank has none of that name).
using ClipLookup = std::function<host::ClipRef(std::string_view)>;

// Registers every scene of the toy in the world; clips come from the page's sound bank.
void install_scenes(host::World& world, const ClipLookup& clips);
// The scene the app starts on.
std::string first_scene();
// The bank clips a scene plays: the page loads them before the scene gate lets the scene in.
std::vector<std::string> scene_clip_names(std::string_view scene);

}  // namespace web
