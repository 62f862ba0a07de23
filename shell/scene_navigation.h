// The screen changers: what a button that leads to another screen does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/component.h"
#include "host/object.h"
#include "host/world.h"

// The full navigator: loads every scene by name, and carries the language toggle's Lang and
// DoremiPanelOn across the loads between the title scene and the first keyboard scene.
class SceneC : public host::Behaviour<SceneC> {
 private:
  host::Object langTitle;

 public:
  std::int32_t Lang_kakunou = 0;
  std::int32_t DoremiPanelOn_K = 0;

 private:
  host::Object DoremiObject;

 public:
  void ONTitle();
  void ONScene1();
  void ONScene2();
  void ONScene3();
  void ONSceneA1();
  void ONSceneA2();
  void ONSceneA3();
  void ONSceneA4();
  void ONSceneB1();
  void ONSceneL1();
  void ONSceneT1();

 protected:
  void start() override;

 private:
  // What a carrying load takes into the next scene. The scene-loaded handler runs after this
  // navigator's scene is gone, so it holds these values itself, with its own listener id.
  struct Carried {
    host::World* world = nullptr;
    std::string target_tag;
    std::int32_t lang = 0;
    std::int32_t panel_on = 0;
    host::World::ListenerId listener = 0;
  };
  static void HomeSceneLoaded(const Carried& carried, const host::SceneLoaded& scene);
  static void GameSceneLoaded(const Carried& carried, const host::SceneLoaded& scene);
  static void apply_carried(const Carried& carried);

  // Takes the toggle's values from the object tagged `from_tag` and loads `scene` with `handler`
  // registered for the load; does nothing when the toggle is missing.
  void carry_and_load(const char* from_tag, const char* to_tag, std::string_view scene,
                      void (*handler)(const Carried&, const host::SceneLoaded&));
  // Logs the handler's name and loads the scene the scene table gives it.
  void load(void (SceneC::*go)());
};

// The small navigator: plain scene loads only.
class SceneC01 : public host::Behaviour<SceneC01> {
 public:
  void ONTitle();
  void ONScene1();
  void ONSceneA2();
  void ONSceneA3();
  void ONSceneA4();
  void ONSceneB1();

 protected:
  void start() override;

 private:
  void load(void (SceneC01::*go)());
};
