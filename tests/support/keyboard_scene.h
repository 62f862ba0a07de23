#pragma once

// A small free-play keyboard scene for tests and benchmarks, built on any host::World.
//
//   host::HeadlessHost h;
//   starkeys_test::KeyboardScene kb = starkeys_test::build_keyboard_scene(h.world());
//   h.step();                              // start steps: the note player takes its audio source
//   h.press(kb.key("C3"));                 // a press through the host's routing
//   h.clips_started("NotePlayer")          // -> {"piano/C3"}
//
// Or add the keyboard to a scene of your own inside a builder:
//
//   h->build([&](host::World& w) { kb = starkeys_test::add_keyboard(w, options); w.create(...); });
//
// What it makes (every part can be left out through KeyboardOptions):
// - "Canvas": the screen layer at the origin, local scale 0.01 (100 canvas units per world unit).
// - 23 key objects under Canvas, in key-table order, tagged "Key_G2" ... "Key_F4" and named "<note>Key"
//   ("C3Key"): an Image showing the key's released picture and a LayoutRect 30 x 200 canvas units centred
//   at (column x, -3) in world units, so the keys lie side by side at their effect columns without
//   overlapping. The key component (KeyDown or KeyDown2, or none) is wired press -> KeyTauch and
//   release -> KeyUp, with SeName / BulletName the notes of the key's tag; KeyDown2 keys get the
//   shape's released / pressed pictures as spriteMae / spriteAto.
// - "NotePlayer": a SoundManager and an AudioSource; its 24 clips are short synthetic tones named
//   "<voice>/<note>" ("piano/C3") and "omedeS" for the jingle. Every clip's first sample is non-zero.
// - "EffectSpawner": a BulleteGenerator whose Canvas is the screen layer and whose 17 templates are
//   named after their fields and carry the expected effect component: BulletController on
//   BulletA01Template and the twelve BulletR..; LarserA on LarserATemplate; LightOrenge / LightPink
//   on the lights (these three also get a LayoutRect 20 x 20 and an Image); SbA and a
//   CircleCollider2D (radius 30 canvas units, i.e. 0.3 world units) on the bubble. Effect images
//   do not take presses (raycast_target false), so effects never hide keys from presses.
// - The sixteen named key pictures ("G2C01" ... "F4A01") in world.pictures(), each a 2 x 2 opaque
//   synthetic picture.

#include <array>
#include <string>
#include <string_view>

#include "host/audio_source.h"
#include "host/component.h"
#include "host/headless.h"
#include "host/object.h"
#include "host/world.h"
#include "keyboard/bullete_generator.h"
#include "keyboard/key_down.h"
#include "keyboard/sound_manager.h"

namespace starkeys_test {

enum class KeyKind { KeyDown, KeyDown2, None };

struct KeyboardOptions {
  KeyKind keys = KeyKind::KeyDown;
  bool note_player = true;       // the SoundManager object
  bool audio_source = true;      // the AudioSource next to the SoundManager
  bool spawner = true;           // the BulleteGenerator object with its templates
  bool pictures = true;          // register the sixteen named key pictures
  std::string voice = "piano";   // clip name prefix
  std::int32_t bullet_type = 0;  // BulleteGenerator::BulletType after the build
};

struct KeyboardScene {
  host::Object canvas;
  std::array<host::Object, 23> keys{};  // key-table order: G2, G2S, ..., F4
  host::Object note_player;
  host::Object spawner;
  host::Ref<SoundManager> sound;
  host::Ref<BulleteGenerator> generator;

  // The key object of a note name ("C3S"), or empty.
  host::Object key(std::string_view note_name) const;
};

// Adds the keyboard to the scene being built (call inside a World::build builder).
KeyboardScene add_keyboard(host::World& world, const KeyboardOptions& options = {});
// Builds a scene holding only the keyboard.
KeyboardScene build_keyboard_scene(host::World& world, const KeyboardOptions& options = {});

// The clip name that the scene's note player plays for a note ("piano/C3", "omedeS").
std::string clip_name(SoundManager::Note note, std::string_view voice = "piano");

// The live effect clones: the children of the scene's Canvas other than its key objects.
std::vector<host::Object> effect_clones(const KeyboardScene& scene);

// The name of the picture an object's image shows, "<none>" without one.
std::string picture_name(const host::Object& object);

}  // namespace starkeys_test
