#pragma once

// The scene toolkit: small settings structs with defaults, and a Screen that turns them into objects
// under the scene's Canvas. The screen layer is 100 canvas units per world unit; the 16:9 view shows
// canvas x -889 .. 889 and y -500 .. 500. Every rectangle below is in canvas units.
//
//   design::Screen s(world, clips);
//   host::Object b = s.button({.name = "kirakira", .rect = {.position = {0, 200}}, .picture = "Pill"},
//                             &mode_but, &ModeBut::kirakira);
//
// Naming: a name used twice in one scene gets ".2", ".3", … (a second object wired to one handler).

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "design/key_geometry.h"
#include "host/audio_clip.h"
#include "host/math.h"
#include "host/object.h"
#include "host/picture.h"
#include "host/ui.h"
#include "host/world.h"
#include "keyboard/key_table.h"

// The settings structs are meant to be filled with designated initializers that name only what differs
// from the defaults; g++ 12 warns about every member left out, which is here the point.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

namespace design {

using ClipSource = std::function<host::ClipRef(std::string_view name)>;

inline constexpr float kCanvasScale = 0.01F;    // world units per canvas unit
inline constexpr float kCanvasHalfWidth = 889;  // 16:9 at a half height of 500
inline constexpr float kCanvasHalfHeight = 500;
// The smallest side of a button: 48 CSS px (about 9 mm), what a small child's finger hits, on the smallest
// screen the toy is made for, a phone in landscape at 844×390 CSS px. That screen is wider than 16:9, so
// the camera fits the 16:9 area to its height: the 1000 canvas units of height span its 390 px.
inline constexpr float kPhoneHeightPx = 390;
inline constexpr float kMinTouchPx = 48;
consteval float whole_units_up(float units) {
  const auto whole = static_cast<float>(static_cast<int>(units));
  return whole < units ? whole + 1 : whole;
}
inline constexpr float kMinButton = whole_units_up(kMinTouchPx * 2 * kCanvasHalfHeight / kPhoneHeightPx);
// An element whose rectangle comes this close to the top or bottom of the 16:9 area (and not to the
// opposite one) belongs to that edge.
inline constexpr float kEdgeBand = 120;

struct RectDef {
  host::Vec2 position{};  // anchored position: the pivot's place in the parent
  host::Vec2 size{100, 100};
  host::Vec2 pivot{0.5F, 0.5F};
};

struct ImageDef {
  std::string name;
  std::string tag;  // an object with a tag is named after it when `name` is empty
  RectDef rect;
  std::string picture;  // catalogue name; empty: a plain coloured rectangle
  host::Color color{1, 1, 1, 1};
  host::ImageType type = host::ImageType::Simple;
  bool raycast = true;  // false: presses pass through (decoration, effects)
  bool active = true;
};

struct TextDef {
  std::string name;
  RectDef rect{.size = {300, 60}};
  std::string text;
  host::Color color{0.16F, 0.18F, 0.36F, 1};
  float font_size = 40;
  bool active = true;
};

// Builds the objects of one scene. Made inside a scene builder; creates the Canvas at once.
class Screen {
 public:
  Screen(host::World& world, const ClipSource& clips);

  host::World& world() const { return *world_; }
  host::Object canvas() const { return canvas_; }

  // A name not used before in this scene: `name`, else "<name>.2", "<name>.3", …
  std::string unique_name(std::string_view name);

  // A container with a rectangle and no image (takes no presses itself). Parent: the Canvas.
  host::Object group(std::string_view name, const RectDef& rect = {}, host::Object parent = {});
  host::Object image(const ImageDef& def, host::Object parent = {});
  host::Text& text(const TextDef& def, host::Object parent = {});
  // A caption centred on a button (takes no presses: the button under it does).
  host::Text& label(host::Object button, std::string text, float font_size = 34,
                    host::Color color = {0.16F, 0.18F, 0.36F, 1});

  // An image whose press (and release) calls a handler of `target`.
  template <class T>
  host::Object button(const ImageDef& def, T* target, void (T::*press)(), void (T::*release)() = nullptr,
                      host::Object parent = {}) {
    host::Object o = image(def, parent);
    wire(o, target, press, release);
    return o;
  }
  template <class T>
  void wire(host::Object o, T* target, void (T::*press)(), void (T::*release)() = nullptr) {
    if (press != nullptr) {
      world_->on_press(o, target, press);
    }
    if (release != nullptr) {
      world_->on_release(o, target, release);
    }
  }

  // A template object (out of the scene until cloned) with an image that takes no presses.
  host::Object prefab(const ImageDef& def);

  // Every scene carries an app state, so any scene can be the first one loaded.
  void app_state();

  // Called once the scene is built: on a screen of another shape than 16:9, a full-screen background
  // grows to cover it and an element near the top or bottom edge follows that edge. The keyboard stays:
  // key effects and stars are placed in world units by its columns and heights.
  void anchor_edges();

  host::ClipRef clip(std::string_view name) const;
  static host::PictureRef picture(std::string_view name);

 private:
  host::Object make(const ImageDef& def, host::Object parent, bool is_template);

  host::World* world_;
  const ClipSource* clips_;
  host::Object canvas_;
  std::map<std::string, int, std::less<>> names_;
};

// ---- the keyboard ----

// World x of each key's column: where its effects are thrown and its stars hang (-7.4 … 7.4).
float key_column(const KeyInfo& key);
bool is_black(const KeyInfo& key);

// The key pictures are drawn for these defaults: the red lesson key's star sits between the black keys'
// lower ends and the letter discs.
struct KeyRowDef {
  float top = keys::kTop;                   // canvas y of the keyboard's upper edge
  float white_height = keys::kWhiteHeight;  // white keys fill the lower half of the screen
  float black_height = keys::kBlackHeight;  // black keys hang from the top edge, shorter
};

// The 23 key objects, white keys first and the black keys after them, so the black keys lie on top.
// Each is tagged "Key_<note>", named after its tag and shows its released picture ("C3A01"). The white
// keys are of one width side by side, each black key is centred on the gap between its two white
// neighbours (key_geometry.h); every key covers its own column, top to bottom.
struct KeyRow {
  std::array<host::Object, 23> keys{};  // key-table order, G2 first
  host::Object key(std::string_view note_name) const;
};
KeyRow key_row(Screen& screen, const KeyRowDef& def = {});
// The left and right world x of a key's rectangle.
std::array<float, 2> key_span(const KeyInfo& key);

// ---- rows of buttons ----

// Centres of `count` buttons of pitch `step` in a row ending at `right_edge` (canvas x).
std::vector<float> row_from_right(int count, float step, float right_edge);
// Centres of `count` buttons of pitch `step` centred on `centre`.
std::vector<float> row_centred(int count, float step, float centre = 0);

}  // namespace design
