#include "shell/scene_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

using scene_table::Role;

// A route naming a scene the table does not hold would load nothing: every route's scene is a screen, and
// between them SceneC's routes reach every screen.
TEST(SceneTable, EveryRouteLeadsToAScreenAndSceneCReachesThemAll) {
  std::set<std::string_view> reached;
  for (const auto& r : scene_table::kSceneCRoutes) {
    EXPECT_NE(scene_table::find_scene(r.scene), nullptr) << r.handler;
    reached.insert(r.scene);
  }
  for (const auto& r : scene_table::kSceneC01Routes) {
    EXPECT_NE(scene_table::find_scene(r.scene), nullptr) << r.handler;
  }
  EXPECT_EQ(reached.size(), scene_table::kScenes.size());
}

TEST(SceneTable, NamesRolesAndNavigators) {
  struct Case {
    const char* scene;
    Role role;
    bool small_navigator;
  };
  const Case cases[] = {
      {"TitleScene", Role::Title, false},   {"SceneA1", Role::Keyboard, false},
      {"SceneA2", Role::Keyboard, true},    {"SceneA3", Role::Keyboard, false},
      {"SceneA4", Role::Keyboard, false},   {"Scene2", Role::Songs, false},
      {"DDramu", Role::Drums, false},       {"SceneL1", Role::KeyLesson, false},
      {"SceneT1", Role::StarLesson, false}, {"SceneB1", Role::PictureBook, true},
  };
  ASSERT_EQ(scene_table::kScenes.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const scene_table::Scene& s = scene_table::kScenes[i];
    EXPECT_EQ(s.name, cases[i].scene) << i;
    EXPECT_EQ(s.role, cases[i].role) << cases[i].scene;
    EXPECT_EQ(s.navigator == scene_table::Navigator::SceneC01, cases[i].small_navigator) << cases[i].scene;
  }
  EXPECT_EQ(scene_table::kFirst, "TitleScene");
  EXPECT_EQ(scene_table::find_scene("SceneZ9"), nullptr);
}

// The monkey's navigate event numbers SceneC's handlers in their declared order; its lesson visits are
// these two.
TEST(SceneTable, LessonRoutesByPosition) {
  const auto keys = scene_table::scene_c_route_index(Role::KeyLesson);
  const auto stars = scene_table::scene_c_route_index(Role::StarLesson);
  ASSERT_TRUE(keys && stars);
  EXPECT_EQ(*keys, 9U);
  EXPECT_EQ(*stars, 10U);
  EXPECT_EQ(scene_table::kSceneCRoutes[*keys].handler, "ONSceneL1");
  EXPECT_EQ(scene_table::kSceneCRoutes[*stars].handler, "ONSceneT1");
  EXPECT_EQ(scene_table::kSceneCRoutes[0].handler, "ONTitle");
}

}  // namespace
