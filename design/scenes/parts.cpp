#include "design/scenes/parts.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "design/scenes/congratulation_motion.h"
#include "design/scenes/touch_answers.h"
#include "host/audio_source.h"
#include "host/collider.h"
#include "keyboard/effects.h"
#include "lessons/omede_p.h"
#include "lessons/reward_star.h"
#include "shell/scene_navigation.h"
#include "shell/scene_table.h"

namespace design {

bool is_keyboard_screen(std::string_view scene) {
  return scene_table::has_role(scene, scene_table::Role::Keyboard);
}

bool leads_only_home(std::string_view scene) {
  using scene_table::Role;
  return is_keyboard_screen(scene) || scene_table::has_role(scene, Role::Songs) ||
         scene_table::has_role(scene, Role::KeyLesson) || scene_table::has_role(scene, Role::StarLesson);
}

std::vector<NavLink> navigation(std::string_view scene) {
  using scene_table::kSceneC01Routes;
  using scene_table::kSceneCRoutes;
  std::vector<NavLink> links;
  const scene_table::Scene* self = scene_table::find_scene(scene);
  if (self == nullptr) {
    return links;
  }
  // The keyboards, the songs and the lessons offer the same place, home, so their buttons are few; the
  // title's picture menu leads on to everything else. (The drums and the picture book keep the longer
  // rows, so that both navigators' every way stays on some screen.)
  const bool home_only = leads_only_home(scene);
  const bool from_title = scene == scene_table::kTitle;
  for (const scene_table::Scene& target : scene_table::kScenes) {
    if (target.name == scene) {
      continue;
    }
    const bool to_title = target.name == scene_table::kTitle;
    if (home_only && !to_title) {
      continue;
    }
    if (self->navigator == Navigator::SceneC01) {
      if (const auto* r = scene_table::route_to(kSceneC01Routes, target.name)) {
        links.push_back({std::string(r->handler), std::string(target.name), Navigator::SceneC01});
      }
      continue;
    }
    // The title reaches the picture book by the smaller navigator's way, which no other screen offers
    // now that the electronic piano leads only home (the larger navigator's way is on the songs, drums and
    // lesson screens).
    if (from_title && target.name == scene_table::kPictureBook) {
      const auto* r = scene_table::route_to(kSceneC01Routes, target.name);
      links.push_back({std::string(r->handler), std::string(target.name), Navigator::SceneC01});
      continue;
    }
    if (to_title && !self->lang_toggle) {
      const auto* r = scene_table::route_of(kSceneC01Routes, &SceneC01::ONTitle);
      links.push_back({std::string(r->handler), std::string(target.name), Navigator::SceneC01});
      continue;
    }
    // From the title, the first keyboard screen is reached by the load that carries the toggle; from
    // anywhere else by the plain load.
    const auto* r =
        target.name == scene_table::kPiano
            ? scene_table::route_of(kSceneCRoutes, from_title ? &SceneC::ONScene1 : &SceneC::ONSceneA1)
            : scene_table::route_to(kSceneCRoutes, target.name);
    if (r != nullptr) {
      links.push_back({std::string(r->handler), std::string(target.name), Navigator::SceneC});
    }
  }
  return links;
}

namespace {

// The share of a menu card that the place's picture fills.
constexpr float kNavCardPicture = 0.78F;

// The default block of navigation buttons at the top right, and the parents' controls beside it.
struct NavBlock {
  // Declaration order matters: rows is computed from columns, and left from columns and step, and
  // members are initialised in the order they are declared.
  int columns;
  int rows;
  float step;
  float left;  // canvas x of the block's left edge (its top row is the widest)
  float top;

  // Columns are held to at least 1, so an empty link list does not divide by zero and gives 0
  // rows. Nine links in 5 columns give (9 + 4) / 5 = 2 rows. The gap added back in `left` is the
  // one that step counts after the last button, where none is needed.
  NavBlock(int count, const NavStyle& style)
      : columns(std::max(1, std::min(style.columns, count))),
        rows((count + columns - 1) / columns),
        step(style.size + kButtonGap),
        left(kCanvasHalfWidth - kEdgeGap - static_cast<float>(columns) * step + kButtonGap),
        top(kCanvasHalfHeight - kEdgeGap) {}

  float width() const { return kCanvasHalfWidth - kEdgeGap - left; }
  float height() const { return static_cast<float>(rows) * step - kButtonGap; }
  // Button `i` of `count`: rows fill from the top, each row ends at the right edge.
  host::Vec2 centre(int i, int count, float size) const {
    const int row = i / columns;
    const int in_row = std::min(columns, count - row * columns);
    const int from_right = in_row - 1 - i % columns;
    return {kCanvasHalfWidth - kEdgeGap - size / 2 - static_cast<float>(from_right) * step,
            top - size / 2 - static_cast<float>(row) * step};
  }
  // The parents' controls stand apart from the navigation, left of its top row.
  host::Vec2 parent_controls(float size) const {
    constexpr float kApart = 3 * kButtonGap;
    return {left - kApart - parent_controls_width(size) / 2, top - size / 2};
  }
};

}  // namespace

float navigation_left(std::string_view scene, const NavStyle& style) {
  const NavBlock block(static_cast<int>(navigation(scene).size()), style);
  const host::Vec2 parents = style.parent_controls.value_or(block.parent_controls(style.parent_size));
  return std::min(block.left, parents.x - parent_controls_width(style.parent_size) / 2);
}

NavStyle home_at_top_right() {
  NavStyle style{.size = kBigButton, .parent_size = kBigButton};
  const float home_left = kCanvasHalfWidth - kEdgeGap - kBigButton;
  style.parent_controls =
      host::Vec2{home_left - 3 * kButtonGap - parent_controls_width(kBigButton) / 2, kBigTopRowY};
  return style;
}

void add_navigation(Screen& screen, std::string_view scene, const NavStyle& style) {
  const std::vector<NavLink> links = navigation(scene);
  host::World& w = screen.world();
  SceneC* full = nullptr;
  SceneC01* small = nullptr;
  for (const NavLink& l : links) {
    if (l.navigator == Navigator::SceneC && full == nullptr) {
      full = &w.create(screen.unique_name("SceneC")).add<SceneC>();
    }
    if (l.navigator == Navigator::SceneC01 && small == nullptr) {
      small = &w.create(screen.unique_name("SceneC01")).add<SceneC01>();
    }
  }
  const int count = static_cast<int>(links.size());
  const NavBlock block(count, style);
  // A block of two rows is one element, so on a taller screen its rows follow the top edge together.
  const bool grouped = style.positions.empty() && block.rows > 1;
  const host::Vec2 block_centre{block.left + block.width() / 2, block.top - block.height() / 2};
  const host::Object parent =
      grouped
          ? screen.group("Navigation", {.position = block_centre, .size = {block.width(), block.height()}})
          : host::Object{};
  for (int i = 0; i < count; ++i) {
    const NavLink& l = links[static_cast<std::size_t>(i)];
    const scene_table::Scene* target = scene_table::find_scene(l.scene);
    host::Vec2 at = static_cast<std::size_t>(i) < style.positions.size()
                        ? style.positions[static_cast<std::size_t>(i)]
                        : block.centre(i, count, style.size);
    if (grouped) {
      at = {at.x - block_centre.x, at.y - block_centre.y};
    }
    const std::string icon = target != nullptr ? std::string(target->icon) : std::string();
    const bool card = !style.card.empty();
    const ImageDef def{.name = l.object,
                       .rect = {.position = at, .size = {style.size, style.size}},
                       .picture = card ? style.card : icon,
                       .type = card ? host::ImageType::Sliced : host::ImageType::Simple};
    const host::Object button =
        l.navigator == Navigator::SceneC
            ? screen.button<SceneC>(def, full,
                                    scene_table::route_named(scene_table::kSceneCRoutes, l.object)->go,
                                    nullptr, parent)
            : screen.button<SceneC01>(def, small,
                                      scene_table::route_named(scene_table::kSceneC01Routes, l.object)->go,
                                      nullptr, parent);
    if (card) {
      // The place's picture fills the card; a press on it is the card's.
      const float side = kNavCardPicture * style.size;
      screen.image(
          {.name = l.object + "Picture", .rect = {.size = {side, side}}, .picture = icon, .raycast = false},
          button);
    }
    mark_held_by_lock(screen, button);
  }
  add_parent_controls(screen, style.parent_controls.value_or(block.parent_controls(style.parent_size)),
                      style.parent_size);
}

// ---- sound ----

std::string note_clip(std::string_view voice, SoundManager::Note note) {
  // This clip is shared by all voices, so it has no voice folder; the other notes are named voice,
  // slash, note name.
  if (note == SoundManager::Note::omedeS) {
    return "omedeS";
  }
  return std::string(voice) + "/" + std::string(SoundManager::NoteName(note));
}

namespace {
// The loops over kNoteCount depend on the Note values running from 0 without gaps.
SoundManager::Note nth_note(int i) { return static_cast<SoundManager::Note>(i); }
}  // namespace

SoundManager& add_note_player(Screen& screen, std::string_view voice) {
  host::Object o = screen.world().create(screen.unique_name("SoundManager"));
  o.add<host::AudioSource>();
  auto& player = o.add<SoundManager>();
  for (int i = 0; i < SoundManager::kNoteCount; ++i) {
    *player.clip_for(nth_note(i)) = screen.clip(note_clip(voice, nth_note(i)));
  }
  return player;
}

// Names the clips that add_note_player loads for the same voice, in the same order.
std::vector<std::string> note_player_clips(std::string_view voice) {
  std::vector<std::string> names;
  names.reserve(SoundManager::kNoteCount);
  for (int i = 0; i < SoundManager::kNoteCount; ++i) {
    names.push_back(note_clip(voice, nth_note(i)));
  }
  return names;
}

void add_held_marks(Screen& screen, const KeyRow& row) {
  for (host::Object key : row.keys) {
    const host::LayoutRect* r = key.get<host::LayoutRect>();
    if (r == nullptr) {
      continue;
    }
    auto& held = key.add<KeyHeldMark>();
    // Over the whole key, whatever its pivot.
    const host::Vec2 centre{(0.5F - r->pivot.x) * r->size.x, (0.5F - r->pivot.y) * r->size.y};
    held.mark = screen.image({.name = key.name() + "Held",
                              .rect = {.position = centre, .size = r->size},
                              .picture = "KeyHeld",
                              .type = host::ImageType::Sliced,
                              .raycast = false,
                              .active = false},
                             key);
    screen.wire(key, &held, &KeyHeldMark::Down, &KeyHeldMark::Up);
  }
}

// ---- effects ----

namespace {

// One row per shot: the prefab's name, its picture, and the generator field that receives it. Name
// and picture differ only in the first row.
struct EffectTemplate {
  std::string_view field;
  std::string_view picture;
  host::Object BulleteGenerator::*slot;
};

// The twelve shots of effect kind 4, in the note colours.
constexpr std::array<EffectTemplate, 12> kNoteShots{{
    {"BulletR01Template", "BulletR01", &BulleteGenerator::BulletR01Template},
    {"BulletR02", "BulletR02", &BulleteGenerator::BulletR02},
    {"BulletR03", "BulletR03", &BulleteGenerator::BulletR03},
    {"BulletR04", "BulletR04", &BulleteGenerator::BulletR04},
    {"BulletR05", "BulletR05", &BulleteGenerator::BulletR05},
    {"BulletR06", "BulletR06", &BulleteGenerator::BulletR06},
    {"BulletR07", "BulletR07", &BulleteGenerator::BulletR07},
    {"BulletR01S", "BulletR01S", &BulleteGenerator::BulletR01S},
    {"BulletR02S", "BulletR02S", &BulleteGenerator::BulletR02S},
    {"BulletR04S", "BulletR04S", &BulleteGenerator::BulletR04S},
    {"BulletR05S", "BulletR05S", &BulleteGenerator::BulletR05S},
    {"BulletR06S", "BulletR06S", &BulleteGenerator::BulletR06S},
}};

// Effects take no presses, so a key under a flying effect still plays.
host::Object effect(Screen& screen, std::string_view name, std::string_view picture, host::Vec2 size,
                    host::Vec2 pivot = {0.5F, 0.5F}, host::ImageType type = host::ImageType::Simple) {
  return screen.prefab({.name = std::string(name),
                        .rect = {.size = size, .pivot = pivot},
                        .picture = std::string(picture),
                        .type = type});
}

}  // namespace

// Fills the generator with one template per effect, each already carrying its own behaviour
// component. The generator also gets the canvas.
BulleteGenerator& add_effects(Screen& screen) {
  host::Object o = screen.world().create(screen.unique_name("BulleteGenerator"));
  auto& g = o.add<BulleteGenerator>();
  g.Canvas = screen.canvas();

  g.BulletA01Template = effect(screen, "BulletA01Template", "BulletA01", {48, 96});
  g.BulletA01Template.add<BulletController>();
  // The beam grows upwards from the key's column: its pivot is its lower edge.
  g.LarserATemplate =
      effect(screen, "LarserATemplate", "Beam", {48, 128}, {0.5F, 0}, host::ImageType::Sliced);
  g.LarserATemplate.add<LarserA>();
  g.LightOrenge = effect(screen, "LightOrenge", "LightOrange", {128, 128});
  g.LightOrenge.add<LightOrenge>();
  // These shots use the same BulletController as BulletA01; only picture and field change from row
  // to row.
  for (const EffectTemplate& t : kNoteShots) {
    host::Object shot = effect(screen, t.field, t.picture, {48, 96});
    shot.add<BulletController>();
    g.*(t.slot) = shot;
  }
  g.SbA = effect(screen, "SbA", "Bubble", {96, 96});
  g.SbA.add<SbA>();
  // Small enough that the bubble of a neighbouring key (0.4 world units away) misses a star.
  g.SbA.add<host::CircleCollider2D>().radius = 12;
  g.LightPink = effect(screen, "LightPink", "LightPink", {128, 128});
  g.LightPink.add<LightPink>();
  return g;
}

// ---- congratulation and stars ----

namespace {

// The burst around the panel: stars and confetti strips in the note colours, alternating.
constexpr int kBurstPieces = 14;
// Packed as 0xRRGGBB. Seven colours against two alternating shapes means that 14 pieces show each
// colour once as a star and once as a strip: pieces 0 and 7 are both 0xFF4B4B, the first a spark,
// the second confetti.
constexpr std::array<std::uint32_t, 7> kBurstColours{0xFF4B4B, 0xFF9B21, 0xFFD21F, 0x43C85A,
                                                     0x2EB8F0, 0x4A6CFF, 0xA45BE8};

void add_congratulation_motion(Screen& screen, host::Object panel, host::Object glow) {
  host::Object o = screen.world().create(screen.unique_name("omedePMotion"), screen.canvas());
  auto& motion = o.add<CongratulationMotion>();
  motion.panel = panel;
  motion.glow = glow;
  for (int i = 0; i < kBurstPieces; ++i) {
    const bool spark = i % 2 == 0;
    const std::uint32_t hex = kBurstColours[static_cast<std::size_t>(i) % kBurstColours.size()];
    const host::Color colour{static_cast<float>((hex >> 16U) & 0xFFU) / 255.0F,
                             static_cast<float>((hex >> 8U) & 0xFFU) / 255.0F,
                             static_cast<float>(hex & 0xFFU) / 255.0F, 1};
    // Decoration only: presses pass through to the keys and buttons under a piece.
    motion.pieces.push_back(
        screen.image({.name = "omedePiece",
                      .rect = {.position = {}, .size = spark ? host::Vec2{64, 64} : host::Vec2{26, 48}},
                      .picture = spark ? "OmedeSpark" : "OmedeConfetti",
                      .color = colour,
                      .raycast = false,
                      .active = false},
                     panel.parent()));
  }
}

}  // namespace

host::Object add_congratulation(Screen& screen, const RectDef& rect) {
  // The glow lies behind the card; the motion sizes it to the whole screen while it shows. It lets every
  // press through to what lies under it. (Hidden, it is a little smaller than the 16:9 area, so it is no
  // background that follows the screen's shape and no element of an edge.)
  host::Object glow =
      screen.image({.name = "omedeGlow",
                    .rect = {.size = {2 * kCanvasHalfWidth - 100, 2 * kCanvasHalfHeight - 100}},
                    .picture = "OmedeGlow",
                    .raycast = false,
                    .active = false});
  // Shown by the lessons; active at the build so that its own start hides it from the first frame on.
  host::Object panel = screen.image({.tag = "omedeP", .rect = rect, .picture = "Omede1"});
  panel.add<host::AudioSource>();
  auto& p = panel.add<OmedeP>();
  p.omedeP = panel;
  p.hakusyu = screen.clip("hakusyu");
  p.omedPIMG01 = Screen::picture("Omede1");
  p.omedPIMG02 = Screen::picture("Omede2");
  p.omedPIMG03 = Screen::picture("Omede3");
  p.omedPIMG04 = Screen::picture("Omede4");
  // A tap on the card claps once more.
  screen.wire(panel, &p, &OmedeP::omede_down);
  add_congratulation_motion(screen, panel, glow);
  return panel;
}

// Must name every clip that add_congratulation loads.
std::vector<std::string> congratulation_clips() { return {"hakusyu"}; }

std::vector<std::string> note_player_and_congratulation_clips(std::string_view voice) {
  std::vector<std::string> names = note_player_clips(voice);
  // The loop keeps the returned temporary vector alive until it ends, so its strings can be moved
  // out.
  for (std::string& n : congratulation_clips()) {
    names.push_back(std::move(n));
  }
  return names;
}

namespace {

// `name` is both the prefab's name and its picture, and the type argument decides which behaviour
// it carries.
template <class Star>
host::Object star(Screen& screen, std::string_view name, float size) {
  host::Object o = screen.prefab(
      {.name = std::string(name), .rect = {.size = {size, size}}, .picture = std::string(name)});
  // The collider does not follow `size`: StarC is drawn at 160 and the others at 128, yet all have
  // radius 25. It works together with the bubble's radius of 12 in add_effects, so change the two
  // with each other in mind.
  o.add<Star>();
  // Only a bubble from the star's own key reaches it: neighbouring columns lie 0.4 world units apart.
  o.add<host::CircleCollider2D>().radius = 25;
  return o;
}

}  // namespace

// `panel` is the card from add_congratulation, stored here for the lesson to use. The four star
// templates are prefabs, which the manager receives together with the canvas.
LessonManeger& add_star_lesson(Screen& screen, host::Object panel) {
  host::Object o = screen.world().create(screen.unique_name("LessonA"));
  auto& m = o.add<LessonManeger>();
  m.StarA = star<StarA>(screen, "StarA", 128);
  m.StarB = star<StarB>(screen, "StarB", 128);
  m.StarC = star<StarC>(screen, "StarC", 160);
  m.HpbA = star<HpbA>(screen, "HpbA", 128);
  m.Canvas = screen.canvas();
  m.omedeP = panel;
  return m;
}

}  // namespace design
