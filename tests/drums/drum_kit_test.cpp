/*
 * Checks drum pads and a drum button by building small worlds in a headless host, pressing objects
 * through its input routing and reading back scales, started clips and mixer voices. A press on a
 * pad makes DrumsDown change the pad's own scale and sounds the clip for its note through the
 * DrumsSeManeger and audio source on "DrumKit". A doramuA button bypasses that player and sounds
 * its own clip on its own source. Each world is built and stepped once before the first press.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "drums/doramu_a.h"
#include "drums/drums_se_maneger.h"
#include "host/audio_source.h"
#include "host/headless.h"
#include "host/ui.h"
#include "host/world.h"

namespace {

using host::Object;
using Dr = DrumsSeManeger::DrNote;

// Each clip is named after the field it sits in, so a sound heard names the field that was played.
void fill_clips(DrumsSeManeger& kit) {
  const std::pair<host::ClipRef*, const char*> kFields[] = {
      {&kit.Bass, "Bass"},         {&kit.Snare, "Snare"},     {&kit.Hitam, "Hitam"},
      {&kit.FloorTam, "FloorTam"}, {&kit.LowTam, "LowTam"},   {&kit.Hiat, "Hiat"},
      {&kit.Cymbal1, "Cymbal1"},   {&kit.cymbal2, "cymbal2"}, {&kit.RideCymbal, "RideCymbal"},
  };
  // Pitches rise from 200 Hz in steps of 50, so the ninth field gets 600 Hz and no two clips share
  // a tone.
  double hz = 200;
  for (const auto& [field, name] : kFields) {
    *field = host::make_tone(name, 1.0, hz);
    hz += 50;
  }
}

Object make_pad(host::World& w, const std::string& name, float x, Dr note) {
  Object pad = w.create(name);
  pad.set_position({x, 0, 0});
  pad.add<host::LayoutRect>().size = {1, 1};
  pad.add<host::Image>();
  auto& down = pad.add<DrumsDown>();
  down.drnote = note;
  w.on_press(pad, &down, &DrumsDown::dromsTauch);
  w.on_release(pad, &down, &DrumsDown::dromsUp);
  return pad;
}

// A drum scene: the drum sound player on "DrumKit" and pads in a row.
struct DrumScene {
  host::HeadlessHost h;
  // Stays a default handle when the scene is built without a player, so such tests must not use
  // it.
  Object kit;
  std::vector<Object> pads;

  explicit DrumScene(const std::vector<Dr>& notes, bool with_player = true) {
    h->build([&](host::World& w) {
      if (with_player) {
        kit = w.create("DrumKit");
        kit.add<host::AudioSource>();
        fill_clips(kit.add<DrumsSeManeger>());
      }
      // Pads are 1 wide and their centres 2 apart (-4, -2, 0, ...), so neighbours never overlap
      // and a press reaches just the intended pad.
      float x = -4;
      for (const Dr note : notes) {
        pads.push_back(make_pad(w, "Pad" + std::to_string(pads.size()), x, note));
        x += 2;
      }
    });
    h.step();
  }
};

// Compares with float tolerance, because repeated steps of 0.1 need not land exactly on 0.8 or 1.
void expect_scale(Object o, host::Vec3 want) {
  const host::Vec3 s = o.local_scale();
  EXPECT_FLOAT_EQ(s.x, want.x);
  EXPECT_FLOAT_EQ(s.y, want.y);
  EXPECT_FLOAT_EQ(s.z, want.z);
}

TEST(DrumPad, PressShrinksByFixedStepAndReleaseRestores) {
  DrumScene s({Dr::Snare});
  Object pad = s.pads[0];
  s.h.press(pad, 0);
  // One press takes 0.1 off width and height but a whole 1 off depth, which leaves the pad flat.
  expect_scale(pad, {0.9F, 0.9F, 0.0F});
  s.h.step();
  s.h.release(0);
  expect_scale(pad, {1, 1, 1});
}

TEST(DrumPad, ScaleStepsKeepNoRememberedSize) {
  DrumScene s({Dr::Snare});
  Object pad = s.pads[0];
  DrumsDown& down = *pad.get<DrumsDown>();
  // Two fingers on one pad: two presses without a release in between, both through real routing
  // (a held pad, flat in depth, still takes presses).
  s.h.press(pad, 0);
  s.h.press(pad, 1);
  expect_scale(pad, {0.8F, 0.8F, -1.0F});
  EXPECT_EQ(s.h.clips_started("DrumKit"), (std::vector<std::string>{"Snare", "Snare"}));
  s.h.release(0);
  // Each release undoes one press, not the whole shrink: with one finger still down, 0.8 goes back
  // to 0.9 and depth from -1 to 0.
  expect_scale(pad, {0.9F, 0.9F, 0.0F});
  s.h.release(1);
  expect_scale(pad, {1, 1, 1});
  // A release without a press grows the pad past its size.
  down.dromsUp();
  // One more step on top of full size: 1 + 0.1 across and 1 + 1 in depth.
  expect_scale(pad, {1.1F, 1.1F, 2.0F});
}

TEST(DrumPad, EachValuePlaysTheClipFieldOfTheSameName) {
  const struct {
    Dr note;
    const char* clip;
  } kCases[] = {
      {Dr::Bass, "Bass"},       {Dr::Snare, "Snare"},     {Dr::FloorTam, "FloorTam"},
      {Dr::LowTam, "LowTam"},   {Dr::Hitam, "Hitam"},     {Dr::Hiat, "Hiat"},
      {Dr::Cymbal1, "Cymbal1"}, {Dr::cymbal2, "cymbal2"}, {Dr::RideCymbal, "RideCymbal"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.clip);
    // A fresh scene for each note, so the list of started clips holds this tap's sound alone.
    DrumScene s({c.note});
    s.h.tap(s.pads[0]);
    EXPECT_EQ(s.h.clips_started(), (std::vector<std::string>{c.clip}));
  }
}

TEST(DrumPad, ValueOutsideTheNineSoundsPlaysNothingButStillShrinks) {
  DrumScene s({static_cast<Dr>(9)});
  s.h.press(s.pads[0]);
  expect_scale(s.pads[0], {0.9F, 0.9F, 0.0F});
  EXPECT_TRUE(s.h.clips_started().empty());
}

TEST(DrumPad, EmptyClipFieldPlaysNothing) {
  DrumScene s({Dr::LowTam, Dr::Bass});
  s.kit.get<DrumsSeManeger>()->LowTam = nullptr;
  s.h.tap(s.pads[0]);
  s.h.tap(s.pads[1]);
  // The second tap shows that an empty field silences its own note and leaves the player working
  // for the next.
  EXPECT_EQ(s.h.clips_started(), (std::vector<std::string>{"Bass"}));
}

TEST(DrumPad, WithoutADrumPlayerThePadStillShrinksAndNothingSounds) {
  DrumScene s({Dr::Bass}, /*with_player=*/false);
  s.h.press(s.pads[0]);
  expect_scale(s.pads[0], {0.9F, 0.9F, 0.0F});
  s.h.step();
  // Looks at every sound event, not just started clips, so a dropped sound would fail here too.
  EXPECT_TRUE(s.h.sounds().empty());
}

TEST(DrumPad, QuickHitsOnTwoPadsOverlapOnTheOneDrumSource) {
  DrumScene s({Dr::Hitam, Dr::Cymbal1});
  s.h.press(s.pads[0], 0);
  s.h.step();
  s.h.press(s.pads[1], 1);
  // The first clip lasts a second and is still sounding a few frames later; the mixer takes up a
  // play command when it renders, so frames must pass before voices are counted.
  s.h.step(2);
  EXPECT_EQ(s.h.clips_started("DrumKit"), (std::vector<std::string>{"Hitam", "Cymbal1"}));
  // Play events alone mean that the second hit did not stop the first.
  for (const host::SoundEvent& e : s.h.sounds()) {
    EXPECT_EQ(e.kind, host::SoundEvent::Kind::Play);
  }
  // Both hits sound at once on the player's single source; the pads have none of their own.
  EXPECT_EQ(s.h->audio().mixer().active_voices(), 2);
  EXPECT_TRUE(s.kit.get<host::AudioSource>()->is_playing());
  EXPECT_EQ(s.pads[0].get<host::AudioSource>(), nullptr);
}

TEST(DrumButton, PlaysItsOwnClipOnItsOwnSourceOverlapping) {
  host::HeadlessHost h;
  Object button;
  h->build([&](host::World& w) {
    // The kit is complete, with source and clips, so its silence at the end shows that the button
    // does not go through it.
    Object kit = w.create("DrumKit");
    kit.add<host::AudioSource>();
    fill_clips(kit.add<DrumsSeManeger>());
    button = w.create("DrumButton");
    button.add<host::LayoutRect>().size = {1, 1};
    button.add<host::Image>();
    auto& d = button.add<doramuA>();
    d.doramu = host::make_tone("Taiko", 1.0, 90.0);
    w.on_press(button, &d, &doramuA::OnClickD);
  });
  h.step();
  // The source arrives after the start: each press takes it afresh.
  button.add<host::AudioSource>();
  h.tap(button);
  h.tap(button);
  EXPECT_EQ(h.clips_started("DrumButton"), (std::vector<std::string>{"Taiko", "Taiko"}));
  EXPECT_TRUE(h.clips_started("DrumKit").empty());
  EXPECT_EQ(h->audio().mixer().active_voices(), 2);
}

}  // namespace
