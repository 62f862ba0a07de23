/*
 * Builds a keyboard with a note player and an effect spawner inside a host world, and answers
 * simple questions about it. add_keyboard runs in an already open builder, and
 * build_keyboard_scene wraps it in one of its own. Key pictures go into the world first, then the
 * keys look them up by name; clips and effect templates are stored straight into component fields.
 * The returned KeyboardScene holds handles into that world, and its key array shares the index
 * order of the key table.
 */
#include "tests/support/keyboard_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "host/collider.h"
#include "host/picture.h"
#include "host/ui.h"
#include "keyboard/effects.h"
#include "keyboard/key_table.h"

namespace starkeys_test {

namespace {

constexpr float kKeyY = -3.0F;  // world y of the key centres

// A short decaying tone starting at full amplitude (cosine), so its first sample is non-zero.
host::ClipRef make_clip(std::string name, double hz, double seconds) {
  auto clip = std::make_shared<host::AudioClip>();
  clip->name = std::move(name);
  clip->channels = 1;
  const auto frames = static_cast<std::size_t>(seconds * host::kMixRate);
  clip->pcm.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / host::kMixRate;
    // The 0.4 peak shrinks by a factor of e every 0.1 s: about 0.147 is left at 0.1 s and 0.02 at
    // 0.3 s.
    clip->pcm[i] = host::to_pcm16(
        static_cast<float>(0.4 * std::cos(2.0 * std::numbers::pi * hz * t) * std::exp(-t / 0.1)));
  }
  return clip;
}

host::PictureRef make_key_picture(std::string_view name) {
  auto texture = std::make_shared<host::Texture>();
  texture->width = 2;
  texture->height = 2;
  texture->rgba.assign(16, 255);
  texture->name = std::string(name);
  return host::make_picture(std::string(name), texture);
}

// Adds a pressed and a released picture per shape, not per key, so keys of one shape load the same
// pair.
void register_pictures(host::World& world) {
  for (int s = 0; s < kKeyShapeCount; ++s) {
    for (const std::string_view name :
         {pressed_picture(static_cast<KeyShape>(s)), released_picture(static_cast<KeyShape>(s))}) {
      world.pictures().add(make_key_picture(name));
    }
  }
}

// clip_for gives the address of the player's slot for a note, so each clip is stored in place. The
// pitch doubles every twelve notes: n = 0 gives 98 Hz and n = 12 gives 196 Hz. The formula takes
// the enum's numeric order as the pitch order, so a note inserted in the middle would raise the
// later ones.
void fill_clips(SoundManager& player, std::string_view voice) {
  for (int n = 0; n < SoundManager::kNoteCount; ++n) {
    const auto note = static_cast<SoundManager::Note>(n);
    // G2 is 98 Hz; semitone steps up. The jingle sounds an octave above A4.
    const double hz = note == SoundManager::Note::omedeS ? 880.0 : 98.0 * std::pow(2.0, n / 12.0);
    const double seconds = note == SoundManager::Note::omedeS ? 0.6 : 0.3;
    *player.clip_for(note) = make_clip(clip_name(note, voice), hz, seconds);
  }
}

host::Object make_template(host::World& world, const char* name) { return world.create_template(name); }

template <class Effect>
host::Object shot_template(host::World& world, const char* name) {
  host::Object t = make_template(world, name);
  t.add<Effect>();
  return t;
}

// Unlike shot_template, this also gives the effect a rectangle and an image on the canvas.
template <class Effect>
host::Object rect_template(host::World& world, const char* name) {
  host::Object t = make_template(world, name);
  auto& rect = t.add<host::LayoutRect>();
  rect.size = {20, 20};
  auto& image = t.add<host::Image>();
  image.raycast_target = false;
  t.add<Effect>();
  return t;
}

void add_templates(host::World& world, BulleteGenerator& g) {
  g.BulletA01Template = shot_template<BulletController>(world, "BulletA01Template");
  g.LarserATemplate = rect_template<LarserA>(world, "LarserATemplate");
  g.LightOrenge = rect_template<::LightOrenge>(world, "LightOrenge");
  g.BulletR01Template = shot_template<BulletController>(world, "BulletR01Template");
  g.BulletR02 = shot_template<BulletController>(world, "BulletR02");
  g.BulletR03 = shot_template<BulletController>(world, "BulletR03");
  g.BulletR04 = shot_template<BulletController>(world, "BulletR04");
  g.BulletR05 = shot_template<BulletController>(world, "BulletR05");
  g.BulletR06 = shot_template<BulletController>(world, "BulletR06");
  g.BulletR07 = shot_template<BulletController>(world, "BulletR07");
  g.BulletR01S = shot_template<BulletController>(world, "BulletR01S");
  g.BulletR02S = shot_template<BulletController>(world, "BulletR02S");
  g.BulletR04S = shot_template<BulletController>(world, "BulletR04S");
  g.BulletR05S = shot_template<BulletController>(world, "BulletR05S");
  g.BulletR06S = shot_template<BulletController>(world, "BulletR06S");
  host::Object bubble = shot_template<::SbA>(world, "SbA");
  bubble.add<host::CircleCollider2D>().radius = 30.0F;
  g.SbA = bubble;
  g.LightPink = rect_template<::LightPink>(world, "LightPink");
}

template <class Key>
void add_key_component(host::World& world, host::Object key, const KeyInfo& info) {
  auto& k = key.add<Key>();
  k.SeName = info.sound;
  k.BulletName = info.column;
  // This branch is compiled just for KeyDown2, so other key types need no picture fields. The
  // pictures are looked up by name and must already be registered.
  if constexpr (std::is_same_v<Key, KeyDown2>) {
    k.spriteMae = world.pictures().load(info.released_picture);
    k.spriteAto = world.pictures().load(info.pressed_picture);
  }
  world.on_press(key, &k, &Key::KeyTauch);
  world.on_release(key, &k, &Key::KeyUp);
}

}  // namespace

host::Object KeyboardScene::key(std::string_view note_name) const {
  // Position i in the table is also position i in keys, because add_keyboard fills the array in
  // table order.
  const std::span<const KeyInfo> table = all_keys();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].note_name == note_name) {
      return keys[i];
    }
  }
  return {};
}

std::string picture_name(const host::Object& object) {
  const auto* image = object.get<host::Image>();
  return image != nullptr && image->picture ? image->picture->name : "<none>";
}

std::string clip_name(SoundManager::Note note, std::string_view voice) {
  // The jingle takes no voice prefix, so its name is the same for every voice.
  if (note == SoundManager::Note::omedeS) {
    return "omedeS";
  }
  return std::string(voice) + "/" + std::string(SoundManager::NoteName(note));
}

KeyboardScene add_keyboard(host::World& world, const KeyboardOptions& options) {
  KeyboardScene scene;
  if (options.pictures) {
    // This has to come before the key loop, which loads the released pictures by name.
    register_pictures(world);
  }
  scene.canvas = world.create("Canvas");
  scene.canvas.set_local_scale({0.01F, 0.01F, 0.01F});

  const std::span<const KeyInfo> table = all_keys();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const KeyInfo& info = table[i];
    host::Object key = world.create(std::string(info.note_name) + "Key", scene.canvas);
    key.set_tag(std::string(info.tag));
    // The position is in world units but the size below is in canvas units: at scale 0.01 a key is
    // 0.3 wide and 2.0 high, so it covers y from -4 to -2.
    key.set_position({BulleteGenerator::column_x(info.column), kKeyY, 0});
    key.add<host::LayoutRect>().size = {30, 200};
    key.add<host::Image>().picture = world.pictures().load(info.released_picture);
    switch (options.keys) {
      case KeyKind::KeyDown:
        add_key_component<KeyDown>(world, key, info);
        break;
      case KeyKind::KeyDown2:
        add_key_component<KeyDown2>(world, key, info);
        break;
      case KeyKind::None:
        break;
    }
    scene.keys[i] = key;
  }

  if (options.note_player) {
    scene.note_player = world.create("NotePlayer");
    if (options.audio_source) {
      scene.note_player.add<host::AudioSource>();
    }
    auto& player = scene.note_player.add<SoundManager>();
    fill_clips(player, options.voice);
    scene.sound = &player;
  }
  if (options.spawner) {
    scene.spawner = world.create("EffectSpawner");
    auto& g = scene.spawner.add<BulleteGenerator>();
    add_templates(world, g);
    g.Canvas = scene.canvas;
    g.BulletType = options.bullet_type;
    scene.generator = &g;
  }
  return scene;
}

KeyboardScene build_keyboard_scene(host::World& world, const KeyboardOptions& options) {
  KeyboardScene scene;
  // The builder writes to the local by reference, so the result is copied out of the lambda before
  // the function returns it.
  world.build([&](host::World& w) { scene = add_keyboard(w, options); });
  return scene;
}

std::vector<host::Object> effect_clones(const KeyboardScene& scene) {
  std::vector<host::Object> out;
  // Only direct children are looked at, and whatever is not a key is returned, so a panel or
  // button that a test puts under the Canvas is listed along with the effects.
  for (const host::Object& child : scene.canvas.children()) {
    if (std::find(scene.keys.begin(), scene.keys.end(), child) == scene.keys.end()) {
      out.push_back(child);
    }
  }
  return out;
}

}  // namespace starkeys_test
