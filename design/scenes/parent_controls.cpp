/*
 * Builds the layer that lets an adult lock the screen, change the panel's settings and end a rest,
 * and puts the lock's marks on other buttons. The lock button, the panel button and the rest
 * screen's button come from one helper and differ in their action, pictures and place. All three
 * point to the same number gate, which also knows the panel. Objects are created in the order they
 * must lie over one another: panel and its pages, the two buttons, the rest screen, then the gate.
 * The code here only builds and wires; the shell components act on the presses.
 */
#include "design/scenes/parent_controls.h"

#include <algorithm>
#include <array>
#include <string>

#include "design/art/parent_art.h"
#include "design/scenes/kept_panel_board.h"
#include "design/scenes/parent_songs_board.h"
#include "design/scenes/language_text.h"
#include "design/scenes/touch_answers.h"
#include "host/audio_source.h"
#include "shell/adult_gate.h"
#include "shell/child_lock.h"
#include "shell/parent_panel.h"
#include "shell/rest_time.h"

namespace design {
namespace {

// Plain: they are for adults, and act only when held. By default as small as a button may be.
constexpr float kControlGap = kParentControlsWidth - 2 * kMinButton;
// As wide as the two controls at their smallest size with the gap between them, and half as high.
// It is a constant, so larger buttons keep the same hint.
constexpr host::Vec2 kHintSize{kParentControlsWidth, kParentControlsWidth / 2};

// The hint lies under the pair of controls, `hint_x` from this button's centre.
HoldButton& hold_button(Screen& screen, const char* name, host::Vec2 at, const char* picture, float hint_x,
                        float side, host::Object parent = {}) {
  host::Object b = screen.image(
      {.name = name, .rect = {.position = at, .size = {side, side}}, .picture = picture}, parent);
  auto& hold = b.add<HoldButton>();
  // The hint's top edge ends up 0.6 of a side below the button's centre, a tenth of a side under
  // its lower edge: for a side of 100 the button ends at -50 and the hint starts at -60. As a
  // child of the button it moves with it.
  hold.hint = screen.image({.name = std::string(name) + "Hint",
                            .rect = {.position = {hint_x, -side * 0.6F - kHintSize.y / 2}, .size = kHintSize},
                            .picture = "HoldHint",
                            .raycast = false,
                            .active = false},
                           b);
  // An eighth of a side wider than the button all round, and passing presses through, so the
  // button beneath still gets the touch. It has no picture yet; those come from the steps below.
  host::Object ring = screen.image({.name = std::string(name) + "Ring",
                                    .rect = {.size = {side * 1.25F, side * 1.25F}},
                                    .raycast = false,
                                    .active = false},
                                   b);
  hold.ring = ring.get<host::Image>();
  // The pictures are numbered from 1 but stored from 0, so ring_steps[0] is HoldRing1.
  for (int k = 1; k <= kHoldRingSteps; ++k) {
    hold.ring_steps.push_back(Screen::picture("HoldRing" + std::to_string(k)));
  }
  // A hold needs both ends of the touch, so the release is wired too; the plain buttons of the
  // panel and the gate wire a single handler.
  screen.wire(b, &hold, &HoldButton::Press, &HoldButton::Release);
  // The action and the gate are not set yet: each caller fills in the action, and
  // add_parent_controls the gate once it exists.
  return hold;
}

// Builds the hidden panel and returns it so the panel button and the gate can be pointed at it.
// Its buttons and texts are its children and show or hide with it. The songs page is created
// without it as parent, so that page is not bound to the panel's size or its visibility.
host::Object parent_panel(Screen& screen) {
  host::Object panel = screen.image({.name = "ParentPanel",
                                     .rect = {.position = {0, 20}, .size = {1740, 560}},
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
  // The steps on the left, the family's data and the front end's inputs on the right.
  const auto row = [&](const auto& steps, float y, float width, auto& into) {
    // The centres are spaced by the button's width plus 20 and then moved 300 left to free the
    // right side. Six volume buttons of 160 have centres from -450 to 450, so they land at -750 to
    // 150 and end at 230, clear of the right-hand buttons that begin at 320.
    const std::vector<float> xs = row_centred(static_cast<int>(steps.size()), width + 20);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      host::Object b = screen.image({.name = steps[i].name,
                                     .rect = {.position = {xs[i] - 300, y}, .size = {width, kMinButton}},
                                     .picture = "Pill",
                                     .type = host::ImageType::Sliced},
                                    panel);
      screen.wire(b, &p, steps[i].press);
      screen.label(b, steps[i].label, 36);
      // Each image keeps the index of its step in the table, so reordering a table also changes
      // which image ParentPanel finds at an index. The receiving array needs a slot for every
      // step.
      into[i] = b.get<host::Image>();
    }
  };
  const std::array<Step, 6> volumes{{{"Volume100", "100%", &ParentPanel::Volume100},
                                     {"Volume70", "70%", &ParentPanel::Volume70},
                                     {"Volume50", "50%", &ParentPanel::Volume50},
                                     {"Volume35", "35%", &ParentPanel::Volume35},
                                     {"Volume20", "20%", &ParentPanel::Volume20},
                                     {"Volume10", "10%", &ParentPanel::Volume10}}};
  row(volumes, 110, 160, p.steps);
  const std::array<Step, 4> limits{{{"Time10", "10分 min", &ParentPanel::Time10},
                                    {"Time20", "20分 min", &ParentPanel::Time20},
                                    {"Time30", "30分 min", &ParentPanel::Time30},
                                    {"TimeOff", "なし Off", &ParentPanel::TimeOff}}};
  row(limits, -170, 230, p.limits);
  screen.text({.name = "ParentVolume",
               .rect = {.position = {-360, 215}, .size = {520, 60}},
               .text = "音量 Volume",
               .font_size = 40},
              panel);
  screen.text({.name = "ParentPlayTime",
               .rect = {.position = {-300, -65}, .size = {640, 60}},
               .text = "あそぶ時間 Play time",
               .font_size = 40},
              panel);
  const host::Object close = screen.image({.name = "ParentClose",
                                           .rect = {.position = {800, 200}, .size = {kMinButton, kMinButton}},
                                           .picture = "BtnClose"},
                                          panel);
  screen.wire(close, &p, &ParentPanel::Close);
  // What the family keeps: its own page, over the whole screen.
  KeptPanel& kept = add_kept_panel(screen);
  const host::Object open_kept = screen.image({.name = "ParentKept",
                                               .rect = {.position = {420, 110}, .size = {200, kMinButton}},
                                               .picture = "Pill",
                                               .type = host::ImageType::Sliced},
                                              panel);
  screen.wire(open_kept, &kept, &KeptPanel::Open);
  // Built with the English word and then given both words, while the volume and time labels carry
  // both languages in one string.
  auto& kept_label = screen.label(open_kept, "Kept", 34).object().add<LanguageText>();
  kept_label.english = "Kept";
  kept_label.japanese = "きろく";
  // The imported songs, each deleted from its own page.
  ParentSongsPage& songs_page = add_parent_songs_page(screen);
  // Spans 540 to 730, leaving a gap of 20 after the Kept button, which ends at 520.
  const host::Object open_songs = screen.image({.name = "ParentSongs",
                                                .rect = {.position = {635, 110}, .size = {190, kMinButton}},
                                                .picture = "Pill",
                                                .type = host::ImageType::Sliced},
                                               panel);
  screen.wire(open_songs, &songs_page, &ParentSongsPage::Open);
  auto& songs_label = screen.label(open_songs, "My songs", 34).object().add<LanguageText>();
  songs_label.english = "My songs";
  songs_label.japanese = "マイソング";
  // MIDI keyboards: asked only here, from a parent's press, never when the page loads.
  host::Object midi = screen.image({.name = "ParentMidi",
                                    .rect = {.position = {420, -30}, .size = {200, kMinButton}},
                                    .picture = "Pill",
                                    .type = host::ImageType::Sliced},
                                   panel);
  screen.wire(midi, &p, &ParentPanel::Midi);
  screen.label(midi, "MIDI", 36);
  // Starts empty and is kept by the panel as its place for a message. It spans 540 to 860, between
  // its button's end at 520 and the panel's edge at 870.
  host::Text& line = screen.text({.name = "ParentMidiLine",
                                  .rect = {.position = {700, -30}, .size = {320, 60}},
                                  .text = "",
                                  .font_size = 26},
                                 panel);
  p.midi_line = line.object().get<host::Text>();
  // A song from a MIDI file: the front end opens its file picker and reports the import's one line.
  host::Object song = screen.image({.name = "ParentAddSong",
                                    .rect = {.position = {420, -170}, .size = {200, kMinButton}},
                                    .picture = "Pill",
                                    .type = host::ImageType::Sliced},
                                   panel);
  screen.wire(song, &p, &ParentPanel::AddSong);
  screen.label(song, "曲 Song +", 36);
  // Taller and in smaller type than the MIDI line, so a longer report has more room.
  host::Text& song_line = screen.text({.name = "ParentSongLine",
                                       .rect = {.position = {700, -170}, .size = {320, 110}},
                                       .text = "",
                                       .font_size = 22},
                                      panel);
  p.song_line = song_line.object().get<host::Text>();
  return panel;
}

// The gate's second step over the whole screen: a dim back that closes it when touched, the numbers to
// tap in words, and five number targets in a row.
AdultGate& adult_gate(Screen& screen) {
  host::Object back = screen.image({.name = "AdultGate",
                                    .rect = {.size = {4000, 4000}},
                                    .color = {0.1F, 0.12F, 0.25F, 0.8F},
                                    .active = false});
  auto& gate = back.add<AdultGate>();
  // The handler is on the back itself; the targets lie over it as children with handlers of their
  // own.
  screen.wire(back, &gate, &AdultGate::Miss);
  gate.waiting = Screen::picture("GateTarget");
  gate.tapped = Screen::picture("GateTargetDone");
  gate.prompt = &screen.text({.name = "GatePrompt",
                              .rect = {.position = {0, 170}, .size = {1200, 90}},
                              .color = {1, 1, 1, 1},
                              .font_size = 56},
                             back);
  // A wired handler takes no index, so every target needs its own method. If kTargets grows, add a
  // method here as well: the array would still compile, with null pointers in the new slots.
  const std::array<void (AdultGate::*)(), AdultGate::kTargets> presses{
      &AdultGate::Target1, &AdultGate::Target2, &AdultGate::Target3, &AdultGate::Target4,
      &AdultGate::Target5};
  // Five targets at a spacing of 220 stand at -440, -220, 0, 220 and 440, and being 180 wide they
  // leave gaps of 40.
  const std::vector<float> xs = row_centred(AdultGate::kTargets, 220);
  for (std::size_t i = 0; i < presses.size(); ++i) {
    host::Object t = screen.image({.name = "GateTarget" + std::to_string(i + 1),
                                   .rect = {.position = {xs[i], -60}, .size = {180, 180}},
                                   .picture = "GateTarget"},
                                  back);
    screen.wire(t, &gate, presses[i]);
    gate.targets[i] = t.get<host::Image>();
    // The label is blank at the build; the gate keeps a pointer to it so that its number can be
    // set later.
    gate.digits[i] = &screen.label(t, "", 72);
  }
  return gate;
}

// The rest at the end of the play time: a group that counts play on every screen, and under it the "time to
// rest" picture over the whole screen with a held button where the lock is, the way to the gate.
HoldButton& rest_screen(Screen& screen, host::Vec2 lock_at, float hint_x, float size) {
  // The counter sits on a group of its own, not on the hidden rest image, so hiding the picture
  // does not switch the counter off.
  host::Object timer = screen.group("PlayTime");
  auto& rest_time = timer.add<RestTime>();
  host::Object rest = screen.image({.name = "RestScreen",
                                    .rect = {.size = {4000, 4000}},
                                    .color = {0.05F, 0.07F, 0.2F, 0.96F},
                                    .active = false},
                                   timer);
  rest_time.rest = rest;
  screen.image({.name = "RestPicture",
                .rect = {.position = {0, -20}, .size = {720, 540}},
                .picture = "TimeToRest",
                .raycast = false},
               rest);
  // The rest image is centred on the canvas, so the lock's canvas position also holds inside it.
  // As its child, the button shows only during a rest.
  HoldButton& hold = hold_button(screen, "RestButton", lock_at, "LockClosed", hint_x, size, rest);
  hold.action = HoldButton::Action::EndRest;
  return hold;
}

}  // namespace

void mark_held_by_lock(Screen& screen, host::Object button) {
  auto& guard = button.add<LockGuard>();
  // The nudge needs a source for its sound; one the button already has is kept rather than
  // doubled.
  if (button.get<host::AudioSource>() == nullptr) {
    button.add<host::AudioSource>();
  }
  button.add<LockedNudge>().sound = screen.clip(kNudgeClip);
  const host::LayoutRect* r = button.get<host::LayoutRect>();
  // Without a layout rect the padlock is placed as if on a 100 by 100 button with a centred pivot.
  const host::Vec2 size = r != nullptr ? r->size : host::Vec2{100, 100};
  const host::Vec2 pivot = r != nullptr ? r->pivot : host::Vec2{0.5F, 0.5F};
  // The shorter side decides, so a wide button gets no oversized padlock: 200 by 100 gives 45.
  const float side = 0.45F * std::min(size.x, size.y);
  // In the button's top-right corner, whatever its pivot.
  const host::Vec2 corner{(1.0F - pivot.x) * size.x - side * 0.45F, (1.0F - pivot.y) * size.y - side * 0.45F};
  // On a 100 by 100 button with a centred pivot the padlock's centre is at 29.75 each way and its
  // edge at 52.25, just past the button's corner.
  guard.padlock = screen.image({.name = button.name() + "Padlock",
                                .rect = {.position = corner, .size = {side, side}},
                                .picture = "Padlock",
                                .raycast = false,
                                .active = false},
                               button);
}

void add_parent_controls(Screen& screen, host::Vec2 centre, float size) {
  const host::Object panel = parent_panel(screen);
  // Half the distance between the two centres. For a size of 100 it is 55, so the buttons cover
  // -105 to -5 and 5 to 105 around the centre, 210 in all, as parent_controls_width says.
  const float offset = (size + kControlGap) / 2;
  // The hint is shifted back by the same offset, so it lies centred under the pair; the panel
  // button shifts its own the other way.
  HoldButton& lock =
      hold_button(screen, "LockButton", {centre.x + offset, centre.y}, "LockOpen", -offset, size);
  lock.action = HoldButton::Action::ToggleLock;
  lock.face = lock.object().get<host::Image>();
  lock.unlocked = Screen::picture("LockOpen");
  lock.locked = Screen::picture("LockClosed");
  HoldButton& parents =
      hold_button(screen, "ParentButton", {centre.x - offset, centre.y}, "BtnParent", offset, size);
  parents.action = HoldButton::Action::TogglePanel;
  parents.panel = panel;
  HoldButton& rest = rest_screen(screen, {centre.x + offset, centre.y}, -offset, size);
  AdultGate& gate = adult_gate(screen);  // last, so it covers everything while open
  gate.panel = panel;
  // The gate is built last for its place on top, so the held buttons can get their pointers to it
  // only now. A new held button needs this step too.
  lock.gate = &gate;
  parents.gate = &gate;
  rest.gate = &gate;
}

}  // namespace design
