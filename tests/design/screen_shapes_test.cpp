#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "design/install.h"
#include "design/scenes/parts.h"
#include "design/toolkit.h"
#include "host/headless.h"

// Every scene on screens of other shapes than 16:9: backgrounds cover the whole screen, rows at the top
// and bottom keep to their edge, everything else (the keyboard above all) stays where it is at 16:9, and
// presses on the screen still reach every button.

namespace {

const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

struct Shape {
  const char* name;
  float width, height;            // pixels
  float half_width, half_height;  // world units the screen shows either side of the centre
};

const Shape kShapes[] = {
    {"4:3", 1024, 768, 8.8889F, 6.6667F},
    {"16:10", 1280, 800, 8.8889F, 5.5556F},
    {"19.5:9", 2340, 1080, 10.8333F, 5.0F},
};

struct Box {
  float x0, y0, x1, y1;  // world units
};

Box box_of(host::Object o) {
  const host::LayoutRect* r = o.get<host::LayoutRect>();
  const host::Affine t = o.world_transform();
  const host::Vec3 a = t.apply({-r->pivot.x * r->size.x, -r->pivot.y * r->size.y, 0});
  const host::Vec3 b = t.apply({(1 - r->pivot.x) * r->size.x, (1 - r->pivot.y) * r->size.y, 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Every object with a rectangle in the scene, by name (names are unique within a scene).
void collect(host::Object o, std::map<std::string, host::Object>& out) {
  if (o.get<host::LayoutRect>() != nullptr) {
    out.emplace(o.name(), o);
  }
  for (const host::Object c : o.children()) {
    collect(c, out);
  }
}

// The screen element an object belongs to: its ancestor (or itself) right under the Canvas.
host::Object element_of(host::Object o) {
  while (o.parent() && o.parent().name() != "Canvas") {
    o = o.parent();
  }
  return o;
}

struct Toy {
  host::HeadlessHost h;
  Toy(const std::string& scene, float width, float height) {
    h->camera().screen_width = width;
    h->camera().screen_height = height;
    design::install(h.world(), tones());
    EXPECT_TRUE(h->load_scene_now(scene));
    h.step(2);
  }
  std::map<std::string, host::Object> objects() {
    std::map<std::string, host::Object> out;
    collect(h->find_by_name("Canvas"), out);
    return out;
  }
};

class SceneOnShapes : public ::testing::TestWithParam<std::string> {};

void expect_filled_and_in_place(const std::string& scene, const Shape& shape) {
  SCOPED_TRACE(shape.name);
  Toy wide(scene, 1920, 1080);
  Toy toy(scene, shape.width, shape.height);
  const float extra_y = shape.half_height - 5.0F;
  auto reference = wide.objects();
  int backgrounds = 0;
  int moved = 0;
  for (const auto& [name, o] : toy.objects()) {
    ASSERT_TRUE(reference.count(name) != 0) << name;
    const Box was = box_of(reference.at(name));
    const Box is = box_of(o);
    const bool full = was.x0 <= -8.88F && was.x1 >= 8.88F && was.y0 <= -4.99F && was.y1 >= 4.99F;
    if (full && o.parent().name() == "Canvas" && o.get<host::Image>() != nullptr) {
      // A background: it covers the whole screen.
      ++backgrounds;
      EXPECT_LE(is.x0, -shape.half_width + 1e-3F) << name;
      EXPECT_GE(is.x1, shape.half_width - 1e-3F) << name;
      EXPECT_LE(is.y0, -shape.half_height + 1e-3F) << name;
      EXPECT_GE(is.y1, shape.half_height - 1e-3F) << name;
      continue;
    }
    // Same size; the same place, or moved by the extra height to keep its distance to the top or bottom.
    EXPECT_NEAR(is.x1 - is.x0, was.x1 - was.x0, 1e-3F) << name;
    EXPECT_NEAR(is.y1 - is.y0, was.y1 - was.y0, 1e-3F) << name;
    EXPECT_NEAR(is.x0, was.x0, 1e-3F) << name;
    const float dy = is.y0 - was.y0;
    const bool kept = std::fabs(dy) < 1e-3F || std::fabs(std::fabs(dy) - extra_y) < 1e-3F;
    EXPECT_TRUE(kept) << name << " moved by " << dy;
    moved += std::fabs(dy) > 1e-3F ? 1 : 0;
    // What follows an edge is a whole element of the screen (a row, a block of buttons) with its parts.
    const Box element = box_of(element_of(reference.at(name)));
    if (dy > 1e-3F) {
      EXPECT_GE(element.y1, 5.0F - design::kEdgeBand * design::kCanvasScale - 1e-3F)
          << name << " went up from the middle";
    }
    if (dy < -1e-3F) {
      EXPECT_LE(element.y0, -5.0F + design::kEdgeBand * design::kCanvasScale + 1e-3F)
          << name << " went down from the middle";
    }
    if (name.rfind("Key_", 0) == 0) {
      EXPECT_NEAR(dy, 0.0F, 1e-6F) << name << ": the keyboard stays on its columns and heights";
    }
  }
  EXPECT_GE(backgrounds, 1);
  // The navigation buttons stay one block, in as many rows as it has; the parents' two controls stay
  // side by side.
  const auto shift = [&](const std::string& name) {
    return box_of(toy.h->find_by_name(name)).y0 - box_of(wide.h->find_by_name(name)).y0;
  };
  const std::vector<design::NavLink> links = design::navigation(scene);
  for (const design::NavLink& link : links) {
    EXPECT_NEAR(shift(link.object), shift(links.front().object), 1e-3F) << link.object;
  }
  EXPECT_NEAR(shift("LockButton"), shift("ParentButton"), 1e-3F);
  // A taller screen moves the top row (the navigation) up to the top edge.
  if (extra_y > 0) {
    EXPECT_GT(moved, 0);
  }
}

// Every navigation button is what a press hits at the screen point where it is drawn, inside the screen.
// (Navigation itself is the same as at 16:9.)
void expect_navigation_hit(const std::string& scene, const Shape& shape) {
  SCOPED_TRACE(shape.name);
  Toy toy(scene, shape.width, shape.height);
  const host::Camera& camera = toy.h->camera();
  for (const design::NavLink& link : design::navigation(scene)) {
    const host::Object button = toy.h->find_by_name(link.object);
    ASSERT_TRUE(button) << link.object;
    const Box b = box_of(button);
    const host::Vec2 at = camera.world_to_screen({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2});
    EXPECT_GE(at.x, 0) << link.object;
    EXPECT_LE(at.x, shape.width) << link.object;
    EXPECT_GE(at.y, 0) << link.object;
    EXPECT_LE(at.y, shape.height) << link.object;
    EXPECT_EQ(toy.h->hit_test_world(camera.screen_to_world(at)), button) << link.object;
  }
}

TEST_P(SceneOnShapes, FillsTheScreenKeepsEveryPlaceAndTakesPresses) {
  for (const Shape& shape : kShapes) {
    expect_filled_and_in_place(GetParam(), shape);
    expect_navigation_hit(GetParam(), shape);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, SceneOnShapes, ::testing::ValuesIn(design::scene_names()));

// Turning a tablet back and forth brings every element back to its 16:9 place exactly.
TEST(ScreenShapes, BackTo16By9EverythingIsWhereItWas) {
  for (const std::string scene : {"TitleScene", "SceneA1", "DDramu"}) {
    Toy wide(scene, 1920, 1080);
    Toy toy(scene, 1920, 1080);
    for (const Shape& shape : kShapes) {
      toy.h->camera().screen_width = shape.width;
      toy.h->camera().screen_height = shape.height;
      toy.h.step();
    }
    toy.h->camera().screen_width = 1920;
    toy.h->camera().screen_height = 1080;
    toy.h.step();
    wide.h.step(static_cast<int>(std::size(kShapes)) + 1);  // moving scenery goes on alike
    auto reference = wide.objects();
    for (const auto& [name, o] : toy.objects()) {
      const Box was = box_of(reference.at(name));
      const Box is = box_of(o);
      EXPECT_NEAR(is.x0, was.x0, 1e-4F) << scene << " " << name;
      EXPECT_NEAR(is.y0, was.y0, 1e-4F) << scene << " " << name;
      EXPECT_NEAR(is.x1, was.x1, 1e-4F) << scene << " " << name;
      EXPECT_NEAR(is.y1, was.y1, 1e-4F) << scene << " " << name;
    }
  }
}

}  // namespace
