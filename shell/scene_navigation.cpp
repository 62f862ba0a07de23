/*
 * Carries out the navigation buttons: each handler finds its scene through its own member pointer
 * in the scene table, logs its name and loads the scene. Two of SceneC's loads also carry the
 * language toggle's two values. They read them from the old scene, keep them in a shared record,
 * and write them to the new scene's toggle from a scene-loaded listener that removes itself.
 */
#include "shell/scene_navigation.h"

#include <memory>

#include "shell/carried_toggle.h"
#include "shell/scene_table.h"

namespace {

// Every handler is in the scene table, which names its scene.
const scene_table::Route<SceneC>& route(void (SceneC::*go)()) {
  // The result of route_of is dereferenced unchecked, so a new handler needs its row in the table
  // before it can be used.
  return *scene_table::route_of(scene_table::kSceneCRoutes, go);
}
const scene_table::Route<SceneC01>& route(void (SceneC01::*go)()) {
  return *scene_table::route_of(scene_table::kSceneC01Routes, go);
}

}  // namespace

// ---------------------------------------------------------------- SceneC

void SceneC::start() { world().set_target_frame_rate(30); }

void SceneC::load(void (SceneC::*go)()) {
  world().log(std::string("SceneC.") + std::string(route(go).handler));
  world().load_scene(std::string(route(go).scene));
}

void SceneC::ONTitle() {
  world().log("SceneC.ONTitle");
  // Leaving for the title reads the toggle tagged "Lang" and writes the one tagged "TitleLangBut";
  // ONScene1 swaps the two tags.
  carry_and_load("Lang", "TitleLangBut", route(&SceneC::ONTitle).scene, &SceneC::HomeSceneLoaded);
}

void SceneC::ONScene1() {
  world().log("SceneC.ONScene1");
  carry_and_load("TitleLangBut", "Lang", route(&SceneC::ONScene1).scene, &SceneC::GameSceneLoaded);
}

void SceneC::ONScene2() { load(&SceneC::ONScene2); }
void SceneC::ONScene3() { load(&SceneC::ONScene3); }
void SceneC::ONSceneA1() { load(&SceneC::ONSceneA1); }
void SceneC::ONSceneA2() { load(&SceneC::ONSceneA2); }
void SceneC::ONSceneA3() { load(&SceneC::ONSceneA3); }
void SceneC::ONSceneA4() { load(&SceneC::ONSceneA4); }
void SceneC::ONSceneB1() { load(&SceneC::ONSceneB1); }
void SceneC::ONSceneL1() { load(&SceneC::ONSceneL1); }
void SceneC::ONSceneT1() { load(&SceneC::ONSceneT1); }

void SceneC::carry_and_load(const char* from_tag, const char* to_tag, std::string_view scene,
                            void (*handler)(const Carried&, const host::SceneLoaded&)) {
  host::World& w = world();
  langTitle = w.find_by_tag(from_tag);
  CarriedToggle* toggle = langTitle.get<CarriedToggle>();
  // Without a toggle the function returns before the load, so the current screen stays.
  if (toggle == nullptr) {
    return;
  }
  Lang_kakunou = toggle->carried_lang();
  DoremiPanelOn_K = toggle->carried_panel_on();

  // Shared because the lambda captures it before the listener id is known. A captured copy would
  // keep the id 0 and could not remove its own listener.
  auto carried = std::make_shared<Carried>();
  carried->world = &w;
  carried->target_tag = to_tag;
  carried->lang = Lang_kakunou;
  carried->panel_on = DoremiPanelOn_K;
  // The handler learns its own id once registered; it runs only at the end of the frame.
  carried->listener =
      w.add_scene_loaded([carried, handler](const host::SceneLoaded& loaded) { handler(*carried, loaded); });
  w.load_scene(std::string(scene));
}

void SceneC::apply_carried(const Carried& carried) {
  // Removed first: whatever the new scene holds, this handler acts on one load only.
  carried.world->remove_scene_loaded(carried.listener);
  // The lookup runs in the newly loaded scene; if no toggle has the target tag, the carried values
  // are dropped.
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

// The same handler name can lead elsewhere than in SceneC: ONSceneA2 loads "SceneA2" here but
// "SceneA3" there.
void SceneC01::load(void (SceneC01::*go)()) {
  world().log(std::string("SceneC01.") + std::string(route(go).handler));
  world().load_scene(std::string(route(go).scene));
}

void SceneC01::ONTitle() { load(&SceneC01::ONTitle); }
void SceneC01::ONScene1() { load(&SceneC01::ONScene1); }
void SceneC01::ONSceneA2() { load(&SceneC01::ONSceneA2); }
void SceneC01::ONSceneA3() { load(&SceneC01::ONSceneA3); }
void SceneC01::ONSceneA4() { load(&SceneC01::ONSceneA4); }
void SceneC01::ONSceneB1() { load(&SceneC01::ONSceneB1); }
