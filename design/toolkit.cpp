/*
 * Turns plain definitions into world objects: a Screen owns one scaled canvas, and objects created
 * without a parent hang under it. Images and templates share one construction path, while text and
 * groups build their own layout rects. Names pass through one counter per screen, so repeated
 * names stay distinct. Edge anchoring reads the finished layout, so it has to run after the
 * objects it should place exist. The free functions below do the geometry of the keyboard and of
 * button rows.
 */
#include "design/toolkit.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "design/art/catalogue.h"
#include "keyboard/bullete_generator.h"
#include "shell/scene_move.h"

namespace design {

// Both arguments are kept as pointers, so the world and the clip source must outlive the Screen.
Screen::Screen(host::World& world, const ClipSource& clips) : world_(&world), clips_(&clips) {
  canvas_ = world.create(unique_name("Canvas"));
  canvas_.set_local_scale({kCanvasScale, kCanvasScale, kCanvasScale});
}

// The first request gets the name unchanged and later ones get a running number: "changeSprite",
// then "changeSprite.2", then "changeSprite.3".
std::string Screen::unique_name(std::string_view name) {
  const auto it = names_.find(name);
  if (it == names_.end()) {
    names_.emplace(std::string(name), 1);
    return std::string(name);
  }
  ++it->second;
  return std::string(name) + "." + std::to_string(it->second);
}

host::Object Screen::group(std::string_view name, const RectDef& rect, host::Object parent) {
  host::Object o = world_->create(unique_name(name), parent ? parent : canvas_);
  auto& r = o.add<host::LayoutRect>();
  r.size = rect.size;
  r.pivot = rect.pivot;
  r.set_anchored_position(rect.position);
  return o;
}

// An empty name falls back to the tag, so tagged keys and buttons still get a readable object
// name. A template ignores the parent.
host::Object Screen::make(const ImageDef& def, host::Object parent, bool is_template) {
  const std::string& base = def.name.empty() ? def.tag : def.name;
  host::Object o;
  if (is_template) {
    o = world_->create_template(unique_name(base));
  } else {
    o = world_->create(unique_name(base), parent ? parent : canvas_);
  }
  if (!def.tag.empty()) {
    o.set_tag(def.tag);
  }
  auto& rect = o.add<host::LayoutRect>();
  rect.size = def.rect.size;
  rect.pivot = def.rect.pivot;
  rect.set_anchored_position(def.rect.position);
  auto& img = o.add<host::Image>();
  img.picture = def.picture.empty() ? host::PictureRef{} : picture(def.picture);
  img.color = def.color;
  img.type = def.type;
  img.raycast_target = def.raycast;
  // Deactivation comes last, once the components are attached and filled in.
  if (!def.active) {
    o.set_active(false);
  }
  return o;
}

void Screen::anchor_edges() {
  // Which edge a span [low, high] belongs to: 0 the low edge, 1 the high one, 0.5 neither.
  const auto edge = [](float low, float high, float half) {
    const bool near_low = low <= -half + kEdgeBand;
    const bool near_high = high >= half - kEdgeBand;
    // A span near both edges, such as a full-height panel, counts as neither, just like one in the
    // middle.
    return near_low == near_high ? 0.5F : (near_low ? 0.0F : 1.0F);
  };
  struct Box {
    float left, bottom, right, top;
  };
  const auto box_of = [](const host::LayoutRect& rect) {
    const host::Vec2 p = rect.anchored_position();
    // The position is that of the pivot, so the pivot's share of the size is taken off. A key with
    // pivot {0.5, 1} at y 0 and height 200 spans -200 to 0.
    const float left = p.x - rect.pivot.x * rect.size.x;
    const float bottom = p.y - rect.pivot.y * rect.size.y;
    return Box{left, bottom, left + rect.size.x, bottom + rect.size.y};
  };
  const auto is_key = [](host::Object o) { return o.tag().rfind("Key_", 0) == 0; };
  // The keyboard and whatever lies on it (the letter panel) stay together.
  std::optional<Box> keys;
  // The keys' common box must be complete before the second pass, which compares the other objects
  // with it. Only direct children of the canvas are visited, so a button's label gets no anchor of
  // its own.
  for (host::Object o : canvas_.children()) {
    const auto* rect = o.get<host::LayoutRect>();
    if (rect != nullptr && is_key(o)) {
      const Box b = box_of(*rect);
      keys = keys ? Box{std::min(keys->left, b.left), std::min(keys->bottom, b.bottom),
                        std::max(keys->right, b.right), std::max(keys->top, b.top)}
                  : b;
    }
  }
  for (host::Object o : canvas_.children()) {
    const auto* rect = o.get<host::LayoutRect>();
    if (rect == nullptr || is_key(o)) {
      continue;
    }
    const auto [left, bottom, right, top] = box_of(*rect);
    // A centred image over the whole canvas is a background and is made to fill the view. Handling
    // it before the overlap test matters, since it also overlaps the keyboard and would otherwise
    // be left as it is.
    const bool covers = left <= -kCanvasHalfWidth && right >= kCanvasHalfWidth &&
                        bottom <= -kCanvasHalfHeight && top >= kCanvasHalfHeight;
    if (covers && o.get<host::Image>() != nullptr && rect->pivot.x == 0.5F && rect->pivot.y == 0.5F) {
      o.add<host::ScreenAnchor>().fill = true;
      continue;
    }
    // The comparisons are strict, so an object that merely touches the keyboard's box does not
    // count as lying on it and can still be anchored.
    if (keys && left < keys->right && right > keys->left && bottom < keys->top && top > keys->bottom) {
      continue;
    }
    // Only to the top or bottom edge: a row that reaches a side edge (the navigation row) would come apart
    // at the sides of a wide screen, so the sides show more background instead.
    const float y = edge(bottom, top, kCanvasHalfHeight);
    if (y != 0.5F) {
      o.add<host::ScreenAnchor>().anchor = {0.5F, y};
    }
  }
}

host::Object Screen::image(const ImageDef& def, host::Object parent) { return make(def, parent, false); }

// Works on a copy so that raycasting is off whatever the definition says.
host::Object Screen::prefab(const ImageDef& def) {
  ImageDef d = def;
  d.raycast = false;
  return make(d, {}, true);
}

host::Text& Screen::text(const TextDef& def, host::Object parent) {
  host::Object o = world_->create(unique_name(def.name), parent ? parent : canvas_);
  auto& rect = o.add<host::LayoutRect>();
  rect.size = def.rect.size;
  rect.pivot = def.rect.pivot;
  rect.set_anchored_position(def.rect.position);
  auto& t = o.add<host::Text>();
  t.text = def.text;
  t.color = def.color;
  t.font_size = def.font_size;
  if (!def.active) {
    o.set_active(false);
  }
  return t;
}

host::Text& Screen::label(host::Object button, std::string text, float font_size, host::Color color) {
  const host::LayoutRect* r = button.get<host::LayoutRect>();
  const host::Vec2 size = r != nullptr ? r->size : host::Vec2{100, 100};
  const host::Vec2 pivot = r != nullptr ? r->pivot : host::Vec2{0.5F, 0.5F};
  // Centred on the button whatever its pivot.
  const host::Vec2 centre{(0.5F - pivot.x) * size.x, (0.5F - pivot.y) * size.y};
  return this->text({.name = button.name() + "Label",
                     .rect = {.position = centre, .size = size},
                     .text = std::move(text),
                     .color = color,
                     .font_size = font_size},
                    button);
}

void Screen::app_state() { world_->create(unique_name("SceneMove")).add<SceneMove>(); }

// With no clip source, or an empty one, the result is an empty reference and the screen can still
// be built.
host::ClipRef Screen::clip(std::string_view name) const {
  return (clips_ != nullptr && *clips_) ? (*clips_)(name) : host::ClipRef{};
}

host::PictureRef Screen::picture(std::string_view name) { return design::picture(name); }

// ---- the keyboard ----

float key_column(const KeyInfo& key) { return BulleteGenerator::column_x(key.column); }

bool is_black(const KeyInfo& key) { return key.shape == KeyShape::G2S; }

// Gives the left and right edge in scaled world units, not canvas units. The count relies on the
// key table running from low to high.
std::array<float, 2> key_span(const KeyInfo& key) {
  // The white keys below this one in the table give its place in the row.
  int whites_below = 0;
  for (const KeyInfo& k : all_keys()) {
    if (k.tag == key.tag) {
      break;
    }
    whites_below += is_black(k) ? 0 : 1;
  }
  if (is_black(key)) {
    // A black key straddles the boundary between two white ones: with one white key before it, it
    // is centred on the left edge of the second.
    const float gap = keys::white_left(whites_below);
    return {(gap - keys::kBlackWidth / 2) * kCanvasScale, (gap + keys::kBlackWidth / 2) * kCanvasScale};
  }
  const float left = keys::white_left(whites_below);
  return {left * kCanvasScale, (left + keys::kWhiteWidth) * kCanvasScale};
}

// Looks up by note name, not by tag; an unknown name yields an empty object, which the caller must
// check for.
host::Object KeyRow::key(std::string_view note_name) const {
  const auto all = all_keys();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].note_name == note_name) {
      return keys[i];
    }
  }
  return {};
}

KeyRow key_row(Screen& screen, const KeyRowDef& def) {
  KeyRow row;
  const auto all = all_keys();
  // White keys are created first and black ones second, so the black keys lie on top where they
  // overlap. The slot in the row is still the table index, which lets callers pair keys[i] with
  // all_keys()[i].
  for (const bool black : {false, true}) {
    for (std::size_t i = 0; i < all.size(); ++i) {
      const KeyInfo& k = all[i];
      if (is_black(k) != black) {
        continue;
      }
      const auto span = key_span(k);
      // Undoes the scaling of key_span, because the canvas applies it again to its children.
      const float left = span[0] / kCanvasScale;
      const float width = (span[1] - span[0]) / kCanvasScale;
      const float height = black ? def.black_height : def.white_height;
      // The pivot sits at the middle of the key's upper edge.
      row.keys[i] = screen.image(
          {.tag = std::string(k.tag),
           .rect = {.position = {left + width / 2, def.top}, .size = {width, height}, .pivot = {0.5F, 1}},
           .picture = std::string(k.released_picture)});
    }
  }
  return row;
}

// ---- rows of buttons ----

std::vector<float> row_from_right(int count, float step, float right_edge) {
  // Centres run from left to right, the last one half a step inside the right edge: 3 buttons,
  // step 100 and edge 500 give 250, 350, 450. A zero or negative count gives an empty row.
  std::vector<float> xs;
  xs.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    xs.push_back(right_edge - step / 2 - static_cast<float>(count - 1 - i) * step);
  }
  return xs;
}

std::vector<float> row_centred(int count, float step, float centre) {
  std::vector<float> xs;
  xs.reserve(static_cast<std::size_t>(std::max(count, 0)));
  // Half of the count - 1 gaps lie left of the centre: 4 buttons with step 200 around 0 start at
  // -300 and end at 300, and a single button sits on the centre itself.
  const float first = centre - step * static_cast<float>(count - 1) / 2;
  for (int i = 0; i < count; ++i) {
    xs.push_back(first + static_cast<float>(i) * step);
  }
  return xs;
}

}  // namespace design
