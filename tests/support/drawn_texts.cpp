/*
 * Visits the listed scenes, taps their buttons and passes the non-empty texts on the draw list to
 * a callback. Each scene gets its own headless host and is entered from TitleScene. The buttons
 * are gathered on entry and walked by index; a tap that leaves the scene reloads it and gathers
 * them again.
 */
#include "tests/support/drawn_texts.h"

#include <vector>

#include "design/install.h"
#include "host/headless.h"

namespace starkeys_test {
namespace {

void collect_buttons(host::World& w, host::Object o, std::vector<host::Object>& out) {
  // An inactive object drops its whole subtree.
  if (!o.active_self()) {
    return;
  }
  if (w.has_press_wiring(o) && o.tag().rfind("Key_", 0) != 0) {
    out.push_back(o);
  }
  for (const host::Object c : o.children()) {
    collect_buttons(w, c, out);
  }
}

}  // namespace

void for_each_drawn_text(host::SystemLanguage language,
                         const std::function<void(const TextSighting&)>& seen) {
  static const design::ClipSource tones = design::synthetic_clips();
  for (const std::string& scene : design::scene_names()) {
    host::HeadlessHost h;
    h.set_language(language);
    design::install(h.world(), tones);
    if (!h->load_scene_now("TitleScene")) {
      return;
    }
    h.step();
    auto enter = [&] {
      h->load_scene(scene);
      h.step(3);
    };
    auto report = [&](const std::string& after) {
      const std::string now = h->scene_name();
      for (const host::DrawItem& item : h->draw_list()) {
        if (item.kind == host::DrawItem::Kind::Text && !item.text.empty()) {
          // The sighting refers to the draw item and to local strings, so a callback must copy
          // whatever it keeps.
          seen({item, now, after});
        }
      }
    };
    enter();
    report("entering");
    std::vector<host::Object> buttons;
    collect_buttons(h.world(), h->find_by_name("Canvas"), buttons);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (!buttons[i] || !buttons[i].active_in_hierarchy()) {
        continue;
      }
      const std::string name = buttons[i].name();
      h.tap(buttons[i]);
      h.step(10);
      report(name);
      if (h->scene_name() != scene) {
        // The old handles are replaced while i keeps counting, so the next tap relies on the fresh
        // list having the same order.
        enter();
        buttons.clear();
        collect_buttons(h.world(), h->find_by_name("Canvas"), buttons);
      }
    }
  }
}

}  // namespace starkeys_test
