#include "design/midi_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "design/install.h"
#include "host/headless.h"
#include "host/ui.h"
#include "lessons/lesson_maneger.h"

// A MIDI keyboard on the real screens: its notes are presses of the keys, so whatever a finger does there
// a note does too.

namespace {

struct Toy {
  host::HeadlessHost h;
  design::MidiKeys midi{h.world()};

  explicit Toy(const std::string& scene) {
    static const design::ClipSource tones = design::synthetic_clips();
    design::install(h.world(), tones);
    EXPECT_TRUE(h->load_scene_now(scene));
    h.step();
    h->audio().set_recording(true);
  }
  host::Object named(std::string_view name) { return h->find_by_name(name); }
  host::Object key(std::string_view note) { return h->find_by_tag("Key_" + std::string(note)); }
  std::string picture(std::string_view note) {
    const auto* image = key(note).get<host::Image>();
    return image != nullptr && image->picture ? image->picture->name : "<none>";
  }
  // The next key of a lesson shows red: "red_key" when the song is chosen, its shape's red after that.
  bool red(std::string_view note) {
    const std::string p = picture(note);
    return p == "red_key" || p.ends_with("red");
  }
  void send(std::vector<std::uint8_t> bytes, int device = 0) { midi.message(device, bytes); }
  void on(int note, int velocity = 64, int channel = 0) {
    send({static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(note),
          static_cast<std::uint8_t>(velocity)});
  }
  void off(int note, int channel = 0) {
    send({static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(note), 0});
  }
  // Note on, a frame, note off, a frame: a tap.
  void strike(int note, int velocity = 64, int channel = 0) {
    on(note, velocity, channel);
    h.step();
    off(note, channel);
    h.step();
  }
  std::vector<std::string> played(std::string_view source) {
    std::vector<std::string> out = h.clips_started(source);
    h.clear_sounds();
    return out;
  }
  const host::SoundEvent* last_play() const {
    for (auto it = h.sounds().rbegin(); it != h.sounds().rend(); ++it) {
      if (it->kind == host::SoundEvent::Kind::Play) {
        return &*it;
      }
    }
    return nullptr;
  }
};

using Clips = std::vector<std::string>;

// MIDI notes (middle C = 60 = C4) and the key each plays: G2 (43) .. F4 (65) as they are, the rest moved by
// whole octaves into them.
struct Fold {
  int note;
  const char* key;
};
TEST(MidiKeys, EveryNotePlaysTheKeyOfItsNameFoldedIntoTheKeyboard) {
  const std::vector<Fold> table{
      {43, "G2"},  {44, "G2S"}, {48, "C3"}, {54, "F3S"}, {60, "C4"},  {61, "C4S"}, {65, "F4"},  // inside
      {42, "F3S"}, {31, "G2"},  {36, "C3"}, {0, "C3"},                                          // below G2
      {66, "F3S"}, {67, "G3"},  {72, "C4"}, {77, "F4"},  {127, "G3"},                           // above F4
  };
  Toy t("SceneA1");
  for (const Fold& f : table) {
    t.on(f.note);
    EXPECT_EQ(t.played("SoundManager"), Clips{"piano/" + std::string(f.key)}) << "note " << f.note;
    t.off(f.note);
  }
}

// A chord of three notes holds three keys down at once; each note off lets go of its own key only.
TEST(MidiKeys, AChordHoldsItsKeysAndEachNoteOffReleasesItsOwn) {
  Toy t("SceneA1");
  t.on(48);  // C3
  t.on(52);  // E3
  t.on(55);  // G3
  t.h.step();
  EXPECT_EQ(t.played("SoundManager"), (Clips{"piano/C3", "piano/E3", "piano/G3"}));
  EXPECT_EQ(t.picture("C3"), "C3C01");
  EXPECT_EQ(t.picture("E3"), "E3C01");
  EXPECT_EQ(t.picture("G3"), "D3C01");
  t.off(52);
  t.h.step();
  EXPECT_EQ(t.picture("C3"), "C3C01");
  EXPECT_EQ(t.picture("E3"), "E3A01");
  EXPECT_EQ(t.picture("G3"), "D3C01");
  // A note on of velocity 0 is a note off.
  t.on(48, 0);
  t.off(55);
  t.h.step();
  EXPECT_EQ(t.picture("C3"), "C3A01");
  EXPECT_EQ(t.picture("G3"), "D3A01");
  EXPECT_EQ(t.midi.held(), 0U);
}

// The velocity scales the note's volume: 64 is a finger's level, softer is quieter (a square law), harder
// louder in proportion; the mixer is given that volume, and renders it.
TEST(MidiKeys, VelocityScalesTheNotesVolume) {
  Toy t("SceneA1");
  t.h.tap(t.key("C3"));
  ASSERT_NE(t.last_play(), nullptr);
  const float finger = t.last_play()->volume;
  struct Case {
    int velocity;
    float scale;
  };
  for (const Case c : {Case{64, 1.0F}, Case{127, 127.0F / 64}, Case{96, 1.5F}, Case{32, 0.25F},
                       Case{16, 0.0625F}, Case{1, 1.0F / 4096}}) {
    t.strike(48, c.velocity);
    ASSERT_NE(t.last_play(), nullptr);
    EXPECT_NEAR(t.last_play()->volume, finger * c.scale, 1e-6) << "velocity " << c.velocity;
  }
  // A finger's press after a soft note is at today's level again.
  t.h.tap(t.key("D3"));
  EXPECT_FLOAT_EQ(t.last_play()->volume, finger);

  // What is heard: the loudest sample of the note struck at 32 is a quarter of the one struck at 64.
  auto peak_of = [&](int velocity) {
    Toy fresh("SceneA1");
    fresh.h.capture_audio(true);
    fresh.strike(48, velocity);
    fresh.h.step(10);
    float peak = 0;
    for (const float s : fresh.h.captured_audio()) {
      peak = std::max(peak, std::fabs(s));
    }
    return peak;
  };
  const float normal = peak_of(64);
  ASSERT_GT(normal, 0.01F);
  EXPECT_NEAR(peak_of(32) / normal, 0.25F, 0.01F);
}

// In a normal lesson only the red key's note counts, however it is reached (here from another octave).
TEST(MidiKeys, NormalLessonCountsOnlyTheRedKeysNote) {
  Toy t("SceneL1");
  t.h.tap(t.named("nomalLbutdoun"));
  t.h.tap(t.named("kirakira"));  // C3 C3 G3 G3 A3 A3 G3 ...
  t.played("SoundManager");
  EXPECT_TRUE(t.red("C3"));
  t.strike(62);  // D4: not the red key
  EXPECT_EQ(t.played("SoundManager"), Clips{});
  EXPECT_TRUE(t.red("C3"));
  t.strike(36);  // C2, folded to C3
  t.strike(48);  // C3
  EXPECT_EQ(t.played("SoundManager"), (Clips{"piano/C3", "piano/C3"}));
  EXPECT_TRUE(t.red("G3"));
  EXPECT_FALSE(t.red("C3"));
  t.strike(57);  // A3, not yet
  t.strike(55);  // G3
  EXPECT_EQ(t.played("SoundManager"), Clips{"piano/G3"});
}

// In an easy lesson any note plays the song's next note, as a touch anywhere on the keyboard does.
TEST(MidiKeys, EasyLessonPlaysTheNextNoteForAnyNote) {
  Toy t("SceneL1");
  t.h.tap(t.named("easyLbutdoun"));
  t.h.tap(t.named("kirakira"));
  t.played("SoundManager");
  for (const int note : {62, 44, 90, 55, 21}) {
    t.strike(note);
  }
  EXPECT_EQ(t.played("SoundManager"), (Clips{"piano/C3", "piano/C3", "piano/G3", "piano/G3", "piano/A3"}));
}

// In a star lesson the note throws its key's bubble: C3's bubble takes the first star, C#3's flies past.
TEST(MidiKeys, StarLessonNoteThrowsItsKeysEffect) {
  Toy t("SceneT1");
  t.h.tap(t.named("ButtonB01Down"));
  auto* lesson = t.named("LessonA").get<LessonManeger>();
  ASSERT_NE(lesson, nullptr);
  ASSERT_EQ(lesson->StaerCount, 1);  // the first star, above C3
  t.strike(49);                      // C#3
  t.h.step(40);
  EXPECT_EQ(lesson->StaerCount, 1);
  t.strike(48);  // C3
  t.h.step(40);
  EXPECT_EQ(lesson->StaerCount, 2);
  t.strike(36);  // C2 is C3 too, the second star's key
  t.h.step(40);
  EXPECT_EQ(lesson->StaerCount, 3);
}

// On the drum screen notes play the pads by their General MIDI percussion keys (channel 10 or any
// other); a held pad stays squashed until its note off.
TEST(MidiKeys, DrumScreenPlaysThePadsByTheirGeneralMidiKeys) {
  struct Pad {
    int key;
    const char* clip;
  };
  // From the General MIDI percussion key map.
  const std::vector<Pad> table{
      {36, "Bass"},       {35, "Bass"},       {38, "Snare"},  {40, "Snare"},   {41, "FloorTam"},
      {43, "FloorTam"},   {45, "LowTam"},     {47, "LowTam"}, {48, "Hitam"},   {50, "Hitam"},
      {42, "Hiat"},       {44, "Hiat"},       {46, "Hiat"},   {49, "Cymbal1"}, {57, "cymbal2"},
      {51, "RideCymbal"}, {59, "RideCymbal"},
  };
  Toy t("DDramu");
  for (const Pad& p : table) {
    t.strike(p.key, 100, design::kDrumChannel);
    EXPECT_EQ(t.played("DrumsSeManeger"), Clips{p.clip}) << "key " << p.key;
  }
  t.strike(60, 100, 0);                     // channel 1: middle C is no drum
  t.strike(81, 100, design::kDrumChannel);  // open triangle: the kit has none
  t.strike(38, 100, 0);                     // a plain keyboard's snare key
  EXPECT_EQ(t.played("DrumsSeManeger"), Clips{"Snare"});

  t.on(36, 127, design::kDrumChannel);
  t.h.step();
  host::Object bass;
  t.h->for_each_object([&](host::Object o, int) {
    if (o.get<DrumsDown>() != nullptr && o.get<DrumsDown>()->drnote == DrumsSeManeger::DrNote::Bass) bass = o;
  });
  ASSERT_TRUE(bass);
  EXPECT_NEAR(bass.local_scale().x, 0.9F, 1e-5);
  t.off(36, design::kDrumChannel);
  t.h.step();
  EXPECT_NEAR(bass.local_scale().x, 1.0F, 1e-5);
}

// Channel 10 is the drums: on a keyboard screen it plays no key.
TEST(MidiKeys, DrumChannelPlaysNoKey) {
  Toy t("SceneA1");
  t.strike(48, 100, design::kDrumChannel);
  EXPECT_EQ(t.played("SoundManager"), Clips{});
}

// The sustain pedal holds the keys down after their note off until it lifts; a note struck again under
// the pedal strikes again; a device that goes lets go of its keys, pedal or not.
TEST(MidiKeys, SustainPedalHoldsTheKeysUntilItLifts) {
  Toy t("SceneA1");
  t.send({0xB0, 64, 127});
  t.strike(48);
  t.strike(52);
  EXPECT_EQ(t.picture("C3"), "C3C01");
  EXPECT_EQ(t.picture("E3"), "E3C01");
  t.strike(48);
  EXPECT_EQ(t.played("SoundManager"), (Clips{"piano/C3", "piano/E3", "piano/C3"}));
  t.send({0xB1, 64, 0});  // another channel's pedal lifts nothing here
  t.h.step();
  EXPECT_EQ(t.picture("C3"), "C3C01");
  t.send({0xB0, 64, 0});
  t.h.step();
  EXPECT_EQ(t.picture("C3"), "C3A01");
  EXPECT_EQ(t.picture("E3"), "E3A01");

  t.send({0xB0, 64, 127}, 1);
  t.on(48, 64);  // device 0, no pedal
  t.send({0x90, 55, 80}, 1);
  t.send({0x80, 55, 0}, 1);  // held by device 1's pedal
  t.h.step();
  t.midi.device_gone(1);
  t.h.step();
  EXPECT_EQ(t.picture("G3"), "D3A01");
  EXPECT_EQ(t.picture("C3"), "C3C01");  // device 0's note is still down
  t.send({0xB0, 123, 0});               // all notes off
  t.h.step();
  EXPECT_EQ(t.picture("C3"), "C3A01");
  EXPECT_EQ(t.midi.held(), 0U);
}

// Broken or foreign messages do nothing: no sound, no picture, nothing held.
TEST(MidiKeys, MalformedMessagesDoNothing) {
  const std::vector<std::vector<std::uint8_t>> table{
      {},                  // empty
      {0x90},              // status alone
      {0x90, 48},          // one data byte short
      {48, 100, 0},        // data bytes without a status (running status is not for live input)
      {0x90, 0x80, 100},   // a status byte where the note goes
      {0x90, 48, 0xF8},    // a clock byte where the velocity goes
      {0xA0, 48, 100},     // aftertouch
      {0xC0, 5, 0},        // program change
      {0xE0, 0, 64},       // pitch bend
      {0xF0, 0x7E, 0xF7},  // system exclusive
  };
  Toy t("SceneA1");
  for (const auto& m : table) {
    t.send(m);
    t.send(m, design::MidiKeys::kMaxDevices);  // no such device
  }
  t.midi.note_on(-1, 0, 48, 64);
  t.midi.note_on(0, 16, 48, 64);
  t.midi.note_on(0, 0, 128, 64);
  t.h.step();
  EXPECT_EQ(t.played("SoundManager"), Clips{});
  EXPECT_EQ(t.picture("C3"), "C3A01");
  EXPECT_EQ(t.midi.held(), 0U);
}

// A note is a press: the child lock's filter sees it. With the lock on the keys still play (the lock holds
// only the buttons that leave a screen), and the filter is asked for the key.
TEST(MidiKeys, NotesPassThroughThePressFilter) {
  Toy t("SceneA1");
  std::vector<std::string> asked;
  t.h->set_press_filter([&](host::Object o) {
    asked.push_back(o.tag());
    return o.tag() != "Key_E3";
  });
  t.strike(48);
  t.strike(52);
  EXPECT_EQ(asked, (std::vector<std::string>{"Key_C3", "Key_E3"}));
  EXPECT_EQ(t.played("SoundManager"), Clips{"piano/C3"});
}

}  // namespace
