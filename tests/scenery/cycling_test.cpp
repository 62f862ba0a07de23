/*
 * Taps buttons in a headless host and checks two kinds of cyclers: those that tint the material of
 * a tagged background and those that change the picture of their own image. Each fixture builds a
 * world, wires a button's press to the cycler's handler and keeps handles through which the tests
 * tap and read the result. The cyclers keep their position in a counter of their own, and the
 * tests check when it must not move. ColourScreen runs the first frame itself, while PictureScreen
 * leaves that to the test, so that a press before the start can be tried.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/ui.h"
#include "host/world.h"
#include "scenery/back_change.h"
#include "scenery/color_c.h"

namespace {

using host::Color;
using host::Object;

const Color kRed{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGrey{0.5F, 0.5F, 0.5F, 1};
const Color kYellow{1, 0.92F, 0.016F, 1};
const Color kCyan{0, 1, 1, 1};
const Color kGreen{0, 1, 0, 1};
// Differs from each of the seven cycle colours, so a material left alone cannot be mistaken for a
// painted one.
const Color kUntinted{0.25F, 0.25F, 0.25F, 1};

Object make_button(host::World& w, const std::string& name, float x) {
  Object o = w.create(name);
  o.set_position({x, -3, 0});
  o.add<host::LayoutRect>().size = {1, 1};
  o.add<host::Image>();
  return o;
}

// Works for a component with a handler named CC. The signature does not depend on Cycler, so
// instances for different cyclers fit the same function pointer type in the table further down.
template <class Cycler>
Object add_colour_button(host::World& w, const std::string& name, float x) {
  Object o = make_button(w, name, x);
  auto& c = o.add<Cycler>();
  w.on_press(o, &c, &Cycler::CC);
  return o;
}

// A screen with a tinted background tagged "Back02" (behind everything) and colour buttons on it.
struct ColourScreen {
  host::HeadlessHost h;
  Object back;
  // Shared with the background's image, so a test can read the tint here even while the background
  // is inactive or its image has lost the material.
  std::shared_ptr<host::Material> material = std::make_shared<host::Material>(host::Material{kUntinted});

  template <class Build>
  explicit ColourScreen(Build&& buttons) {
    h->build([&](host::World& w) {
      back = w.create("Back");
      back.set_tag("Back02");
      back.add<host::Image>().material = material;
      buttons(w);
    });
    // Runs the first frame, so the buttons are past their start before a test taps them.
    h.step();
  }
  Color tint_after_tap(Object button) {
    h.tap(button);
    return material->color;
  }
};

TEST(ColourCycler, SevenPressesWalkTheCycleAndTheEighthIsRedAgain) {
  for (const bool green_kind : {false, true}) {
    SCOPED_TRACE(green_kind ? "ColorCG" : "ColorC");
    Object button;
    ColourScreen s([&](host::World& w) {
      button =
          green_kind ? add_colour_button<ColorCG>(w, "Button", 0) : add_colour_button<ColorC>(w, "Button", 0);
    });
    std::vector<Color> seen;
    // Seven colours make one round, so the eighth tap must land on the first colour again.
    for (int i = 0; i < 8; ++i) {
      seen.push_back(s.tint_after_tap(button));
    }
    EXPECT_EQ(seen, (std::vector<Color>{kRed, kWhite, kBlue, kGrey, kYellow, kCyan, kGreen, kRed}));
  }
}

TEST(ColourCycler, TwoButtonsOnOneScreenKeepTheirOwnCount) {
  struct Pair {
    const char* name;
    Object (*first)(host::World&, const std::string&, float);
    Object (*second)(host::World&, const std::string&, float);
  };
  const Pair kPairs[] = {
      {"ColorC + ColorCG", &add_colour_button<ColorC>, &add_colour_button<ColorCG>},
      {"two ColorC", &add_colour_button<ColorC>, &add_colour_button<ColorC>},
      {"two ColorCG", &add_colour_button<ColorCG>, &add_colour_button<ColorCG>},
  };
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(p.name);
    Object a;
    Object b;
    ColourScreen s([&](host::World& w) {
      a = p.first(w, "A", -2);
      b = p.second(w, "B", 2);
    });
    // A braced list is evaluated from left to right, so the taps really happen in the order a, a,
    // b, a. With a shared count the third tap would give blue; with separate counts b starts at
    // red and a goes on to blue.
    std::vector<Color> seen{s.tint_after_tap(a), s.tint_after_tap(a), s.tint_after_tap(b),
                            s.tint_after_tap(a)};
    EXPECT_EQ(seen, (std::vector<Color>{kRed, kWhite, kRed, kBlue}));
  }
}

TEST(ColourCycler, MissingBackgroundChangesNothingAndKeepsTheCount) {
  Object button;
  ColourScreen s([&](host::World& w) { button = add_colour_button<ColorC>(w, "Button", 0); });
  // Inactive: not found by its tag.
  s.back.set_active(false);
  // The background is looked up at the press: hidden now it is missed, and once active again it is
  // found without a new build.
  EXPECT_EQ(s.tint_after_tap(button), kUntinted);
  s.back.set_active(true);
  // Found, but with an image that has no material to tint.
  s.back.get<host::Image>()->material = nullptr;
  s.h.tap(button);
  s.back.get<host::Image>()->material = s.material;
  EXPECT_EQ(s.material->color, kUntinted);
  // Two presses have failed by now, one without a background and one without a material, and
  // neither may use up a colour.
  EXPECT_EQ(button.get<ColorC>()->ColorCount, 0);
  // The first press that finds the background still paints the first colour.
  EXPECT_EQ(s.tint_after_tap(button), kRed);
}

TEST(ColourCycler, BackgroundWithoutAnImageIsLeftAlone) {
  host::HeadlessHost h;
  Object button;
  Object back;
  h->build([&](host::World& w) {
    back = w.create("Back");
    back.set_tag("Back02");
    button = add_colour_button<ColorCG>(w, "Button", 0);
  });
  h.step();
  h.tap(button);
  // The background is found by its tag here but has nothing to tint. The press must neither count
  // nor give it an image.
  EXPECT_EQ(button.get<ColorCG>()->ColorCount, 0);
  EXPECT_EQ(back.get<host::Image>(), nullptr);
}

// ---- picture cyclers

std::vector<host::PictureRef> numbered_pictures(int n) {
  std::vector<host::PictureRef> out;
  for (int k = 1; k <= n; ++k) {
    // No texture is needed, since the tests compare pictures by name.
    out.push_back(host::make_picture("pic" + std::to_string(k), nullptr));
  }
  return out;
}

// The object must have an Image; an empty picture is reported as "none".
std::string shown(Object o) {
  const host::PictureRef& p = o.get<host::Image>()->picture;
  return p ? p->name : "none";
}

// Declared without a general body, so a cycler lacking its own version below fails to link. The
// index is unchecked: pics needs four entries for Back_change and five for crejit.
template <class Cycler>
void fill(Cycler& c, const std::vector<host::PictureRef>& pics);
template <>
void fill(Back_change& c, const std::vector<host::PictureRef>& pics) {
  c.B_imA01 = pics[0];
  c.B_imA02 = pics[1];
  c.B_imA03 = pics[2];
  c.B_imA04 = pics[3];
}
template <>
void fill(crejit& c, const std::vector<host::PictureRef>& pics) {
  c.B_imA01 = pics[0];
  c.B_imA02 = pics[1];
  c.B_imA03 = pics[2];
  c.B_imA04 = pics[3];
  c.B_imA05 = pics[4];
}

template <class Cycler>
struct PictureScreen {
  host::HeadlessHost h;
  Object slide;
  Cycler* cycler = nullptr;

  explicit PictureScreen(int n) {
    h->build([&](host::World& w) {
      slide = make_button(w, "Slide", 0);
      // Stands for the picture present before a press, so a test can tell "not changed yet" from
      // "pic1".
      slide.get<host::Image>()->picture = host::make_picture("designer", nullptr);
      cycler = &slide.add<Cycler>();
      // The fields are filled during the build, before the cycler's start can run.
      fill(*cycler, numbered_pictures(n));
      w.on_press(slide, cycler, &Cycler::changeSprite);
    });
  }
  std::vector<std::string> taps(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
      h.tap(slide);
      out.push_back(shown(slide));
    }
    return out;
  }
};

TEST(PictureCycler, ShowsItsPicturesInOrderAndWraps) {
  {
    PictureScreen<crejit> s(5);
    s.h.step();
    // Seven taps over five pictures: the sixth and seventh show pic1 and pic2 again.
    EXPECT_EQ(s.taps(7), (std::vector<std::string>{"pic1", "pic2", "pic3", "pic4", "pic5", "pic1", "pic2"}));
  }
  {
    PictureScreen<Back_change> s(4);
    s.h.step();
    EXPECT_EQ(s.taps(6), (std::vector<std::string>{"pic1", "pic2", "pic3", "pic4", "pic1", "pic2"}));
  }
}

TEST(PictureCycler, PressBeforeTheStartChangesNothing) {
  PictureScreen<Back_change> s(4);
  // Built but not yet started: the press is handled before the first frame.
  s.h.press(s.slide);
  s.h.release();
  EXPECT_EQ(shown(s.slide), "designer");
  // If the early press had counted, the first tap after the start would show pic2 instead of pic1.
  EXPECT_EQ(s.cycler->im_no, 0);
  s.h.step();
  EXPECT_EQ(s.taps(1), (std::vector<std::string>{"pic1"}));
}

TEST(PictureCycler, EmptyPictureFieldShowsNoPictureAndTheCycleGoesOn) {
  PictureScreen<crejit> s(5);
  // The empty field still takes its turn: the second tap shows no picture and the third goes on to
  // pic3 instead of skipping ahead.
  s.cycler->B_imA02 = nullptr;
  s.h.step();
  EXPECT_EQ(s.taps(3), (std::vector<std::string>{"pic1", "none", "pic3"}));
}

}  // namespace
