/*
 * Walks a headless host through ten small scenes and checks which scene a navigator handler loads
 * and when the language toggle's values travel along. SceneC::ONTitle and SceneC::ONScene1 read
 * Lang and DoremiPanelOn from the current toggle, arm a copy and request a load; after the plain
 * loads compared with them, the new toggle shows its defaults of 1 and 1. A load happens at the
 * end of the frame, so a test calls a handler, steps the host and then looks at the new scene
 * through handles that the scene builder has refilled.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/ui.h"
#include "host/world.h"
#include "shell/scene_move.h"
#include "shell/scene_navigation.h"
#include "songs/label_language.h"

namespace {

const std::vector<std::string> kScenes{"TitleScene", "SceneA1", "SceneA2", "SceneA3", "SceneA4",
                                       "SceneB1",    "Scene2",  "DDramu",  "SceneL1", "SceneT1"};

// A world with the ten scenes, each holding the app state, a language toggle (tagged "TitleLangBut"
// on the title scene, "Lang" elsewhere), both navigators and a menu button wired to a handler.
class Navigation : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : kScenes) {
      // The builder runs at load time, after this loop has ended, so it holds its own copy of the
      // name; through this it also reads scene_without_toggle as it stands at that moment.
      h->register_scene(name, [this, name](host::World& w) { build_scene(w, name); });
    }
  }

  void build_scene(host::World& w, const std::string& name) {
    w.create("AppState").add<SceneMove>();
    Object canvas = w.create("Canvas");
    // At this scale the home and play buttons, 600 local units apart, end up 6 world units apart.
    canvas.set_local_scale({0.01F, 0.01F, 1});
    if (name != scene_without_toggle) {
      Object toggle = w.create("LangToggle", canvas);
      toggle.set_tag(name == "TitleScene" ? "TitleLangBut" : "Lang");
      toggle.add<host::LayoutRect>();
      toggle.add<host::Image>();
      toggle.add<DoremiBut>();
    }
    // Refilled on each load, so after a scene change nav and small_nav refer to the navigators of
    // the newest scene.
    nav = &w.create("Navigator").add<SceneC>();
    small_nav = &w.create("SmallNavigator").add<SceneC01>();
    home = w.create("HomeButton", canvas);
    home.set_local_position({300, 0, 0});
    home.add<host::LayoutRect>();
    home.add<host::Image>();
    w.on_press(home, nav.get(), &SceneC::ONTitle);
    play = w.create("PlayButton", canvas);
    play.set_local_position({-300, 0, 0});
    play.add<host::LayoutRect>();
    play.add<host::Image>();
    w.on_press(play, nav.get(), &SceneC::ONScene1);
  }

  void start_in(const std::string& scene) {
    ASSERT_TRUE(h->load_scene_now(scene));
    h.step();
  }

  DoremiBut* toggle() {
    // On the title screen no object carries "Lang", so the first lookup gives null and the title's
    // tag is tried.
    DoremiBut* t = h->find_by_tag("Lang").get<DoremiBut>();
    return t != nullptr ? t : h->find_by_tag("TitleLangBut").get<DoremiBut>();
  }

  using Object = host::Object;
  host::HeadlessHost h;
  std::string scene_without_toggle;  // a scene built without its language toggle
  host::Ref<SceneC> nav;
  host::Ref<SceneC01> small_nav;
  Object home;
  Object play;
};

TEST_F(Navigation, CarriesToggleStateToTheTitleAndBack) {
  start_in("SceneA1");
  toggle()->Lang = 1;
  // The toggle's default is 1, so a 0 in the next scene has to come from the copy; Lang 1 alone
  // would prove nothing.
  toggle()->DoremiPanelOn = 0;
  const host::Ref<SceneC> old_nav = nav;

  h.tap(home);  // ONTitle through the menu button
  ASSERT_EQ(h->scene_name(), "TitleScene");
  EXPECT_FALSE(old_nav) << "the navigator that armed the load went with its scene";
  ASSERT_TRUE(h->find_by_tag("TitleLangBut"));
  EXPECT_EQ(toggle()->Lang, 1);
  EXPECT_EQ(toggle()->DoremiPanelOn, 0);

  // 6 and 9 must arrive as they are, with no clamping to 0 or 1.
  toggle()->Lang = 6;
  toggle()->DoremiPanelOn = 9;
  h.tap(play);  // ONScene1
  ASSERT_EQ(h->scene_name(), "SceneA1");
  ASSERT_TRUE(h->find_by_tag("Lang"));
  EXPECT_EQ(toggle()->Lang, 6);
  EXPECT_EQ(toggle()->DoremiPanelOn, 9);
  EXPECT_EQ(h->target_frame_rate(), 30);
}

TEST_F(Navigation, CarriedValuesAreAppliedBeforeTheNewSceneStarts) {
  start_in("SceneA2");
  toggle()->Lang = 3;
  toggle()->DoremiPanelOn = 0;
  nav->ONTitle();
  EXPECT_EQ(h->scene_name(), "SceneA2") << "the load waits for the end of the frame";
  h.step();
  ASSERT_EQ(h->scene_name(), "TitleScene");
  // Right after the load, before any frame of the new scene.
  EXPECT_EQ(toggle()->Lang, 3);
  EXPECT_EQ(toggle()->DoremiPanelOn, 0);
}

TEST_F(Navigation, LaterLoadsCopyNothing) {
  start_in("SceneA1");
  toggle()->Lang = 5;
  toggle()->DoremiPanelOn = 0;
  nav->ONTitle();
  h.step();
  ASSERT_EQ(toggle()->Lang, 5);

  // Plain loads back and forth, and a carrying one whose values are the title toggle's own.
  nav->ONSceneA1();
  h.step();
  // A copy still armed from ONTitle would put 5 and 0 here instead of the defaults.
  EXPECT_EQ(toggle()->Lang, 1);
  EXPECT_EQ(toggle()->DoremiPanelOn, 1);
  small_nav->ONTitle();
  h.step();
  EXPECT_EQ(toggle()->Lang, 1);
  EXPECT_EQ(toggle()->DoremiPanelOn, 1);
}

// The two carrying loads: to the title screen and from it to the first keyboard screen.
struct Carry {
  const char* handler;
  const char* from;
  const char* from_tag;
  const char* to;
  const char* to_tag;
  void (SceneC::*carry)();
  void (SceneC01::*plain)();  // the plain load to the same scene
};
const std::vector<Carry> kCarries{
    {"ONTitle", "SceneA1", "Lang", "TitleScene", "TitleLangBut", &SceneC::ONTitle, &SceneC01::ONTitle},
    {"ONScene1", "TitleScene", "TitleLangBut", "SceneA1", "Lang", &SceneC::ONScene1, &SceneC01::ONScene1},
};

TEST_F(Navigation, MissingToggleInTheLoadedSceneCopiesNothingAndDisarms) {
  for (const Carry& c : kCarries) {
    SCOPED_TRACE(c.handler);
    scene_without_toggle.clear();
    start_in(c.from);
    toggle()->Lang = 7;
    toggle()->DoremiPanelOn = 0;
    // Read by the builder during the load, so the target comes up without its toggle while the
    // source still had one to copy from.
    scene_without_toggle = c.to;
    (nav.get()->*c.carry)();
    h.step();
    ASSERT_EQ(h->scene_name(), c.to);
    EXPECT_FALSE(h->find_by_tag(c.to_tag));

    // Reloads the same target, this time with a toggle: a copy left armed by the first load would
    // write 7 and 0 into it.
    scene_without_toggle.clear();
    (small_nav.get()->*c.plain)();
    h.step();
    ASSERT_EQ(h->scene_name(), c.to);
    EXPECT_EQ(toggle()->Lang, 1) << "the handler acted on one load only";
    EXPECT_EQ(toggle()->DoremiPanelOn, 1);
  }
}

TEST_F(Navigation, MissingToggleBeforeTheLoadLoadsNothing) {
  for (const Carry& c : kCarries) {
    SCOPED_TRACE(c.handler);
    start_in(c.from);
    // With the toggle gone before the press, the handler has no values to read and must give up
    // without requesting the load; two frames leave time for a late one to show.
    h->destroy(h->find_by_tag(c.from_tag));
    (nav.get()->*c.carry)();
    h.step(2);
    EXPECT_EQ(h->scene_name(), c.from);

    // Nothing was armed: a later load keeps the new scene's toggle as designed.
    (small_nav.get()->*c.plain)();
    h.step();
    EXPECT_EQ(h->scene_name(), c.to);
    EXPECT_EQ(toggle()->Lang, 1);
    EXPECT_EQ(toggle()->DoremiPanelOn, 1);
  }
}

TEST_F(Navigation, EveryHandlerLoadsItsScene) {
  struct Case {
    const char* handler;
    // Takes both navigators so that handlers of either class fit one table; an entry uses one and
    // ignores the other.
    std::function<void(SceneC&, SceneC01&)> press;
    const char* scene;
  };
  // The A2 and A3 names cross over in SceneC: ONSceneA2 loads SceneA3 and ONSceneA3 loads SceneA2,
  // whereas SceneC01 loads the scene of the same name.
  const std::vector<Case> cases{
      {"SceneC.ONTitle", [](SceneC& n, SceneC01&) { n.ONTitle(); }, "TitleScene"},
      {"SceneC.ONScene1", [](SceneC& n, SceneC01&) { n.ONScene1(); }, "SceneA1"},
      {"SceneC.ONScene2", [](SceneC& n, SceneC01&) { n.ONScene2(); }, "Scene2"},
      {"SceneC.ONScene3", [](SceneC& n, SceneC01&) { n.ONScene3(); }, "DDramu"},
      {"SceneC.ONSceneA1", [](SceneC& n, SceneC01&) { n.ONSceneA1(); }, "SceneA1"},
      {"SceneC.ONSceneA2", [](SceneC& n, SceneC01&) { n.ONSceneA2(); }, "SceneA3"},
      {"SceneC.ONSceneA3", [](SceneC& n, SceneC01&) { n.ONSceneA3(); }, "SceneA2"},
      {"SceneC.ONSceneA4", [](SceneC& n, SceneC01&) { n.ONSceneA4(); }, "SceneA4"},
      {"SceneC.ONSceneB1", [](SceneC& n, SceneC01&) { n.ONSceneB1(); }, "SceneB1"},
      {"SceneC.ONSceneL1", [](SceneC& n, SceneC01&) { n.ONSceneL1(); }, "SceneL1"},
      {"SceneC.ONSceneT1", [](SceneC& n, SceneC01&) { n.ONSceneT1(); }, "SceneT1"},
      {"SceneC01.ONTitle", [](SceneC&, SceneC01& n) { n.ONTitle(); }, "TitleScene"},
      {"SceneC01.ONScene1", [](SceneC&, SceneC01& n) { n.ONScene1(); }, "SceneA1"},
      {"SceneC01.ONSceneA2", [](SceneC&, SceneC01& n) { n.ONSceneA2(); }, "SceneA2"},
      {"SceneC01.ONSceneA3", [](SceneC&, SceneC01& n) { n.ONSceneA3(); }, "SceneA3"},
      {"SceneC01.ONSceneA4", [](SceneC&, SceneC01& n) { n.ONSceneA4(); }, "SceneA4"},
      {"SceneC01.ONSceneB1", [](SceneC&, SceneC01& n) { n.ONSceneB1(); }, "SceneB1"},
  };
  start_in("SceneB1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    // Start each case from a scene none of the handlers loads, so every load shows.
    h->load_scene("SceneB1");
    h.step();
    // A handler that loads SceneB1 starts from Scene2 instead, since from SceneB1 the final check
    // would pass even without a load.
    if (std::string(c.scene) == "SceneB1") {
      h->load_scene("Scene2");
      h.step();
    }
    if (std::string(c.handler) == "SceneC.ONScene1") {
      h->load_scene("TitleScene");  // the carrying load reads the title screen's toggle
      h.step();
    }
    // Dereferenced here and not before the loop, because the loads above replaced both navigators.
    c.press(*nav, *small_nav);
    h.step();
    EXPECT_EQ(h->scene_name(), c.scene);
  }
}

TEST_F(Navigation, OnlyONScene1CarriesIntoSceneA1) {
  start_in("TitleScene");
  toggle()->Lang = 4;
  toggle()->DoremiPanelOn = 0;
  // Both handlers load SceneA1 from the title, but ONSceneA1 leaves its toggle at 1 and 1 where
  // ONScene1 brings 4 and 0.
  nav->ONSceneA1();
  h.step();
  EXPECT_EQ(toggle()->Lang, 1);
  EXPECT_EQ(toggle()->DoremiPanelOn, 1);

  nav->ONTitle();  // carries the keyboard toggle's defaults
  h.step();
  toggle()->Lang = 4;
  toggle()->DoremiPanelOn = 0;
  nav->ONScene1();
  h.step();
  EXPECT_EQ(toggle()->Lang, 4);
  EXPECT_EQ(toggle()->DoremiPanelOn, 0);
}

TEST_F(Navigation, BothNavigatorsSetThirtyFramesPerSecond) {
  // Uses hosts without an app state: the fixture's scenes hold a SceneMove, whose start is
  // expected to set 30 as well and would hide a navigator that did not. Starting from 60 makes the
  // change visible.
  host::HeadlessHost bare;
  bare->set_target_frame_rate(60);
  bare->build([](host::World& w) { w.create("Navigator").add<SceneC>(); });
  bare.step();
  EXPECT_EQ(bare->target_frame_rate(), 30);

  host::HeadlessHost small;
  small->set_target_frame_rate(60);
  small->build([](host::World& w) { w.create("SmallNavigator").add<SceneC01>(); });
  small.step();
  EXPECT_EQ(small->target_frame_rate(), 30);
}

}  // namespace
