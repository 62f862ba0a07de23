/*
 * Replays short scripts of presses, releases, scene changes and frames against a loaded scene,
 * then compares keys and pads with their resting state. Each case builds its own Screen, which
 * loads the scene and records the key pictures before the first press. The test body splits the
 * script, feeds the steps to Screen::play in order, runs one last frame and calls expect_all_up.
 * Only the synthetic clips are shared between cases.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "design/install.h"
#include "host/headless.h"
#include "host/ui.h"

// Fingers on the real keyboard and drum screens: whatever order presses and releases come in, once every
// finger is up no key shows its pressed picture and no pad is left squashed.

namespace {

// Built on the first call and reused by later cases, so the clips are synthesized once per run.
const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

const std::vector<std::string> kKeys{"G2",  "G2S", "A2",  "A2S", "B2",  "C3",  "C3S", "D3",
                                     "D3S", "E3",  "F3",  "F3S", "G3",  "G3S", "A3",  "A3S",
                                     "B3",  "C4",  "C4S", "D4",  "D4S", "E4",  "F4"};
// Order matters: target() turns a pad number into an index here, and the first name carries no
// number suffix.
const std::vector<std::string> kPads{"dromsTauch",   "dromsTauch.2", "dromsTauch.3",
                                     "dromsTauch.4", "dromsTauch.5", "dromsTauch.6",
                                     "dromsTauch.7", "dromsTauch.8", "dromsTauch.9"};

// The screen under test and what every key showed before any finger touched it.
struct Screen {
  host::HeadlessHost h;
  // Keyed by note without the "Key_" prefix; holds only keys that had an Image when the pictures
  // were last read.
  std::map<std::string, host::PictureRef> idle;

  explicit Screen(const std::string& scene) {
    design::install(h.world(), tones());
    EXPECT_TRUE(h->load_scene_now(scene));
    h.step();
    remember_idle_pictures();
  }

  void remember_idle_pictures() {
    // Entries of the previous scene must go: expect_all_up fails on a recorded key that the
    // current scene lacks.
    idle.clear();
    for (const std::string& note : kKeys) {
      if (const auto* image = h->find_by_tag("Key_" + note).get<host::Image>()) {
        idle[note] = image->picture;
      }
    }
  }

  host::Object target(const std::string& name) {
    if (name.rfind("pad", 0) == 0) {
      // Pads count from 1: "pad4" gives 4 - 1 = 3, which is "dromsTauch.4". A number outside 1 to
      // 9 makes at() throw.
      return h->find_by_name(kPads.at(std::stoul(name.substr(3)) - 1));
    }
    return h->find_by_tag("Key_" + name);
  }

  // One step of a case: "+P:TARGET" presses pointer P on a key ("C3"), a pad ("pad4") or outside the
  // view ("out"); "-P" releases pointer P; ">SCENE" loads a scene; "." steps a frame.
  void play(const std::string& step) {
    if (step == ".") {
      h.step();
    } else if (step[0] == '>') {
      // Pointers that are down stay down across the load; a script lifts them later with its own
      // "-P" steps. The idle pictures are read again because the final check runs against the new
      // scene.
      h->load_scene(step.substr(1));
      h.step();
      h.step();
      remember_idle_pictures();
    } else if (step[0] == '-') {
      h.release(std::stoi(step.substr(1)));
    } else {
      // For "+3:out" the colon is at index 2, so the pointer is 3 and the name is "out".
      const std::size_t colon = step.find(':');
      const int pointer = std::stoi(step.substr(1, colon - 1));
      const std::string name = step.substr(colon + 1);
      if (name == "out") {
        h.press_at({40, 30}, pointer);
        return;
      }
      const host::Object o = target(name);
      ASSERT_TRUE(o) << name;
      // The press must land on the intended object, or the case would pass without having touched
      // it.
      ASSERT_EQ(h.press(o, pointer), o) << name << " is hidden behind another object";
    }
  }

  void expect_all_up() {
    for (const auto& [note, picture] : idle) {
      const auto* image = h->find_by_tag("Key_" + note).get<host::Image>();
      ASSERT_NE(image, nullptr) << note;
      EXPECT_EQ(image->picture, picture) << "key " << note << " still shows a pressed picture";
    }
    // Pads the current scene doesn't have are skipped, so the same check serves keyboard and drum
    // scenes.
    for (const std::string& name : kPads) {
      if (const host::Object pad = h->find_by_name(name)) {
        const host::Vec3 s = pad.local_scale();
        EXPECT_TRUE(s.x == 1.0F && s.y == 1.0F && s.z == 1.0F)
            << name << " left at scale " << s.x << ' ' << s.y << ' ' << s.z;
      }
    }
  }
};

struct TouchCase {
  const char* name;
  const char* scene;
  const char* steps;  // space-separated, see Screen::play
};
// GoogleTest finds this overload by argument lookup and prints the scene and steps for a case
// instead of its raw bytes.
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.scene << ": " << c.steps; }

// Splits on any run of whitespace, so extra spaces yield no empty steps.
std::vector<std::string> split(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string s; in >> s;) {
    out.push_back(s);
  }
  return out;
}

class MultiTouch : public ::testing::TestWithParam<TouchCase> {};

TEST_P(MultiTouch, EveryKeyAndPadIsUpOnceEveryFingerIs) {
  Screen screen(GetParam().scene);
  for (const std::string& step : split(GetParam().steps)) {
    SCOPED_TRACE(step);
    screen.play(step);
    // An ASSERT inside play() leaves only play(), so the loop has to stop here itself.
    if (HasFatalFailure()) {
      return;
    }
  }
  screen.h.step();
  screen.expect_all_up();
}

// SceneA1 keys take named pictures, SceneA2 keys pictures set on each key; DDramu holds the nine pads.
const TouchCase kCases[] = {
    {"Chord2InOrder", "SceneA1", "+0:C3 +1:E3 . -0 -1"},
    {"Chord3Reversed", "SceneA2", "+0:C3 +1:E3 +2:G3 . -2 -1 -0"},
    {"Chord5Interleaved", "SceneA1", "+0:G2 +1:B2 -0 +2:D3 +3:F3S . -1 +4:C4 -3 -2 -4"},
    {"Chord10BlackAndWhite", "SceneA2",
     "+0:G2 +1:G2S +2:A2 +3:A2S +4:B2 +5:C3 +6:C3S +7:D3 +8:D3S +9:E3 . -5 -0 -9 -3 -7 -1 -8 -2 -6 -4"},
    {"SamePointerTwiceOnOneKey", "SceneA1", "+0:C3 . +0:C3 . -0"},
    {"SamePointerMovesToAnotherKey", "SceneA1", "+0:C3 +0:E3 . -0"},
    {"SamePointerMovesToAnotherDesignerKey", "SceneA2", "+0:C3 +0:E3 +0:F4 . -0"},
    {"PointerMovesOutsideTheView", "SceneA2", "+3:C3 . +3:out . -3"},
    {"TwoPointersOnOneKey", "SceneA1", "+0:D3 +1:D3 . -1 -0"},
    {"ReleasesWithoutPresses", "SceneA1", "-0 -7 +1:C3 -0 -1 -1"},
    {"HeldKeysAcrossAScene", "SceneA1", "+0:C3 +1:E3 >DDramu -0 -1 +0:pad1 -0"},
    {"HeldPadsBackToTheKeys", "DDramu", "+0:pad1 +1:pad2 >SceneA2 +0:C3 -0 -1 >DDramu"},
    {"PadChord9", "DDramu",
     "+0:pad1 +1:pad2 +2:pad3 +3:pad4 +4:pad5 +5:pad6 +6:pad7 +7:pad8 +8:pad9 . "
     "-4 -8 -0 -6 -2 -1 -7 -3 -5"},
    {"SamePointerTwiceOnOnePad", "DDramu", "+0:pad5 . +0:pad5 . -0"},
    {"SamePointerFromPadToPad", "DDramu", "+0:pad1 +0:pad2 +0:pad9 . -0"},
    {"PadThenOutsideTheView", "DDramu", "+2:pad3 +2:out . -2"},
    {"PadReleasesWithoutPresses", "DDramu", "-1 +0:pad4 -1 -0 -0"},
};

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, MultiTouch, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
