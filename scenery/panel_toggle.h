// A button that opens and closes a panel over the screen.
#pragma once

// A button that opens and closes a panel laid over part of a screen (the parents' songs over a screen's
// own songs), showing its "on" picture while the panel is open.

#include "host/component.h"
#include "host/object.h"
#include "host/picture.h"
#include "host/ui.h"

class PanelToggle : public host::Behaviour<PanelToggle> {
 public:
  host::Object panel;
  host::PictureRef closed;
  host::PictureRef open;

  void press() {
    if (panel) {
      panel.set_active(!panel.active_self());
    }
    update();
  }

 protected:
  // The panel may close by itself (a choice made in it): the picture follows.
  void update() override {
    host::Image* image = object().get<host::Image>();
    const host::PictureRef& want = panel && panel.active_self() ? open : closed;
    if (image != nullptr && image->picture != want) {
      image->picture = want;
    }
  }
};
