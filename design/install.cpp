/*
 * Pairs each row of the scene table with the function that builds its screen and the one that
 * names its clips, then registers the builders on the World. The pairing is made once and read by
 * install(), scene_names() and scene_clips(), so all three agree on names and order. install()
 * only registers: a screen is made, and its sounds fetched, when the World runs that scene's
 * builder. The tone functions supply a clip for whatever name is asked, so the scenes can run
 * without recorded sounds.
 */
#include "design/install.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "design/art/catalogue.h"
#include "design/scenes/parts.h"
#include "design/scenes/scenes.h"
#include "design/scenes/touch_answers.h"
#include "design/toolkit.h"
#include "keyboard/sound_manager.h"
#include "shell/parent_settings.h"
#include "shell/scene_table.h"

namespace design {

namespace {

// Plain function pointers, so the lambdas stored here must capture nothing; whatever a builder
// needs comes in as an argument.
struct SceneEntry {
  std::string_view name;
  void (*build)(Screen&, std::string_view scene);
  std::vector<std::string> (*clips)(std::string_view scene);
};

std::vector<std::string> no_clips(std::string_view /*scene*/) { return {}; }

// The builder of each kind of screen and the clips it asks for.
SceneEntry entry_for(const scene_table::Scene& scene) {
  using scene_table::Role;
  // The keyboard functions take the scene name themselves, so one pair can serve several scenes;
  // the other builders need no name and are wrapped to drop it.
  switch (scene.role) {
    case Role::Title:
      return {scene.name, [](Screen& s, std::string_view) { scenes::build_title(s); }, no_clips};
    case Role::Keyboard:
      return {scene.name, scenes::build_keyboard, scenes::keyboard_clips};
    case Role::Songs:
      return {scene.name, [](Screen& s, std::string_view) { scenes::build_songs(s); },
              [](std::string_view) { return scenes::songs_clips(); }};
    case Role::Drums:
      return {scene.name, [](Screen& s, std::string_view) { scenes::build_drums(s); },
              [](std::string_view) { return scenes::drums_clips(); }};
    case Role::KeyLesson:
      return {scene.name, [](Screen& s, std::string_view) { scenes::build_lesson(s); },
              [](std::string_view) { return scenes::lesson_clips(); }};
    case Role::StarLesson:
      return {scene.name, [](Screen& s, std::string_view) { scenes::build_star_lesson(s); },
              [](std::string_view) { return scenes::star_lesson_clips(); }};
    case Role::PictureBook:
      return {scene.name, [](Screen& s, std::string_view) { scenes::build_picture_book(s); }, no_clips};
  }
  return {scene.name, nullptr, no_clips};
}

// Every scene of the scene table, its builder and the clips that builder asks for.
const std::vector<SceneEntry>& entries() {
  static const std::vector<SceneEntry> table = [] {
    std::vector<SceneEntry> all;
    for (const scene_table::Scene& scene : scene_table::kScenes) {
      all.push_back(entry_for(scene));
    }
    return all;
  }();
  return table;
}

const SceneEntry* find_entry(std::string_view scene) {
  for (const SceneEntry& e : entries()) {
    if (e.name == scene) {
      return &e;
    }
  }
  return nullptr;
}

// The child lock's rule, and the answer of a button it holds: the refused press makes it wiggle.
bool press_allowed_or_nudge(host::Object handler) {
  if (parent::press_allowed(handler)) {
    return true;
  }
  // A held object without a LockedNudge is refused just the same, only without the wiggle.
  if (auto* nudge = handler.get<LockedNudge>()) {
    nudge->nudge();
  }
  return false;
}

// ---- synthetic tones ----

double note_hz(int note_index) {  // G2 is MIDI note 43
  // Equal temperament from A4 = 440 Hz, MIDI note 69, twelve steps to an octave. Index 2 is note
  // 45, two octaves below: 440 * 2^(-24/12) = 110 Hz.
  return 440.0 * std::pow(2.0, (43 + note_index - 69) / 12.0);
}

// The tests run from the most specific shape of name to the catch-all at the end, so no name is
// left without a clip. The slash comes first: whatever has one is a key note, and its voice does
// not change the tone.
host::ClipRef synthesize(std::string_view name) {
  const std::string n(name);
  const auto slash = name.find('/');
  if (slash != std::string_view::npos) {
    const auto note = SoundManager::NoteFromName(name.substr(slash + 1));
    // A note name that is not recognised sounds as index 0, the lowest key.
    const int index = note ? static_cast<int>(*note) : 0;
    return host::make_tone(n, 1.0, note_hz(index));
  }
  // substr shortens its count at the end of the text, so a name of one or two letters simply does
  // not match.
  if (name.substr(0, 3) == "Bgm") {
    return host::make_tone(n, 3.0, 330.0);
  }
  if (name.substr(0, 6) == "preset") {
    return host::make_tone(n, 2.5, 392.0);
  }
  if (name == "hakusyu") {
    return host::make_tone(n, 2.0, 880.0, 0.3F);
  }
  if (name == kNudgeClip) {
    return host::make_tone(n, 0.25, 1046.5, 0.2F);
  }
  if (name == "omedeS") {
    return host::make_tone(n, 1.5, 523.25);
  }
  // Drums and the drum button: short hits.
  return host::make_tone(n, 0.4, 110.0);
}

}  // namespace

void install(host::World& world, ClipSource clips) {
  register_named_pictures(world.pictures());
  world.set_press_filter(press_allowed_or_nudge);
  // Every registered builder holds this pointer, so the one source stays alive after install()
  // returns, for as long as a builder may ask it for sounds.
  auto shared = std::make_shared<ClipSource>(std::move(clips));
  for (const SceneEntry& e : entries()) {
    const std::string name(e.name);
    // The name is captured as a string of its own because the builder receives only a view of it,
    // long after this loop has ended.
    world.register_scene(name, [shared, build = e.build, name](host::World& w) {
      Screen screen(w, *shared);
      screen.app_state();
      build(screen, name);
      screen.anchor_edges();
    });
  }
}

std::vector<std::string> scene_names() {
  std::vector<std::string> names;
  for (const SceneEntry& e : entries()) {
    names.emplace_back(e.name);
  }
  return names;
}

// An empty list means the scene is unknown: a known scene that asks for no clips of its own, such
// as the title, still gives kNudgeClip.
std::vector<std::string> scene_clips(std::string_view scene) {
  const SceneEntry* e = find_entry(scene);
  if (e == nullptr) {
    return {};
  }
  // Every screen has buttons the child lock holds, and their soft answer.
  std::vector<std::string> names = e->clips(scene);
  names.emplace_back(kNudgeClip);
  return names;
}

ClipSource synthetic_clips() {
  // Copying a std::function copies its lambda, so the map sits behind a shared pointer: all copies
  // of the source then give the same clip for a name. std::less<> lets find() take the string_view
  // without building a string.
  auto cache = std::make_shared<std::map<std::string, host::ClipRef, std::less<>>>();
  return [cache](std::string_view name) -> host::ClipRef {
    const auto it = cache->find(name);
    if (it != cache->end()) {
      return it->second;
    }
    host::ClipRef clip = synthesize(name);
    cache->emplace(std::string(name), clip);
    return clip;
  };
}

}  // namespace design
