#pragma once

// The ten scenes of the toy, registered on a World by name, and the sound clips each one asks for.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio_clip.h"
#include "host/world.h"
#include "shell/scene_table.h"

namespace design {

// Gives the clip of a name: "<voice>/<note>" for the keys ("piano/C3"), the component field's name for
// everything else ("omedeS", "hakusyu", "Snare", "BgmA01", "doramuA", "preset_song1").
using ClipSource = std::function<host::ClipRef(std::string_view name)>;

inline constexpr std::string_view kFirstScene = scene_table::kFirst;

// Registers the named key pictures and the ten scenes of the scene table (shell/scene_table.h). Each scene
// asks `clips` for its sounds when it is built.
// The World's presses pass the child lock's filter from now on.
void install(host::World& world, ClipSource clips);

// The scene names, in the order the navigation rows show them.
std::vector<std::string> scene_names();

// The clip names a scene's builder asks for (empty for an unknown scene), so a front end can load the
// sounds of one scene before the scene itself.
std::vector<std::string> scene_clips(std::string_view scene);

// Short synthetic tones for every name: about 1 s for a note (at its pitch), a few seconds for a song.
// For tests and for running without a baked sound bank. The same name always gives the same clip.
ClipSource synthetic_clips();

}  // namespace design
