#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "design/install.h"
#include "design/scenes/motion_preference.h"
#include "design/scenes/parts.h"
#include "design/toolkit.h"
#include "host/headless.h"
#include "lessons/omede_p.h"

// The screens as a small child meets them on a phone (844×390 CSS px) and a tablet (1024×768): every text
// inside the card or button it belongs to and on the screen, the drum kit an even grid, the title's
// language labels readable on their buttons, and the same places offered on every keyboard screen.

namespace {

const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

struct Shape {
  const char* name;
  float width, height;  // CSS px
};
const Shape kShapes[] = {{"844x390", 844, 390}, {"1024x768", 1024, 768}};

struct Box {
  float x0, y0, x1, y1;  // world units
  bool inside(const Box& o, float margin) const {
    return x0 >= o.x0 + margin && y0 >= o.y0 + margin && x1 <= o.x1 - margin && y1 <= o.y1 - margin;
  }
};

Box box_of(host::Object o) {
  const host::LayoutRect* r = o.get<host::LayoutRect>();
  const host::Affine t = o.world_transform();
  const host::Vec3 a = t.apply({-r->pivot.x * r->size.x, -r->pivot.y * r->size.y, 0});
  const host::Vec3 b = t.apply({(1 - r->pivot.x) * r->size.x, (1 - r->pivot.y) * r->size.y, 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void collect(host::Object o, std::vector<host::Object>& out) {
  if (o.get<host::LayoutRect>() != nullptr) {
    out.push_back(o);
  }
  for (const host::Object c : o.children()) {
    collect(c, out);
  }
}

struct Toy {
  host::HeadlessHost h;
  Toy(const std::string& scene, const Shape& shape,
      host::SystemLanguage language = host::SystemLanguage::English) {
    h->camera().screen_width = shape.width;
    h->camera().screen_height = shape.height;
    h.set_language(language);
    design::install(h.world(), tones());
    EXPECT_TRUE(h->load_scene_now(scene));
    h.step(2);
  }
  std::vector<host::Object> objects() {
    std::vector<host::Object> out;
    collect(h->find_by_name("Canvas"), out);
    return out;
  }
  Box screen() {
    const host::Vec2 a = h->camera().screen_to_world({0, 0});
    const host::Vec2 b = h->camera().screen_to_world({h->camera().screen_width, h->camera().screen_height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
};

// The rim of a card or button: a text keeps this far inside it (world units).
constexpr float kRim = 0.1F;

void expect_texts_in_their_boxes(Toy& toy, const std::string& where) {
  const Box screen = toy.screen();
  for (const host::Object o : toy.objects()) {
    const host::Text* text = o.get<host::Text>();
    if (text == nullptr || text->text.empty() || !o.active_in_hierarchy()) {
      continue;
    }
    const Box b = box_of(o);
    EXPECT_TRUE(b.inside(screen, 0)) << where << " " << o.name() << " \"" << text->text
                                     << "\" leaves the screen";
    const host::Object parent = o.parent();
    if (parent.get<host::Image>() != nullptr && parent.get<host::Image>()->picture) {
      // A caption laid over its whole button keeps to the middle 92 % of its width (the fitting rule
      // tests/textfit checks); its line must clear the rim above and below.
      const Box p = box_of(parent);
      const bool caption = std::fabs(b.x0 - p.x0) < 1e-3F && std::fabs(b.x1 - p.x1) < 1e-3F &&
                           std::fabs(b.y0 - p.y0) < 1e-3F && std::fabs(b.y1 - p.y1) < 1e-3F;
      const float line = text->font_size * 1.15F * design::kCanvasScale;
      const bool fits = caption ? line <= (p.y1 - p.y0) - 2 * kRim : b.inside(p, kRim);
      EXPECT_TRUE(fits) << where << " " << o.name() << " \"" << text->text << "\" crosses the rim of "
                        << parent.name();
    }
  }
}

class ScreenLayout : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenLayout, EveryTextInsideItsCardAndTheScreen) {
  for (const Shape& shape : kShapes) {
    for (const bool english : {false, true}) {
      Toy toy(GetParam(), shape, english ? host::SystemLanguage::English : host::SystemLanguage::Japanese);
      expect_texts_in_their_boxes(toy, GetParam() + " " + shape.name + (english ? " en" : " ja"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, ::testing::ValuesIn(design::scene_names()));

// The star lesson's song captions sit inside the menu card in both languages, also once a lesson ran.
TEST(ScreenLayout, StarLessonCaptionsInsideTheMenuCard) {
  for (const Shape& shape : kShapes) {
    Toy toy("SceneT1", shape);
    for (const char* caption : {"ButtonB01DownLabel", "ButtonB02DownLabel"}) {
      const host::Object o = toy.h->find_by_name(caption);
      ASSERT_TRUE(o) << caption;
      EXPECT_TRUE(box_of(o).inside(box_of(toy.h->find_by_name("menuLessonAPanel")), kRim))
          << shape.name << " " << caption;
    }
  }
}

// The nine pads: three rows and three columns, the gaps between neighbours all alike, on every shape.
TEST(ScreenLayout, DrumPadsAnEvenGrid) {
  for (const Shape& shape :
       {Shape{"844x390", 844, 390}, Shape{"1024x768", 1024, 768}, Shape{"1280x800", 1280, 800}}) {
    Toy toy("DDramu", shape);
    std::vector<Box> pads;
    for (const host::Object o : toy.objects()) {
      if (o.name().rfind("dromsTauch", 0) == 0) {
        pads.push_back(box_of(o));
      }
    }
    ASSERT_EQ(pads.size(), 9U) << shape.name;
    std::vector<float> xs;
    std::vector<float> ys;
    for (const Box& b : pads) {
      xs.push_back(b.x0);
      ys.push_back(b.y0);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3F; }),
             xs.end());
    ys.erase(std::unique(ys.begin(), ys.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3F; }),
             ys.end());
    ASSERT_EQ(xs.size(), 3U) << shape.name << ": three columns";
    ASSERT_EQ(ys.size(), 3U) << shape.name << ": three rows";
    EXPECT_NEAR(xs[1] - xs[0], xs[2] - xs[1], 1e-3F) << shape.name;
    EXPECT_NEAR(ys[1] - ys[0], ys[2] - ys[1], 1e-3F) << shape.name;
    // The pads are 2.4 units: a gap of at least a finger between rows, and no more than a pad.
    EXPECT_GT(ys[1] - ys[0] - 2.4F, 0.1F) << shape.name;
    EXPECT_LT(ys[1] - ys[0] - 2.4F, 2.4F) << shape.name;
  }
}

// WCAG relative luminance and contrast ratio.
double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(double r, double g, double b) {
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}
double contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

// Both language labels, the chosen one red, read on every pixel of their button's face behind them.
TEST(ScreenLayout, LanguageLabelsReadOnTheirButtons) {
  for (const host::SystemLanguage language :
       {host::SystemLanguage::English, host::SystemLanguage::Japanese}) {
    Toy toy("TitleScene", kShapes[0], language);
    int red = 0;
    for (const char* name : {"English_Lang", "Japanese_Lang"}) {
      const host::Object button = toy.h->find_by_name(name);
      ASSERT_TRUE(button) << name;
      const host::Image* face = button.get<host::Image>();
      ASSERT_TRUE(face->picture) << name;
      const host::Text* label = nullptr;
      for (const host::Object c : button.children()) {
        if (c.get<host::Text>() != nullptr) {
          label = c.get<host::Text>();
        }
      }
      ASSERT_NE(label, nullptr) << name;
      red += label->color.r == 1 && label->color.g == 0 && label->color.b == 0 ? 1 : 0;
      const double text_l = luminance(label->color.r, label->color.g, label->color.b);
      // The face behind the caption: the middle of the pill, inside its rim.
      const host::Texture& t = *face->picture->texture;
      const host::Color tint = face->tint();
      double worst = 1e9;
      for (int y = t.height / 4; y < t.height * 3 / 4; ++y) {
        for (int x = t.width / 5; x < t.width * 4 / 5; ++x) {
          const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + x) * 4;
          if (t.rgba[at + 3] < 128) {
            continue;
          }
          const double l = luminance(t.rgba[at] / 255.0 * tint.r, t.rgba[at + 1] / 255.0 * tint.g,
                                     t.rgba[at + 2] / 255.0 * tint.b);
          worst = std::min(worst, contrast(text_l, l));
        }
      }
      EXPECT_GE(worst, 4.5) << static_cast<int>(language) << " " << name;
    }
    EXPECT_EQ(red, 1) << static_cast<int>(language) << ": the chosen language's label is red";
  }
}

// The colour button tints a veil over the background: each of its pure colours washes over the picture
// and leaves the background's own picture showing through.
TEST(ScreenLayout, PaletteTintIsAWashNotASheet) {
  for (const char* scene : {"TitleScene", "DDramu"}) {
    Toy toy(scene, kShapes[1]);
    const host::Object veil = toy.h->find_by_tag("Back02");
    ASSERT_TRUE(veil) << scene;
    const host::Image* image = veil.get<host::Image>();
    ASSERT_TRUE(image->picture && image->material) << scene;
    const host::Texture& t = *image->picture->texture;
    int most = 0;
    for (std::size_t i = 3; i < t.rgba.size(); i += 4) {
      most = std::max<int>(most, t.rgba[i]);
    }
    EXPECT_LE(most, 0.5 * 255) << scene << ": the veil lets at least half of the background through";
    EXPECT_GT(most, 0) << scene << ": the veil shows its tint";
    // Something else under it paints the screen.
    const host::Object background = toy.h->find_by_name("Background");
    ASSERT_TRUE(background) << scene;
    EXPECT_TRUE(box_of(veil).inside(box_of(background), -1e-3F)) << scene;
  }
}

// The celebration on every screen that shows the congratulation panel: the panel with its glow and burst
// covers at least 40 % of the screen for at least 1.5 s, on every shape, while a key under it still takes
// its press; on a calm screen (reduced motion) the burst flies less far and does not spin.
struct Celebration {
  int frames_covered = 0;   // the longest run of frames at 40 % or more
  float widest_flight = 0;  // world units from the card's centre to the farthest piece
  float most_spin = 0;
};

Celebration celebrate(Toy& toy) {
  host::Object panel;
  std::vector<host::Object> parts;
  toy.h->for_each_object([&](host::Object o, int) {
    if (o.compare_tag("omedeP")) {
      panel = o;
    }
    if (o.compare_tag("omedeP") || o.name().rfind("omedePiece", 0) == 0 || o.name() == "omedeGlow") {
      parts.push_back(o);
    }
  });
  EXPECT_TRUE(panel);
  host::Object found;
  EXPECT_TRUE(show_congratulation_panel(toy.h.world(), panel, found));
  const Box screen = toy.screen();
  Celebration c;
  int run = 0;
  for (int frame = 0; frame < 120; ++frame) {
    toy.h.step();
    // The share of a grid over the screen that some shown part covers.
    std::vector<Box> boxes;
    for (const host::Object o : parts) {
      const host::Image* image = o.get<host::Image>();
      if (o.active_in_hierarchy() && image != nullptr && image->color.a > 0.05F) {
        boxes.push_back(box_of(o));
      }
    }
    int covered = 0;
    int all = 0;
    for (float y = screen.y0 + 0.05F; y < screen.y1; y += 0.1F) {
      for (float x = screen.x0 + 0.05F; x < screen.x1; x += 0.1F) {
        ++all;
        covered += std::any_of(boxes.begin(), boxes.end(),
                               [&](const Box& b) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; })
                       ? 1
                       : 0;
      }
    }
    run = covered >= 0.4 * all ? run + 1 : 0;
    c.frames_covered = std::max(c.frames_covered, run);
    const Box card = box_of(panel);
    for (const host::Object o : parts) {
      if (o != panel && o.name() != "omedeGlow" && o.active_in_hierarchy()) {
        const Box b = box_of(o);
        c.widest_flight = std::max(c.widest_flight, std::hypot((b.x0 + b.x1 - card.x0 - card.x1) / 2,
                                                               (b.y0 + b.y1 - card.y0 - card.y1) / 2));
        c.most_spin = std::max(c.most_spin, std::fabs(o.local_rotation().z_degrees()));
      }
    }
    if (frame == 20) {
      // Mid-celebration, the keys under the glow still take their presses.
      for (const char* key : {"Key_C3", "Key_A3", "Key_E4"}) {
        const host::Object k = toy.h->find_by_name(key);
        if (k) {
          const Box b = box_of(k);
          EXPECT_EQ(toy.h->hit_test_world({(b.x0 + b.x1) / 2, b.y0 + 0.3F}), k) << key;
        }
      }
    }
  }
  return c;
}

TEST(ScreenLayout, TheCelebrationFillsTheScreen) {
  const Shape shapes[] = {
      {"844x390", 844, 390}, {"1024x768", 1024, 768}, {"1280x800", 1280, 800}, {"390x844", 390, 844}};
  for (const std::string scene : {"SceneL1", "SceneT1", "SceneA1", "SceneA2", "SceneA3", "SceneA4"}) {
    for (const Shape& shape : shapes) {
      Toy toy(scene, shape);
      const Celebration c = celebrate(toy);
      EXPECT_GE(c.frames_covered, 45) << scene << " " << shape.name << ": 40 % of the screen for 1.5 s";
      EXPECT_GT(c.most_spin, 10.0F) << scene << " " << shape.name;
    }
  }
}

TEST(ScreenLayout, ACalmScreenCelebratesSmallerAndWithoutSpin) {
  for (const Shape& shape : kShapes) {
    Toy lively("SceneL1", shape);
    Toy calm("SceneL1", shape);
    design::set_calm_motion(calm.h.world(), true);
    const Celebration a = celebrate(lively);
    const Celebration b = celebrate(calm);
    EXPECT_LT(b.widest_flight, 0.7F * a.widest_flight) << shape.name;
    EXPECT_LT(b.most_spin, 1e-3F) << shape.name;
    EXPECT_GE(b.frames_covered, 45) << shape.name << ": the card and its glow still fill the screen";
  }
}

// The title is a picture menu: a card for each of the nine activities, at least 96 CSS px on the tablet and
// 64 on the phone, each showing its place's picture, and a free place left in the grid for one more.
TEST(ScreenLayout, TheTitleIsAPictureMenuOfBigCards) {
  for (const Shape& shape : kShapes) {
    Toy toy("TitleScene", shape);
    const float px_per_unit = 1.0F / toy.h->camera().units_per_pixel();
    const float least = shape.width == 1024 ? 96.0F : 64.0F;
    std::vector<std::string> places;
    std::vector<Box> cards;
    for (const design::NavLink& l : design::navigation("TitleScene")) {
      const host::Object card = toy.h->find_by_name(l.object);
      ASSERT_TRUE(card) << l.object;
      const Box b = box_of(card);
      EXPECT_GE(std::min(b.x1 - b.x0, b.y1 - b.y0) * px_per_unit, least) << shape.name << " " << l.object;
      const host::Object picture = toy.h->find_by_name(l.object + "Picture");
      ASSERT_TRUE(picture) << l.object;
      EXPECT_TRUE(picture.get<host::Image>()->picture) << l.object;
      EXPECT_TRUE(box_of(picture).inside(b, 0)) << l.object;
      places.push_back(l.scene);
      cards.push_back(b);
    }
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<std::string>{"DDramu", "Scene2", "SceneA1", "SceneA2", "SceneA3", "SceneA4",
                                                "SceneB1", "SceneL1", "SceneT1"}))
        << shape.name;
    // The grid's free place: right of the lower row's last card, under the upper row's last; nothing there
    // takes a press.
    float right = -1e9F;
    float top_row = -1e9F;
    float low_row = 1e9F;
    for (const Box& b : cards) {
      right = std::max(right, (b.x0 + b.x1) / 2);
      top_row = std::max(top_row, (b.y0 + b.y1) / 2);
      low_row = std::min(low_row, (b.y0 + b.y1) / 2);
    }
    EXPECT_FALSE(toy.h->press_target({right, low_row})) << shape.name << ": the free place is taken";
    EXPECT_TRUE(toy.h->press_target({right, top_row})) << shape.name;
  }
}

// Every keyboard screen leads to the same place, home (the title's picture menu leads on to everything).
TEST(ScreenLayout, KeyboardScreensOfferTheSamePlaces) {
  for (const std::string scene : {"SceneA1", "SceneA2", "SceneA3", "SceneA4"}) {
    std::vector<std::string> places;
    for (const design::NavLink& l : design::navigation(scene)) {
      places.push_back(l.scene);
    }
    EXPECT_EQ(places, std::vector<std::string>{"TitleScene"}) << scene;
    // And a press on each button loads its place.
    for (const design::NavLink& l : design::navigation(scene)) {
      Toy toy(scene, kShapes[1]);
      const host::Object b = toy.h->find_by_name(l.object);
      ASSERT_TRUE(b) << scene << " " << l.object;
      const Box box = box_of(b);
      toy.h->press_world({(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2});
      toy.h->release();
      toy.h.step(2);
      EXPECT_EQ(toy.h->scene_name(), l.scene) << scene << " " << l.object;
    }
  }
}

}  // namespace
