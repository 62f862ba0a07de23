// The drum screen: nine round pads in a three-by-three kit, a stand-alone drum button, and a background
// that changes colour when touched between the pads.
//
// Layout (canvas units): the pads (240 across) fill the middle, the drum button stands on the right, the
// navigation row runs along the top. The pads take presses only on their drawn disc, so a touch on a
// pad's transparent corner reaches the background.

#include <array>
#include <memory>

#include "design/scenes/parts.h"
#include "design/scenes/scenes.h"
#include "design/scenes/touch_answers.h"
#include "drums/doramu_a.h"
#include "drums/drums_se_maneger.h"
#include "host/audio_source.h"
#include "scenery/color_c.h"
#include "scenery/raycast_mask.h"

namespace design::scenes {

namespace {

using DrNote = DrumsSeManeger::DrNote;

struct Drum {
  std::string_view name;  // the clip field, its clip and (with "Drum_") its pad picture
  host::ClipRef DrumsSeManeger::*field;
  DrNote note;
};
// Kick, snare and hi-hat in the lower row, the toms in the middle, the cymbals on top.
constexpr std::array<Drum, 9> kDrums{{
    {"Cymbal1", &DrumsSeManeger::Cymbal1, DrNote::Cymbal1},
    {"RideCymbal", &DrumsSeManeger::RideCymbal, DrNote::RideCymbal},
    {"cymbal2", &DrumsSeManeger::cymbal2, DrNote::cymbal2},
    {"Hitam", &DrumsSeManeger::Hitam, DrNote::Hitam},
    {"LowTam", &DrumsSeManeger::LowTam, DrNote::LowTam},
    {"FloorTam", &DrumsSeManeger::FloorTam, DrNote::FloorTam},
    {"Hiat", &DrumsSeManeger::Hiat, DrNote::Hiat},
    {"Bass", &DrumsSeManeger::Bass, DrNote::Bass},
    {"Snare", &DrumsSeManeger::Snare, DrNote::Snare},
}};

constexpr std::string_view kDrumButtonClip = "doramuA";

}  // namespace

void build_drums(Screen& screen) {
  screen.image({.name = "Background",
                .rect = {.size = {2 * kCanvasHalfWidth, 2 * kCanvasHalfHeight}},
                .picture = "Back",
                .raycast = false});
  // A touch between the pads lands on the translucent veil over the background, which it tints: a wash of
  // the colour over the picture, not a solid sheet of it.
  host::Object veil = screen.image(
      {.tag = "Back02", .rect = {.size = {2 * kCanvasHalfWidth, 2 * kCanvasHalfHeight}}, .picture = "Wash"});
  veil.get<host::Image>()->material = std::make_shared<host::Material>(host::Material{{1, 1, 1, 1}});
  auto& colour = veil.add<ColorCG>();
  screen.wire(veil, &colour, &ColorCG::CC);

  host::Object kit = screen.world().create(screen.unique_name("DrumsSeManeger"));
  kit.add<host::AudioSource>();
  auto& player = kit.add<DrumsSeManeger>();
  for (const Drum& d : kDrums) {
    player.*(d.field) = screen.clip(d.name);
  }

  // One element the full height of the 16:9 area, so on a taller screen no row follows an edge apart from
  // the others: the rows stay evenly spaced.
  host::Object kit_group =
      screen.group("DrumKit", {.position = {-80, -75}, .size = {3 * 290, 2 * kCanvasHalfHeight}});
  const std::vector<float> xs = row_centred(3, 290);
  const std::array<float, 3> ys{265, 0, -265};
  for (std::size_t i = 0; i < kDrums.size(); ++i) {
    const Drum& d = kDrums[i];
    host::Object pad = screen.image({.name = "dromsTauch",
                                     .rect = {.position = {xs[i % 3], ys[i / 3]}, .size = {240, 240}},
                                     .picture = "Drum_" + std::string(d.name)},
                                    kit_group);
    pad.add<RaycastMask>();
    auto& p = pad.add<DrumsDown>();
    p.drnote = d.note;
    screen.wire(pad, &p, &DrumsDown::dromsTauch, &DrumsDown::dromsUp);
    // As it sounds the pad lights up and a ring spreads from it; neither takes a press.
    auto& flash = pad.add<PadFlash>();
    flash.ripple = screen.image(
        {.name = "DrumRipple", .rect = {.size = {240, 240}}, .picture = "DrumRipple", .raycast = false}, pad);
    flash.light = screen.image(
        {.name = "DrumFlash", .rect = {.size = {240, 240}}, .picture = "DrumFlash", .raycast = false}, pad);
    screen.wire(pad, &flash, &PadFlash::Hit);
  }

  host::Object button = screen.image(
      {.name = "OnClickD", .rect = {.position = {640, -200}, .size = {200, 200}}, .picture = "BtnDrums"});
  button.add<host::AudioSource>();
  auto& drum = button.add<doramuA>();
  drum.doramu = screen.clip(kDrumButtonClip);
  screen.wire(button, &drum, &doramuA::OnClickD);

  add_navigation(screen, scene_table::kDrums);
}

std::vector<std::string> drums_clips() {
  std::vector<std::string> names;
  names.reserve(kDrums.size() + 1);
  for (const Drum& d : kDrums) {
    names.emplace_back(d.name);
  }
  names.emplace_back(kDrumButtonClip);
  return names;
}

}  // namespace design::scenes
