#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "design/install.h"
#include "host/headless.h"
#include "host/ui.h"
#include "lessons/omede_p.h"

namespace {

const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

// A screen with the congratulation panel, built and past its first frames (the panel has hidden itself).
struct PanelScreen {
  host::HeadlessHost h;
  host::Object panel;
  std::vector<host::Object> pieces;

  explicit PanelScreen(const std::string& scene) {
    design::install(h.world(), tones());
    EXPECT_TRUE(h->load_scene_now(scene));
    h.step(2);
    // Hidden objects are out of reach of the lookups: walk the scene.
    h->for_each_object([&](host::Object o, int) {
      if (o.compare_tag("omedeP")) {
        panel = o;
      } else if (o.name().rfind("omedePiece", 0) == 0) {
        pieces.push_back(o);
      }
    });
  }

  // What every lesson does at its end.
  void show() {
    host::Object found;
    ASSERT_TRUE(show_congratulation_panel(h.world(), panel, found));
  }
  float scale() const { return panel.local_scale().x; }
  std::vector<host::Object> shown_pieces() const {
    std::vector<host::Object> out;
    for (const host::Object p : pieces) {
      if (p.active_in_hierarchy()) {
        out.push_back(p);
      }
    }
    return out;
  }
};

// A rectangle's edges in world units.
struct Box {
  float left, bottom, right, top;
};
Box box_of(host::Object o) {
  const auto* r = o.get<host::LayoutRect>();
  const host::Affine w = o.world_transform();
  const host::Vec3 low = w.apply({-r->pivot.x * r->size.x, -r->pivot.y * r->size.y, 0});
  const host::Vec3 high = w.apply({(1 - r->pivot.x) * r->size.x, (1 - r->pivot.y) * r->size.y, 0});
  return {low.x, low.y, high.x, high.y};
}

class EveryPanelScreen : public ::testing::TestWithParam<std::string> {};

// Over 1.5 s at 30 frames a second: from a speck up past full size (about 1.15) within half a second,
// back a little under it (about 0.95), then at rest at exactly full size.
TEST_P(EveryPanelScreen, PanelGrowsInWithABounceAndRestsAtFullSize) {
  PanelScreen s(GetParam());
  ASSERT_TRUE(s.panel);
  EXPECT_FALSE(s.panel.active_self());
  EXPECT_EQ(s.scale(), 1.0F);

  s.show();
  std::vector<float> scales;
  for (int frame = 0; frame < 45; ++frame) {
    s.h.step();
    scales.push_back(s.scale());
  }
  EXPECT_LE(scales[0], 0.3F) << "the first frame shows a small card";
  const auto peak = std::max_element(scales.begin(), scales.end());
  EXPECT_GE(*peak, 1.1F);
  EXPECT_LE(*peak, 1.2F);
  EXPECT_LT(peak - scales.begin(), 15) << "overshoot within 0.5 s";
  const float dip = *std::min_element(peak, scales.begin() + 18);
  EXPECT_LT(dip, 0.98F);
  EXPECT_GT(dip, 0.9F);
  for (std::size_t f = 17; f < scales.size(); ++f) {
    EXPECT_EQ(scales[f], 1.0F) << "frame " << f;
  }
  s.h.step(60);
  EXPECT_EQ(s.scale(), 1.0F);
  EXPECT_TRUE(s.panel.active_self());
}

// Large, inside the 16:9 area even at its overshoot, and clear of the keyboard at rest.
TEST_P(EveryPanelScreen, PanelIsLargeAndFitsTheScreen) {
  PanelScreen s(GetParam());
  s.show();
  s.h.step(30);
  const Box b = box_of(s.panel);
  // At least 360 by 270 canvas units, where the old card was 300 by 220.
  EXPECT_GE(b.right - b.left, 3.6F - 1e-4F);
  EXPECT_GE(b.top - b.bottom, 2.7F - 1e-4F);
  const float cx = (b.left + b.right) / 2;
  const float cy = (b.bottom + b.top) / 2;
  EXPECT_LE(cx + (b.right - cx) * 1.15F, 8.89F);
  EXPECT_GE(cx + (b.left - cx) * 1.15F, -8.89F);
  EXPECT_LE(cy + (b.top - cy) * 1.15F, 5.0F);
  EXPECT_GE(cy + (b.bottom - cy) * 1.15F, -5.0F);
  const host::Object key = s.h->find_by_tag("Key_C3");
  ASSERT_TRUE(key);
  EXPECT_GT(b.bottom, box_of(key).top) << "the card covers no key";
}

// Stars and confetti burst out around the card at the show, and are gone after about a second.
TEST_P(EveryPanelScreen, BurstFliesOutAroundThePanelAndIsGoneAfterASecond) {
  PanelScreen s(GetParam());
  EXPECT_TRUE(s.shown_pieces().empty());
  s.show();
  s.h.step();
  EXPECT_GE(s.shown_pieces().size(), 8U);
  s.h.step(11);  // 0.4 s
  const host::Vec2 centre = host::centre_of(s.panel);
  const Box b = box_of(s.panel);
  bool above = false;
  bool below = false;
  bool left = false;
  bool right = false;
  for (const host::Object p : s.shown_pieces()) {
    const host::Vec2 at = host::centre_of(p);
    EXPECT_GT(std::hypot(at.x - centre.x, at.y - centre.y), 1.0F) << p.name();
    above = above || at.y > b.top;
    below = below || at.y < b.bottom;
    left = left || at.x < b.left;
    right = right || at.x > b.right;
  }
  EXPECT_TRUE(above && below && left && right) << "around the card on every side";
  s.h.step(33);  // 1.5 s after the show
  EXPECT_TRUE(s.shown_pieces().empty());
  s.h.step(30);
  EXPECT_TRUE(s.shown_pieces().empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryPanelScreen,
                         ::testing::Values("SceneA1", "SceneA2", "SceneA3", "SceneA4", "SceneL1", "SceneT1"));

// A press where a piece flies reaches what lies under it: a key under the confetti still plays.
TEST(CongratulationBurst, TakesNoPressesSoKeysUnderItStillPlay) {
  PanelScreen s("SceneA1");
  s.show();
  bool key_played = false;
  for (int frame = 0; frame < 36; ++frame) {
    s.h.step();
    for (const host::Object p : s.shown_pieces()) {
      const host::Object target = s.h->press_target(host::centre_of(p));
      EXPECT_NE(target.name().rfind("omedePiece", 0), 0U) << "frame " << frame;
      if (key_played || target.tag().rfind("Key_", 0) != 0) {
        continue;
      }
      s.h.clear_sounds();
      EXPECT_EQ(s.h.press_at(host::centre_of(p)), target);
      s.h.step();
      s.h.release();
      key_played = !s.h.clips_started("SoundManager").empty();
      EXPECT_TRUE(key_played) << target.tag() << " under " << p.name();
      break;
    }
  }
  EXPECT_TRUE(key_played) << "some piece flew over a key";
}

TEST(CongratulationBurst, ShowingAgainReplaysAndHidingStopsIt) {
  PanelScreen s("SceneT1");
  s.show();
  s.h.step(60);
  ASSERT_EQ(s.scale(), 1.0F);

  // Hidden by the lesson menu, shown at the next lesson's end: the whole entrance again.
  s.panel.set_active(false);
  s.h.step(3);
  s.show();
  s.h.step();
  EXPECT_LE(s.scale(), 0.3F);
  EXPECT_EQ(s.shown_pieces().size(), s.pieces.size());

  // Hidden in the middle of it: the confetti goes with the card, which is left at full size.
  s.h.step(5);
  s.panel.set_active(false);
  s.h.step();
  EXPECT_TRUE(s.shown_pieces().empty());
  EXPECT_EQ(s.scale(), 1.0F);
  s.h.step(40);
  EXPECT_TRUE(s.shown_pieces().empty());
  s.show();
  s.h.step();
  EXPECT_LE(s.scale(), 0.3F);
  EXPECT_FALSE(s.shown_pieces().empty());

  // Shown again while it still shows (a keyboard screen keeps it after a star lesson): again the whole
  // entrance, with the new picture.
  s.h.step(60);
  ASSERT_EQ(s.scale(), 1.0F);
  ASSERT_TRUE(s.shown_pieces().empty());
  s.show();
  s.h.step();
  EXPECT_LE(s.scale(), 0.3F);
  EXPECT_EQ(s.shown_pieces().size(), s.pieces.size());
}

// A tap on the card at rest claps once more and keeps the picture.
TEST(CongratulationBurst, TapOnTheCardStillClaps) {
  PanelScreen s("SceneL1");
  s.show();
  s.h.step(45);
  const host::PictureRef shown = s.panel.get<host::Image>()->picture;
  s.h.tap(s.panel);
  EXPECT_EQ(s.h.clips_started("omedeP"), (std::vector<std::string>{"hakusyu", "hakusyu"}));
  EXPECT_EQ(s.panel.get<host::Image>()->picture, shown);
  EXPECT_TRUE(s.panel.active_self());
}

}  // namespace
