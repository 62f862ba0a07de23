/*
 * Checks the sound side on its own: the lookup between note names and values, and the component
 * that turns a value into a started clip. The fixture builds a scene without keys or effect
 * spawner, so each clip heard comes from a direct PlayNote call. PlayNote works only after the
 * first step, when the component takes its audio source.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/audio_source.h"
#include "host/headless.h"
#include "keyboard/sound_manager.h"
#include "tests/support/keyboard_scene.h"

namespace {

using Note = SoundManager::Note;
using starkeys_test::build_keyboard_scene;
using starkeys_test::clip_name;
using starkeys_test::KeyboardOptions;

TEST(NoteNames, LookupTurnsEveryValueNameIntoItsValue) {
  EXPECT_EQ(SoundManager::NoteFromName("C3S"), Note::C3S);
  // These literals fix the numbering itself. The round trip below would still pass if the values
  // were reordered.
  EXPECT_EQ(static_cast<int>(*SoundManager::NoteFromName("C3S")), 6);
  EXPECT_EQ(static_cast<int>(*SoundManager::NoteFromName("omedeS")), 23);
  EXPECT_EQ(static_cast<int>(*SoundManager::NoteFromName("G2")), 0);
  EXPECT_EQ(static_cast<int>(*SoundManager::NoteFromName("F4")), 22);
  // Covers 24 values, 0 to 23: the 23 key notes and omedeS.
  for (int n = 0; n < SoundManager::kNoteCount; ++n) {
    const auto note = static_cast<Note>(n);
    EXPECT_EQ(SoundManager::NoteFromName(SoundManager::NoteName(note)), note) << n;
  }
}

TEST(NoteNames, OtherTextHasNoValue) {
  // Matching is exact in case and length, sharps exist only for real keys, and digits are not read
  // as a value.
  for (const char* text : {"", "c3s", "C3s", "H2", "E3S", "B3S", "G2 ", "Key_C3", "omede", "24"}) {
    EXPECT_EQ(SoundManager::NoteFromName(text), std::nullopt) << '"' << text << '"';
  }
  EXPECT_EQ(SoundManager::NoteName(static_cast<Note>(24)), "");
  EXPECT_EQ(SoundManager::NoteName(static_cast<Note>(-1)), "");
}

class NotePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kb = build_keyboard_scene(h.world(),
                              KeyboardOptions{.keys = starkeys_test::KeyKind::None, .spawner = false});
    h.step();  // start: the note player takes its audio source
  }
  // Valid only in scenes built with an audio source, as the returned pointer is dereferenced
  // unchecked.
  host::AudioSource& source() { return *kb.note_player.get<host::AudioSource>(); }

  host::HeadlessHost h;
  starkeys_test::KeyboardScene kb;
};

TEST_F(NotePlayerTest, EachValuePlaysTheClipOfTheSameName) {
  std::vector<std::string> expected;
  for (int n = 0; n < SoundManager::kNoteCount; ++n) {
    kb.sound->PlayNote(static_cast<Note>(n));
    expected.push_back(clip_name(static_cast<Note>(n)));
  }
  EXPECT_EQ(h.clips_started("NotePlayer"), expected);
  // The expected list comes from a helper, so two literal names guard against the helper and the
  // player being wrong in the same way.
  EXPECT_EQ(expected[6], "piano/C3S");
  EXPECT_EQ(expected[23], "omedeS");
}

TEST_F(NotePlayerTest, ValuesOutsideTheEnumerationAndEmptyClipsAreSilent) {
  kb.sound->PlayNote(static_cast<Note>(24));
  kb.sound->PlayNote(static_cast<Note>(-1));
  kb.sound->PlayNote(static_cast<Note>(1000));
  // An emptied field is a different case from a bad number: the value is valid but has no clip
  // behind it.
  kb.sound->E3 = nullptr;
  kb.sound->PlayNote(Note::E3);
  h.step();
  EXPECT_TRUE(h.clips_started().empty());
  EXPECT_FALSE(source().is_playing());
}

TEST_F(NotePlayerTest, RepeatedNoteAndJingleOverlapWhatIsSounding) {
  kb.sound->PlayNote(Note::C3);
  h.step();
  kb.sound->PlayNote(Note::C3);
  kb.sound->PlayNote(Note::omedeS);
  h.step();
  EXPECT_EQ(h.clips_started("NotePlayer"), (std::vector<std::string>{"piano/C3", "piano/C3", "omedeS"}));
  // Nothing was stopped: all three voices still sound (the key notes last 0.3 s).
  EXPECT_EQ(h->audio().mixer().active_voices(), 3);
  // A restarted or cut-off voice would show up here as an event of another kind.
  for (const host::SoundEvent& e : h.sounds()) {
    EXPECT_EQ(e.kind, host::SoundEvent::Kind::Play);
  }
  EXPECT_TRUE(source().is_playing());
}

TEST(NotePlayer, PlaysNothingBeforeItHasStarted) {
  host::HeadlessHost h;
  auto kb = build_keyboard_scene(h.world(),
                                 KeyboardOptions{.keys = starkeys_test::KeyKind::None, .spawner = false});
  kb.sound->PlayNote(Note::C3);  // built, not yet started: no audio source taken
  // Also shows that the early call was dropped and not queued, since starting the component plays
  // nothing.
  h.step();
  EXPECT_TRUE(h.clips_started().empty());
  kb.sound->PlayNote(Note::C3);
  EXPECT_EQ(h.clips_started(), (std::vector<std::string>{"piano/C3"}));
}

}  // namespace
