// The map of the toy: every screen by name, and where each navigation button leads.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "shell/scene_navigation.h"

// The one place that names the scenes. The screen design, the navigators, the runner's monkey and the page
// read it; nothing else spells a scene name.
namespace scene_table {

inline constexpr std::string_view kTitle = "TitleScene";
inline constexpr std::string_view kPiano = "SceneA1";
inline constexpr std::string_view kElectronicPiano = "SceneA2";
inline constexpr std::string_view kOrgan = "SceneA3";
inline constexpr std::string_view kGrandPiano = "SceneA4";
inline constexpr std::string_view kSongs = "Scene2";
inline constexpr std::string_view kDrums = "DDramu";
inline constexpr std::string_view kKeyLesson = "SceneL1";
inline constexpr std::string_view kStarLesson = "SceneT1";
inline constexpr std::string_view kPictureBook = "SceneB1";

// The toy starts on the title.
inline constexpr std::string_view kFirst = kTitle;

// Which navigator a screen carries: SceneC reaches every screen and carries the language toggle between
// the title and the first keyboard screen; SceneC01 makes plain loads to a few screens.
enum class Navigator { SceneC, SceneC01 };

// What kind of screen it is, for the parts that treat the kinds alike.
enum class Role { Title, Keyboard, Songs, Drums, KeyLesson, StarLesson, PictureBook };

struct Scene {
  std::string_view name;
  Role role;
  Navigator navigator;
  bool lang_toggle;       // carries a language toggle tagged "Lang" (what SceneC's ONTitle reads)
  std::string_view icon;  // the picture of a button that leads there
};

// The ten screens, in the order the navigation rows show them; the keyboards in the order the page fetches
// their sounds, the piano first.
inline constexpr std::array<Scene, 10> kScenes{{
    {kTitle, Role::Title, Navigator::SceneC, false, "BtnTitle"},
    {kPiano, Role::Keyboard, Navigator::SceneC, true, "BtnPiano"},
    {kElectronicPiano, Role::Keyboard, Navigator::SceneC01, true, "BtnEPiano"},
    {kOrgan, Role::Keyboard, Navigator::SceneC, true, "BtnOrgan"},
    {kGrandPiano, Role::Keyboard, Navigator::SceneC, true, "BtnGrand"},
    {kSongs, Role::Songs, Navigator::SceneC, true, "BtnSongs"},
    {kDrums, Role::Drums, Navigator::SceneC, false, "BtnDrums"},
    {kKeyLesson, Role::KeyLesson, Navigator::SceneC, false, "BtnLesson"},
    {kStarLesson, Role::StarLesson, Navigator::SceneC, false, "BtnStarLesson"},
    {kPictureBook, Role::PictureBook, Navigator::SceneC01, false, "BtnBook"},
}};

// A navigation handler: its name (also the name of the button wired to it), the scene it loads and the
// member that does it.
template <class NavigatorComponent>
struct Route {
  std::string_view handler;
  std::string_view scene;
  void (NavigatorComponent::*go)();
};

// SceneC's handlers in the order the class declares them; the monkey numbers them so, and its replay files
// keep those numbers. ONSceneA2 loads the organ and ONSceneA3 the electronic piano: the navigator's own
// naming. ONTitle and ONScene1 are the loads that carry the language toggle.
inline constexpr std::array<Route<SceneC>, 11> kSceneCRoutes{{
    {"ONTitle", kTitle, &SceneC::ONTitle},
    {"ONScene1", kPiano, &SceneC::ONScene1},
    {"ONScene2", kSongs, &SceneC::ONScene2},
    {"ONScene3", kDrums, &SceneC::ONScene3},
    {"ONSceneA1", kPiano, &SceneC::ONSceneA1},
    {"ONSceneA2", kOrgan, &SceneC::ONSceneA2},
    {"ONSceneA3", kElectronicPiano, &SceneC::ONSceneA3},
    {"ONSceneA4", kGrandPiano, &SceneC::ONSceneA4},
    {"ONSceneB1", kPictureBook, &SceneC::ONSceneB1},
    {"ONSceneL1", kKeyLesson, &SceneC::ONSceneL1},
    {"ONSceneT1", kStarLesson, &SceneC::ONSceneT1},
}};

inline constexpr std::array<Route<SceneC01>, 6> kSceneC01Routes{{
    {"ONTitle", kTitle, &SceneC01::ONTitle},
    {"ONScene1", kPiano, &SceneC01::ONScene1},
    {"ONSceneA2", kElectronicPiano, &SceneC01::ONSceneA2},
    {"ONSceneA3", kOrgan, &SceneC01::ONSceneA3},
    {"ONSceneA4", kGrandPiano, &SceneC01::ONSceneA4},
    {"ONSceneB1", kPictureBook, &SceneC01::ONSceneB1},
}};

constexpr const Scene* find_scene(std::string_view name) {
  for (const Scene& s : kScenes) {
    if (s.name == name) {
      return &s;
    }
  }
  return nullptr;
}

constexpr bool has_role(std::string_view scene, Role role) {
  for (const Scene& s : kScenes) {
    if (s.name == scene) {
      return s.role == role;
    }
  }
  return false;
}

// The route whose handler or member is given; nullptr when there is none.
template <class N, std::size_t Count>
constexpr const Route<N>* route_named(const std::array<Route<N>, Count>& routes, std::string_view handler) {
  for (const Route<N>& r : routes) {
    if (r.handler == handler) {
      return &r;
    }
  }
  return nullptr;
}
template <class N, std::size_t Count>
constexpr const Route<N>* route_of(const std::array<Route<N>, Count>& routes, void (N::*go)()) {
  for (const Route<N>& r : routes) {
    if (r.go == go) {
      return &r;
    }
  }
  return nullptr;
}

// The first route that loads `scene`; nullptr when none does.
template <class N, std::size_t Count>
constexpr const Route<N>* route_to(const std::array<Route<N>, Count>& routes, std::string_view scene) {
  for (const Route<N>& r : routes) {
    if (r.scene == scene) {
      return &r;
    }
  }
  return nullptr;
}

// The position of SceneC's first route to a screen of `role`, for the monkey's numbered handlers.
constexpr std::optional<std::size_t> scene_c_route_index(Role role) {
  for (std::size_t i = 0; i < kSceneCRoutes.size(); ++i) {
    if (has_role(kSceneCRoutes[i].scene, role)) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace scene_table
