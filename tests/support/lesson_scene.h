#pragma once

// Lesson-screen scenes for tests, built on the keyboard scene of keyboard_scene.h.
//
// Key lessons (build_key_lesson_scene): the 23 keys carry KeyDownL2 (press -> KeyTauch,
// release -> KeyUp) and show synthetic shape pictures named "<shape>Up", "<shape>Down",
// "<shape>red" ("C3Up", "G2SDown", "D3red"); the first key of a song is painted "red_key".
// - "AppState": the SceneMove.
// - "LessonSelect": ModeBut, its texts on child objects, wired to the buttons "EasyButton",
//   "NormalButton" (top left) and the eight song buttons "Song1".."Song8" on the song-choice
//   panel "SongPanel" (top row).
// - "TouchArea": the easy-mode touch area over the whole keyboard, carrying LEe (press ->
//   eazyTauchL01, release -> eazyTauchL01UP).
// - "Congrats": the congratulation panel, tagged "omedeP", top right, with OmedeP, an Image, an
//   AudioSource; pictures "omede1".."omede4", applause clip "hakusyu"; press -> omede_down.
//
// Star lessons (build_star_lesson_scene): KeyDown keys that throw the spawner's bubble, "LessonA"
// with LessonManeger, star templates "StarA", "StarB", "StarC", "HpbA" (an Image that takes no
// presses, a CircleCollider2D of 0.4 world units), the congratulation panel, the effect-choice
// buttons "ButtonA00".."ButtonA04", "ButtonB01", "ButtonB02" (ButtonA; pictures "<name>on" /
// "<name>off", ButtonA00 arranged to start selected) and the lesson menu: "MenuButton" (ButtonL
// ActiveMenu) with the menu panel "Menu" holding "MenuTwinkle" and "MenuBirthday" (ButtonL song
// buttons) and the title text "Title".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/headless.h"
#include "host/ui.h"
#include "host/world.h"
#include "lessons/button_a.h"
#include "lessons/button_l.h"
#include "lessons/key_down_l2.h"
#include "lessons/l_ee.h"
#include "lessons/lesson_maneger.h"
#include "lessons/mode_but.h"
#include "lessons/omede_p.h"
#include "shell/scene_move.h"
#include "tests/support/keyboard_scene.h"

namespace starkeys_test {

struct KeyLessonScene {
  KeyboardScene kb;
  host::Ref<SceneMove> state;
  host::Ref<ModeBut> mode;
  host::Ref<LEe> easy;
  host::Ref<OmedeP> omede;
  host::Object song_panel;
  host::Object touch_area;
  host::Object panel;
  host::Object easy_button;
  host::Object normal_button;
  std::array<host::Object, 8> song_buttons{};
  host::Ref<host::Text> mode_label;
  host::Ref<host::Text> title;
  std::array<host::Ref<host::Text>, 8> labels{};
};

// Builds the key-lesson scene with the app state's New_Lang set before the first frame.
KeyLessonScene build_key_lesson_scene(host::World& world, std::int32_t new_lang);

struct StarLessonScene {
  KeyboardScene kb;
  host::Ref<LessonManeger> keeper;
  host::Ref<OmedeP> omede;
  host::Object panel;
  std::array<host::Object, 5> effect_buttons{};  // ButtonA00..ButtonA04
  host::Object twinkle_button;                   // ButtonB01
  host::Object birthday_button;                  // ButtonB02
  host::Object menu_button;
  host::Object menu;
  host::Object menu_twinkle;
  host::Object menu_birthday;
  host::Ref<host::Text> title;
};

// menu_once: the menu's song buttons are one-time buttons (StaerCount 1).
StarLessonScene build_star_lesson_scene(host::World& world, bool menu_once = false);

}  // namespace starkeys_test
