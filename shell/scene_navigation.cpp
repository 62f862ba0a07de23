#include "shell/scene_navigation.h"

#include <memory>

#include "shell/carried_toggle.h"

// ---------------------------------------------------------------- SceneC

void SceneC::start() { world().set_target_frame_rate(30); }

void SceneC::load(const char* handler, const char* scene) {
  world().log(std::string("SceneC.") + handler);
  world().load_scene(scene);
}

void SceneC::ONTitle() {
  world().log("SceneC.ONTitle");
  carry_and_load("Lang", "TitleLangBut", "TitleScene", &SceneC::HomeSceneLoaded);
}

void SceneC::ONScene1() {
  world().log("SceneC.ONScene1");
  carry_and_load("TitleLangBut", "Lang", "SceneA1", &SceneC::GameSceneLoaded);
}

void SceneC::ONScene2() { load("ONScene2", "Scene2"); }
void SceneC::ONScene3() { load("ONScene3", "DDramu"); }
void SceneC::ONSceneA1() { load("ONSceneA1", "SceneA1"); }
// These two load each other's scene: the screen design wires them that way round.
void SceneC::ONSceneA2() { load("ONSceneA2", "SceneA3"); }
void SceneC::ONSceneA3() { load("ONSceneA3", "SceneA2"); }
void SceneC::ONSceneA4() { load("ONSceneA4", "SceneA4"); }
void SceneC::ONSceneB1() { load("ONSceneB1", "SceneB1"); }
void SceneC::ONSceneL1() { load("ONSceneL1", "SceneL1"); }
void SceneC::ONSceneT1() { load("ONSceneT1", "SceneT1"); }

void SceneC::carry_and_load(const char* from_tag, const char* to_tag, const char* scene,
                            void (*handler)(const Carried&, const host::SceneLoaded&)) {
  host::World& w = world();
  langTitle = w.find_by_tag(from_tag);
  CarriedToggle* toggle = langTitle.get<CarriedToggle>();
  if (toggle == nullptr) {
    return;
  }
  Lang_kakunou = toggle->carried_lang();
  DoremiPanelOn_K = toggle->carried_panel_on();

  auto carried = std::make_shared<Carried>();
  carried->world = &w;
  carried->target_tag = to_tag;
  carried->lang = Lang_kakunou;
  carried->panel_on = DoremiPanelOn_K;
  // The handler learns its own id once registered; it runs only at the end of the frame.
  carried->listener =
      w.add_scene_loaded([carried, handler](const host::SceneLoaded& loaded) { handler(*carried, loaded); });
  w.load_scene(scene);
}

void SceneC::apply_carried(const Carried& carried) {
  // Removed first: whatever the new scene holds, this handler acts on one load only.
  carried.world->remove_scene_loaded(carried.listener);
  if (auto* toggle = carried.world->find_by_tag(carried.target_tag).get<CarriedToggle>()) {
    toggle->carried_lang() = carried.lang;
    toggle->carried_panel_on() = carried.panel_on;
  }
}

void SceneC::HomeSceneLoaded(const Carried& carried, const host::SceneLoaded& /*scene*/) {
  apply_carried(carried);
}

void SceneC::GameSceneLoaded(const Carried& carried, const host::SceneLoaded& /*scene*/) {
  apply_carried(carried);
}

// ---------------------------------------------------------------- SceneC01

void SceneC01::start() { world().set_target_frame_rate(30); }

void SceneC01::load(const char* handler, const char* scene) {
  world().log(std::string("SceneC01.") + handler);
  world().load_scene(scene);
}

void SceneC01::ONTitle() { load("ONTitle", "TitleScene"); }
void SceneC01::ONScene1() { load("ONScene1", "SceneA1"); }
void SceneC01::ONSceneA2() { load("ONSceneA2", "SceneA2"); }
void SceneC01::ONSceneA3() { load("ONSceneA3", "SceneA3"); }
void SceneC01::ONSceneA4() { load("ONSceneA4", "SceneA4"); }
void SceneC01::ONSceneB1() { load("ONSceneB1", "SceneB1"); }
