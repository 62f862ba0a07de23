#include "design/pictures_ahead.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "design/art/catalogue.h"
#include "design/art/gate_art.h"
#include "design/art/keepsake_pictures.h"
#include "design/art/parent_art.h"
#include "design/art/take_buttons.h"
#include "design/install.h"
#include "host/headless.h"

namespace {

const std::vector<std::string> kListed{"TitleScene", "SceneA1", "SceneA2", "SceneA3", "SceneA4"};

// What building `scene` (after install) asks the catalogue for, on a thread of its own so that nothing asked
// before counts.
std::vector<std::string> asked_by_build(const std::string& scene) {
  std::vector<std::string> asked;
  std::thread([&] {
    host::HeadlessHost h;
    design::install(h.world(), design::synthetic_clips());
    EXPECT_TRUE(h.world().load_scene_now(scene));
    h.step(3);
    asked.assign(design::asked_on_this_thread().begin(), design::asked_on_this_thread().end());
  }).join();
  return asked;
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// A screen that opened before its listed pictures were in would draw the rest in one go: the lists must
// hold every picture the build asks for, and only pictures there are.
TEST(PicturesAhead, ScreenListsHoldWhatTheirBuildsAskFor) {
  for (const std::string& scene : kListed) {
    SCOPED_TRACE(scene);
    const std::vector<std::string>& listed = design::scene_pictures(scene);
    const std::vector<std::string> asked = asked_by_build(scene);
    EXPECT_GT(asked.size(), 40U);
    for (const std::string& name : asked) {
      EXPECT_TRUE(contains(listed, name)) << name;
    }
    for (const std::string& name : listed) {
      EXPECT_TRUE(design::picture(name) || design::take_button_picture(name) ||
                  design::keepsake_picture(name))
          << name << " is no picture";
    }
  }
  EXPECT_TRUE(design::scene_pictures("Scene2").empty());
  EXPECT_TRUE(design::scene_pictures("NoSuchScene").empty());
}

// Slices draw every picture once, the title's first and the keyboards' next, and after them opening the
// screens draws nothing more.
TEST(PicturesAhead, SlicesDrawEveryPictureTitleFirst) {
  design::PicturesAhead ahead;
  std::set<std::string> every;
  for (const auto* names : {&design::picture_names(), &design::parent_picture_names(),
                            &design::gate_picture_names(), &design::take_button_picture_names(),
                            &design::scene_pictures("TitleScene"), &design::scene_pictures("SceneA1")}) {
    every.insert(names->begin(), names->end());
  }
  EXPECT_EQ(ahead.total(), every.size());  // each name once
  EXPECT_EQ(ahead.left(), ahead.total());
  EXPECT_EQ(ahead.left_for("Scene2"), 0U);  // a screen without a list never waits

  // A zero budget still draws a band or a picture, so slices always get on.
  bool keyboard_before_title = false;
  std::size_t slices = 0;
  while (ahead.left_for("TitleScene") > 0) {
    keyboard_before_title = keyboard_before_title || ahead.left_for("SceneA1") == 0;
    ahead.draw(0);
    ASSERT_LT(++slices, 100 * ahead.total());
  }
  EXPECT_FALSE(keyboard_before_title);
  EXPECT_GT(ahead.left_for("SceneA1"), 0U);
  EXPECT_EQ(ahead.draw(1e9), 0U);  // a budget long enough draws the rest in one go
  EXPECT_EQ(ahead.left(), 0U);
  EXPECT_EQ(ahead.draw(1e9), 0U);
  for (const std::string& scene : kListed) {
    EXPECT_EQ(ahead.left_for(scene), 0U) << scene;
  }
  EXPECT_GT(ahead.ms(), 0);
  EXPECT_GT(ahead.longest_ms(), 0);
  EXPECT_FALSE(ahead.longest().empty());

  // Every texture is in the shared caches now: building the screens draws none.
  const design::DrawingFigures before = design::drawn_on_this_thread();
  host::HeadlessHost h;
  design::install(h.world(), design::synthetic_clips());
  for (const char* scene : {"TitleScene", "SceneA1", "Scene2", "DDramu", "SceneL1", "SceneB1"}) {
    ASSERT_TRUE(h.world().load_scene_now(scene));
    h.step(2);
  }
  EXPECT_EQ(design::drawn_on_this_thread().textures, before.textures);
}

}  // namespace
