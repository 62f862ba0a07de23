#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "design/art/catalogue.h"
#include "design/install.h"
#include "host/headless.h"

// The keyboard of every screen that has one, in screen pixels on a tablet (1280 x 800) and on a phone in
// landscape (844 x 390): white keys of one width side by side, black keys centred on the gaps between
// them, letter discs centred on their keys, every effect column inside its own key, keys a fingertip
// wide on the phone, and the red lesson key's star in full view.

namespace {

const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

struct Size {
  const char* name;
  float width, height;  // CSS pixels
};
constexpr Size kTablet{"1280x800", 1280, 800};
constexpr Size kPhone{"844x390", 844, 390};

// The keys, lowest first, with the world x their effects are thrown from.
struct Column {
  const char* tag;
  float x;
  bool black;
};
const std::vector<Column> kColumns{
    {"Key_G2", -7.4F, false}, {"Key_G2S", -6.8F, true}, {"Key_A2", -6.1F, false}, {"Key_A2S", -5.5F, true},
    {"Key_B2", -5.0F, false}, {"Key_C3", -3.9F, false}, {"Key_C3S", -3.5F, true}, {"Key_D3", -2.7F, false},
    {"Key_D3S", -2.2F, true}, {"Key_E3", -1.6F, false}, {"Key_F3", -0.5F, false}, {"Key_F3S", -0.1F, true},
    {"Key_G3", 0.6F, false},  {"Key_G3S", 1.2F, true},  {"Key_A3", 1.8F, false},  {"Key_A3S", 2.4F, true},
    {"Key_B3", 3.0F, false},  {"Key_C4", 4.0F, false},  {"Key_C4S", 4.4F, true},  {"Key_D4", 5.2F, false},
    {"Key_D4S", 5.7F, true},  {"Key_E4", 6.3F, false},  {"Key_F4", 7.4F, false},
};

// A small child's fingertip, 6 mm, at 0.19 mm per CSS pixel on a phone (Android's 48 dp are about 9 mm).
constexpr float kFingertipPx = 6.0F / 0.19F;

struct Box {
  float x0, y0, x1, y1;  // screen pixels, y up
  float width() const { return x1 - x0; }
  float centre() const { return (x0 + x1) / 2; }
};

bool overlap(const Box& a, const Box& b) {
  return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
}

struct Toy {
  host::HeadlessHost h;
  Toy(const std::string& scene, const Size& size) {
    h->camera().screen_width = size.width;
    h->camera().screen_height = size.height;
    design::install(h.world(), tones());
    EXPECT_TRUE(h->load_scene_now(scene));
    h.step(2);
  }
  host::Vec2 to_screen(const host::Affine& t, host::Vec2 size, host::Vec2 pivot, float fx, float fy) {
    const host::Vec3 w = t.apply({(fx - pivot.x) * size.x, (fy - pivot.y) * size.y, 0});
    return h->camera().world_to_screen({w.x, w.y});
  }
  // The part (fx0, fy0) … (fx1, fy1) of an object's rectangle, as fractions of it, on the screen.
  Box box(const host::Affine& t, host::Vec2 size, host::Vec2 pivot, float fx0 = 0, float fy0 = 0,
          float fx1 = 1, float fy1 = 1) {
    const host::Vec2 a = to_screen(t, size, pivot, fx0, fy0);
    const host::Vec2 b = to_screen(t, size, pivot, fx1, fy1);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  Box box(host::Object o) {
    const host::LayoutRect* r = o.get<host::LayoutRect>();
    EXPECT_NE(r, nullptr) << o.name();
    return r != nullptr ? box(o.world_transform(), r->size, r->pivot) : Box{};
  }
  host::Object key(const Column& c) { return h->find_by_tag(c.tag); }
  host::Object hit(float x_px, float y_px) {
    return h->hit_test_world(h->camera().screen_to_world({x_px, y_px}));
  }
};

std::vector<Box> white_boxes(Toy& toy) {
  std::vector<Box> out;
  for (const Column& c : kColumns) {
    if (!c.black) {
      out.push_back(toy.box(toy.key(c)));
    }
  }
  return out;
}

// Centres of the opaque runs along the middle row of a picture, as fractions of its width.
std::vector<float> run_centres(const host::Texture& t) {
  std::vector<float> out;
  const int y = t.height / 2;
  int start = -1;
  for (int x = 0; x <= t.width; ++x) {
    const bool opaque = x < t.width && t.alpha_at(x, y) >= 128;
    if (opaque && start < 0) {
      start = x;
    } else if (!opaque && start >= 0) {
      out.push_back((static_cast<float>(start + x) / 2) / static_cast<float>(t.width));
      start = -1;
    }
  }
  return out;
}

void expect_keyboard_laid_out(const std::string& scene, const Size& size) {
  SCOPED_TRACE(std::string(scene) + " at " + size.name);
  Toy toy(scene, size);
  const std::vector<Box> whites = white_boxes(toy);
  ASSERT_EQ(whites.size(), 14U);
  const auto [narrow, wide] = std::minmax_element(
      whites.begin(), whites.end(), [](const Box& a, const Box& b) { return a.width() < b.width(); });
  EXPECT_LE(wide->width() - narrow->width(), 1.0F) << "white keys of one width";
  for (std::size_t i = 1; i < whites.size(); ++i) {
    EXPECT_NEAR(whites[i].x0, whites[i - 1].x1, 1.0F) << "white key " << i << " meets its neighbour";
  }

  float black_width = 0;
  std::size_t white = 0;
  for (const Column& c : kColumns) {
    SCOPED_TRACE(c.tag);
    const host::Object key = toy.key(c);
    ASSERT_TRUE(key);
    const Box b = toy.box(key);
    if (c.black) {
      // Between white keys white - 1 and white.
      EXPECT_NEAR(b.centre(), whites[white].x0, 1.0F) << "centred on the gap";
      black_width = b.width();
      const float share = b.width() / whites[white].width();
      EXPECT_GE(share, 0.6F);
      EXPECT_LE(share, 0.75F);
    } else {
      ++white;
    }
    // The effect column runs through the key from its upper to its lower end: a press anywhere on it
    // there is a press on this key.
    const float x = toy.h->camera().world_to_screen({c.x, 0}).x;
    EXPECT_GT(x, b.x0 + 1);
    EXPECT_LT(x, b.x1 - 1);
    for (const float fy : {0.03F, 0.5F, 0.97F}) {
      EXPECT_EQ(toy.hit(x, b.y0 + fy * (b.y1 - b.y0)), key) << "column at " << fy << " of the height";
    }
    if (size.width == kPhone.width) {
      EXPECT_GE(b.width(), kFingertipPx) << "a fingertip wide";
    }
  }

  if (scene == "SceneA1") {
    std::printf("keys at %s: white %.1f px, black %.1f px\n", size.name, whites[0].width(), black_width);
  }

  // The do-re-mi letters lying on the keys (all but the star lesson have them): one disc centred on
  // each white key.
  int strips = 0;
  for (const host::Object strip : {toy.h->find_by_tag("DoremiMoji"), toy.h->find_by_name("DoreButEazy")}) {
    const host::Image* image = strip.get<host::Image>();
    if (image == nullptr || !image->picture) {
      continue;
    }
    ++strips;
    const host::LayoutRect* r = strip.get<host::LayoutRect>();
    const std::vector<float> discs = run_centres(*image->picture->texture);
    ASSERT_EQ(discs.size(), whites.size()) << strip.name();
    for (std::size_t i = 0; i < discs.size(); ++i) {
      const float x = toy.to_screen(strip.world_transform(), r->size, r->pivot, discs[i], 0.5F).x;
      EXPECT_NEAR(x, whites[i].centre(), 1.0F) << strip.name() << " disc " << i;
    }
  }
  EXPECT_EQ(strips, scene == "SceneT1" ? 0 : 1);
}

class KeyLayout : public ::testing::TestWithParam<std::string> {};

TEST_P(KeyLayout, EqualWhitesCentredBlacksDiscsAndColumnsOnTheirKeys) {
  for (const Size& size : {kTablet, kPhone}) {
    expect_keyboard_laid_out(GetParam(), size);
  }
}

// Every screen with keys has the same keyboard.
TEST_P(KeyLayout, SameKeysAsTheFirstKeyboard) {
  Toy first("SceneA1", kTablet);
  Toy toy(GetParam(), kTablet);
  for (const Column& c : kColumns) {
    const Box a = first.box(first.key(c));
    const Box b = toy.box(toy.key(c));
    EXPECT_NEAR(b.x0, a.x0, 0.01F) << c.tag;
    EXPECT_NEAR(b.x1, a.x1, 0.01F) << c.tag;
    EXPECT_NEAR(b.y0, a.y0, 0.01F) << c.tag;
    EXPECT_NEAR(b.y1, a.y1, 0.01F) << c.tag;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, KeyLayout,
                         ::testing::Values("SceneA1", "SceneA2", "SceneA3", "SceneA4", "SceneL1", "SceneT1"));

// In an easy lesson the touch area takes every press on the keyboard, out to the corners of the
// outermost keys.
TEST(KeyLayout, EasyLessonTouchAreaCoversEveryKey) {
  for (const Size& size : {kTablet, kPhone}) {
    SCOPED_TRACE(size.name);
    Toy toy("SceneL1", size);
    toy.h.tap(toy.h->find_by_name("kirakira"));
    const host::Object touch = toy.h->find_by_name("eazyTauchL01");
    ASSERT_TRUE(touch);
    for (const Column& c : kColumns) {
      const Box b = toy.box(toy.key(c));
      constexpr float kIn = 0.25F;  // pixels inside the key's corner
      for (const auto& [x, y] : {std::pair{b.x0 + kIn, b.y0 + kIn}, std::pair{b.x1 - kIn, b.y0 + kIn},
                                 std::pair{b.x0 + kIn, b.y1 - kIn}, std::pair{b.x1 - kIn, b.y1 - kIn}}) {
        EXPECT_EQ(toy.hit(x, y), touch) << c.tag << " at " << x << "," << y;
      }
    }
  }
}

// The star of a red lesson key (its light pixels) on the screen.
Box star_box(Toy& toy, const host::DrawItem& item) {
  const host::Texture& t = *item.picture->texture;
  int x0 = t.width, y0 = t.height, x1 = -1, y1 = -1;
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * t.width + x) * 4;
      if (t.rgba[i + 3] > 200 && t.rgba[i] > 200 && t.rgba[i + 1] > 200 && t.rgba[i + 2] > 120) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + 1);
        y1 = std::max(y1, y + 1);
      }
    }
  }
  EXPECT_GE(x1, 0) << item.picture->name << " has a light star";
  const auto fx = [&](int x) { return static_cast<float>(x) / static_cast<float>(t.width); };
  const auto fy = [&](int y) { return static_cast<float>(y) / static_cast<float>(t.height); };
  return toy.box(item.transform, item.size, item.pivot, fx(x0), fy(y0), fx(x1), fy(y1));
}

// Nothing drawn after the red key (a letter disc, a black key, a button) overlaps its star.
void expect_star_in_view(Toy& toy, host::Object key) {
  const host::DrawList items = toy.h->draw_list();
  const auto it =
      std::find_if(items.begin(), items.end(), [&](const host::DrawItem& d) { return d.object == key; });
  ASSERT_NE(it, items.end()) << key.tag();
  const Box star = star_box(toy, *it);
  for (auto later = it + 1; later != items.end(); ++later) {
    const Box b = toy.box(later->transform, later->size, later->pivot);
    EXPECT_FALSE(overlap(star, b)) << key.tag() << "'s star is under " << later->object.name();
  }
}

bool shows_red(host::Object key) {
  const host::Image* image = key.get<host::Image>();
  if (image == nullptr || !image->picture) {
    return false;
  }
  const std::string& name = image->picture->name;
  return name == "red_key" || (name.size() > 3 && name.compare(name.size() - 3, 3, "red") == 0);
}

// A normal lesson lights the key to play red; each one's star stays in full view as the song goes on.
TEST(RedKey, StarInViewThroughANormalLesson) {
  for (const Size& size : {kTablet, kPhone}) {
    SCOPED_TRACE(size.name);
    Toy toy("SceneL1", size);
    toy.h.tap(toy.h->find_by_name("nomalLbutdoun"));
    toy.h.tap(toy.h->find_by_name("kirakira"));
    int lit = 0;
    for (int note = 0; note < 100; ++note) {
      host::Object red;
      for (const Column& c : kColumns) {
        if (shows_red(toy.key(c))) {
          red = toy.key(c);
        }
      }
      if (!red) {
        break;
      }
      ++lit;
      expect_star_in_view(toy, red);
      toy.h.tap(red);
    }
    EXPECT_GE(lit, 14) << "the lesson lit its keys in turn";
  }
}

// Any key may be the one to play next: each shape's red picture, on its key, keeps its star in view.
TEST(RedKey, EveryKeysRedPictureKeepsItsStarInView) {
  static const std::map<std::string, std::string> kShapeOf{
      {"G2", "G2"},   {"G2S", "G2S"}, {"A2", "A2"},   {"A2S", "G2S"}, {"B2", "B2"}, {"C3", "C3"},
      {"C3S", "G2S"}, {"D3", "D3"},   {"D3S", "G2S"}, {"E3", "E3"},   {"F3", "C3"}, {"F3S", "G2S"},
      {"G3", "D3"},   {"G3S", "G2S"}, {"A3", "A2"},   {"A3S", "G2S"}, {"B3", "B2"}, {"C4", "C3"},
      {"C4S", "G2S"}, {"D4", "D3"},   {"D4S", "G2S"}, {"E4", "E3"},   {"F4", "F4"}};
  Toy toy("SceneL1", kTablet);
  for (const Column& c : kColumns) {
    host::Object key = toy.key(c);
    const std::string note = std::string(c.tag).substr(4);
    for (const std::string& picture : {kShapeOf.at(note) + "red", std::string("red_key")}) {
      if (c.black && picture == "red_key") {
        continue;
      }
      auto* image = key.get<host::Image>();
      ASSERT_NE(image, nullptr);
      const host::PictureRef before = image->picture;
      image->picture = design::picture(picture);
      ASSERT_TRUE(image->picture) << picture;
      expect_star_in_view(toy, key);
      image->picture = before;
    }
  }
}

}  // namespace
