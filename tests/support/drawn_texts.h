#pragma once

#include <functional>
#include <string>

#include "host/device.h"
#include "host/draw_list.h"

namespace starkeys_test {

// Where a drawn text was seen: the scene and what was tapped before ("entering" on arrival).
struct TextSighting {
  const host::DrawItem& item;
  const std::string& scene;
  const std::string& after;
};

// Every non-empty text every scene draws, with the device's language set to `language`: each scene is
// reached from the title, where the language is chosen; then every button of the scene but the keys is
// tapped in turn, and the texts drawn after each tap are reported.
void for_each_drawn_text(host::SystemLanguage language, const std::function<void(const TextSighting&)>& seen);

}  // namespace starkeys_test
