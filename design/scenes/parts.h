#pragma once

// Pieces that several screens share: the navigation row, the note player, the effect spawner with its
// templates, the star lesson, the congratulation panel. Each `add_…` builds its piece; the matching
// `…_clips` names the sound clips it asks for, from the same tables.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/scenes/parent_controls.h"
#include "design/toolkit.h"
#include "host/object.h"
#include "keyboard/bullete_generator.h"
#include "keyboard/sound_manager.h"
#include "lessons/lesson_maneger.h"
#include "shell/scene_table.h"

namespace design {

using Navigator = scene_table::Navigator;

// A navigation button: the object (named after its handler), the scene it loads and whose handler.
struct NavLink {
  std::string object;
  std::string scene;
  Navigator navigator;
};

bool is_keyboard_screen(std::string_view scene);
// A screen of few buttons whose only way off is home: the keyboards, the songs and the lessons.
bool leads_only_home(std::string_view scene);

// The navigation buttons of a scene: every other screen its navigator reaches. On a SceneC screen without
// a "Lang" toggle the way home is SceneC01's ONTitle, since SceneC's would find no toggle to carry.
std::vector<NavLink> navigation(std::string_view scene);

// Where the navigation buttons go: by default a block at the top right, `columns` buttons a row, filled
// from the top row down, each row ending at the right edge; the parents' controls sit left of its top row.
struct NavStyle {
  float size = kMinButton;
  int columns = 5;
  // Explicit centres (canvas units), one per link; empty: the block at the top right.
  std::vector<host::Vec2> positions;
  // The centre of the lock button and the parents' panel button side by side; empty: left of the block.
  std::optional<host::Vec2> parent_controls;
  float parent_size = kMinButton;  // the side of each of the two
  // A picture menu: each button is a card of this (sliced) picture with the place's picture on it;
  // empty: each button is the place's picture itself.
  std::string card;
};

// The way home as a big button at the top right, the parents' two controls as big left of it.
NavStyle home_at_top_right();

// Adds the navigator(s), the navigation buttons (held by the child lock) and the parents' controls. Call it
// last, so the buttons lie on top.
void add_navigation(Screen& screen, std::string_view scene, const NavStyle& style = {});
// The canvas x where what add_navigation puts in the top row begins: the top row is free left of it.
float navigation_left(std::string_view scene, const NavStyle& style = {});

// ---- sound ----

// "<voice>/<note>" for the keys, "omedeS" for the jingle.
std::string note_clip(std::string_view voice, SoundManager::Note note);
SoundManager& add_note_player(Screen& screen, std::string_view voice);
std::vector<std::string> note_player_clips(std::string_view voice);

// Each key wears a golden rim while it is held (KeyHeldMark). Call it after the keys' own handlers are
// wired, so the rim follows what the key does.
void add_held_marks(Screen& screen, const KeyRow& row);

// ---- effects and lessons ----

// The effect spawner with all seventeen templates (each named after its field) under the Canvas.
BulleteGenerator& add_effects(Screen& screen);

// The congratulation panel, tagged "omedeP": a card with four pictures and the applause. Each time it turns
// visible it grows in with a bounce and a burst of stars and confetti (CongratulationMotion).
host::Object add_congratulation(Screen& screen, const RectDef& rect);
// Its size in the open middle of the key lesson: large, in the card's 4:3, between the song's title and the
// keys.
inline constexpr host::Vec2 kCongratulationSize{400, 300};
// Its size and place on the screens with a two-row navigation block (the keyboards, the star lesson): the
// corner under the block's second row and above the keys, so the card, which stays shown after a star
// lesson, covers no button and no key; its bounce stays inside the 16:9 area.
inline constexpr host::Vec2 kCornerCongratulationSize{360, 270};
inline constexpr host::Vec2 kCornerCongratulationAt{680, 93};
std::vector<std::string> congratulation_clips();
// The clips of a screen with a note player and the congratulation panel: the notes, then the applause.
std::vector<std::string> note_player_and_congratulation_clips(std::string_view voice);

// The progress keeper on "LessonA" with the four star templates; stars hang under the Canvas.
LessonManeger& add_star_lesson(Screen& screen, host::Object panel);

// Colours and sizes the screens share.
inline constexpr host::Color kInk{0.16F, 0.18F, 0.36F, 1};
inline constexpr float kNavButton = kMinButton;  // navigation buttons, canvas units
inline constexpr float kEdgeGap = 6;             // between a button and the edge of the 16:9 area
inline constexpr float kButtonGap = 10;          // between neighbouring buttons
inline constexpr float kButtonPitch = kMinButton + kButtonGap;
inline constexpr float kNavRowY = kCanvasHalfHeight - kEdgeGap - kMinButton / 2;  // centre of the top row
inline constexpr float kNavRow2Y = kNavRowY - kButtonPitch;  // the navigation block's second row
inline constexpr float kToolRowY = 150;  // centre of the row of effect buttons and toggles
// A button a small child finds at a glance: at least 64 CSS px on a phone in landscape (the 1000 units of
// height span its 390 px) and 96 px on a 1024×768 tablet (the 1778 units of width span its 1024 px), with a
// little to spare for rounding.
inline constexpr float kBigButton = whole_units_up(std::max(64.0F * 2 * kCanvasHalfHeight / kPhoneHeightPx,
                                                            96.0F * 2 * kCanvasHalfWidth / 1024)) +
                                    5;
// The centre of a row of them along the top.
inline constexpr float kBigTopRowY = kCanvasHalfHeight - kEdgeGap - kBigButton / 2;
// The centre x of the top row's slot `i` from the left edge, for buttons of the smallest size.
constexpr float left_slot_x(int i) {
  return -kCanvasHalfWidth + kEdgeGap + kMinButton / 2 + static_cast<float>(i) * kButtonPitch;
}

}  // namespace design
