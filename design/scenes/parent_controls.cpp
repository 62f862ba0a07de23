#include "design/scenes/parent_controls.h"

#include <algorithm>
#include <array>
#include <string>

#include "design/art/parent_art.h"
#include "shell/child_lock.h"
#include "shell/parent_panel.h"

namespace design {
namespace {

// As small as a button may be, and plain: they are for adults, and act only when held.
constexpr float kControl = kMinButton;
constexpr float kControlGap = kParentControlsWidth - 2 * kControl;

HoldButton& hold_button(Screen& screen, const char* name, host::Vec2 at, const char* picture) {
  host::Object b = screen.image(
      {.name = name, .rect = {.position = at, .size = {kControl, kControl}}, .picture = picture});
  auto& hold = b.add<HoldButton>();
  host::Object ring = screen.image({.name = std::string(name) + "Ring",
                                    .rect = {.size = {kControl * 1.25F, kControl * 1.25F}},
                                    .raycast = false,
                                    .active = false},
                                   b);
  hold.ring = ring.get<host::Image>();
  for (int k = 1; k <= kHoldRingSteps; ++k) {
    hold.ring_steps.push_back(Screen::picture("HoldRing" + std::to_string(k)));
  }
  screen.wire(b, &hold, &HoldButton::Press, &HoldButton::Release);
  return hold;
}

host::Object parent_panel(Screen& screen) {
  host::Object panel = screen.image({.name = "ParentPanel",
                                     .rect = {.position = {0, 0}, .size = {800, 640}},
                                     .picture = "Panel",
                                     .type = host::ImageType::Sliced,
                                     .active = false});
  auto& p = panel.add<ParentPanel>();
  p.chosen = Screen::picture("PillOn");
  p.other = Screen::picture("Pill");
  struct Step {
    const char* name;
    const char* label;
    void (ParentPanel::*press)();
  };
  const std::array<Step, 4> steps{{{"Volume100", "100%", &ParentPanel::Volume100},
                                   {"Volume70", "70%", &ParentPanel::Volume70},
                                   {"Volume50", "50%", &ParentPanel::Volume50},
                                   {"Volume35", "35%", &ParentPanel::Volume35}}};
  const std::vector<float> xs = row_centred(4, 180);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    host::Object b = screen.image({.name = steps[i].name,
                                   .rect = {.position = {xs[i], 80}, .size = {160, kMinButton}},
                                   .picture = "Pill",
                                   .type = host::ImageType::Sliced},
                                  panel);
    screen.wire(b, &p, steps[i].press);
    screen.label(b, steps[i].label, 36);
    p.steps[i] = b.get<host::Image>();
  }
  screen.text({.name = "ParentVolume",
               .rect = {.position = {-60, 240}, .size = {520, 60}},
               .text = "音量 Volume",
               .font_size = 40},
              panel);
  const host::Object close = screen.image({.name = "ParentClose",
                                           .rect = {.position = {324, 244}, .size = {kMinButton, kMinButton}},
                                           .picture = "BtnClose"},
                                          panel);
  screen.wire(close, &p, &ParentPanel::Close);
  // MIDI keyboards: asked only here, from a parent's press, never when the page loads.
  host::Object midi = screen.image({.name = "ParentMidi",
                                    .rect = {.position = {-250, -80}, .size = {260, kMinButton}},
                                    .picture = "Pill",
                                    .type = host::ImageType::Sliced},
                                   panel);
  screen.wire(midi, &p, &ParentPanel::Midi);
  screen.label(midi, "MIDI", 36);
  host::Text& line = screen.text({.name = "ParentMidiLine",
                                  .rect = {.position = {130, -80}, .size = {480, 60}},
                                  .text = "",
                                  .font_size = 26},
                                 panel);
  p.midi_line = line.object().get<host::Text>();
  // A song from a MIDI file: the front end opens its file picker and reports the import's one line.
  host::Object song = screen.image({.name = "ParentAddSong",
                                    .rect = {.position = {-250, -230}, .size = {260, kMinButton}},
                                    .picture = "Pill",
                                    .type = host::ImageType::Sliced},
                                   panel);
  screen.wire(song, &p, &ParentPanel::AddSong);
  screen.label(song, "曲 Song +", 36);
  host::Text& song_line = screen.text({.name = "ParentSongLine",
                                       .rect = {.position = {140, -230}, .size = {500, 110}},
                                       .text = "",
                                       .font_size = 22},
                                      panel);
  p.song_line = song_line.object().get<host::Text>();
  return panel;
}

}  // namespace

void mark_held_by_lock(Screen& screen, host::Object button) {
  auto& guard = button.add<LockGuard>();
  const host::LayoutRect* r = button.get<host::LayoutRect>();
  const host::Vec2 size = r != nullptr ? r->size : host::Vec2{100, 100};
  const host::Vec2 pivot = r != nullptr ? r->pivot : host::Vec2{0.5F, 0.5F};
  const float side = 0.45F * std::min(size.x, size.y);
  // In the button's top-right corner, whatever its pivot.
  const host::Vec2 corner{(1.0F - pivot.x) * size.x - side * 0.45F, (1.0F - pivot.y) * size.y - side * 0.45F};
  guard.padlock = screen.image({.name = button.name() + "Padlock",
                                .rect = {.position = corner, .size = {side, side}},
                                .picture = "Padlock",
                                .raycast = false,
                                .active = false},
                               button);
}

void add_parent_controls(Screen& screen, host::Vec2 centre) {
  const host::Object panel = parent_panel(screen);
  const float offset = (kControl + kControlGap) / 2;
  HoldButton& lock = hold_button(screen, "LockButton", {centre.x + offset, centre.y}, "LockOpen");
  lock.action = HoldButton::Action::ToggleLock;
  lock.face = lock.object().get<host::Image>();
  lock.unlocked = Screen::picture("LockOpen");
  lock.locked = Screen::picture("LockClosed");
  HoldButton& parents = hold_button(screen, "ParentButton", {centre.x - offset, centre.y}, "BtnParent");
  parents.action = HoldButton::Action::TogglePanel;
  parents.panel = panel;
}

}  // namespace design
