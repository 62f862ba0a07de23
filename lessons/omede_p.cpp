/*
 * Runs the congratulation panel: draws a picture, shows it and plays the clip. Lessons enter
 * through show_congratulation_panel(), which has to find the OmedeP on the tagged object before it
 * can call omede().
 */
#include "lessons/omede_p.h"

#include <string>

#include "host/ui.h"
#include "host/world.h"

void OmedeP::start() {
  omedeP.set_active(false);
  world().log("OmedeP: panel hidden");
}

void OmedeP::omede() {
  // Counted first, so a showing that finds no image is counted as well.
  ++showings_;
  omedeP.set_active(true);
  R_NO = world().device().random.range(1, 5);
  world().log("OmedeP: R_NO " + std::to_string(R_NO));
  switch (R_NO) {
    case 1:
      IMG_kakunou = omedPIMG01;
      break;
    case 2:
      IMG_kakunou = omedPIMG02;
      break;
    case 3:
      IMG_kakunou = omedPIMG03;
      break;
    case 4:
      IMG_kakunou = omedPIMG04;
      break;
    // Any other number keeps the picture IMG_kakunou already holds.
    default:
      break;
  }
  omedeP.set_active(true);
  auto* image = object().get<host::Image>();
  if (image == nullptr) {
    return;
  }
  image->picture = IMG_kakunou;
  world().log("OmedeP: picture set");
  play_applause();
}

void OmedeP::omede_down() { play_applause(); }

void OmedeP::play_applause() {
  audioSource = object().get<host::AudioSource>();
  if (!audioSource || !hakusyu) {
    return;
  }
  audioSource->play_one_shot(hakusyu, 1.0F);
}

bool show_congratulation_panel(host::World& world, host::Object panel, host::Object& panelobject_O) {
  if (!panel) {
    return false;
  }
  panel.set_active(true);
  const host::Object found = world.find_by_tag("omedeP");
  if (!found) {
    return false;
  }
  // Written only once the search succeeds, so a failed one leaves the caller's earlier object in
  // place.
  panelobject_O = found;
  auto* omede = found.get<OmedeP>();
  if (omede == nullptr) {
    return false;
  }
  omede->omede();
  return true;
}
