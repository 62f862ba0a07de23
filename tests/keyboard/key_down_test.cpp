/*
 * Checks the table of keys and the two key components, KeyDown and KeyDown2, that act on it. The
 * expected rows are kept apart from the real table, and the same rows drive both the table test
 * and the press tests. A press has to sound the note, swap the picture and, for some keys, record
 * the note in KeyAtari; the release puts the picture back. KeyAtari is a single value per
 * component type and per host run, so most checks on it build a host of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless.h"
#include "host/ui.h"
#include "keyboard/key_down.h"
#include "keyboard/key_table.h"
#include "tests/support/key_expectations.h"
#include "tests/support/keyboard_scene.h"

namespace {

using starkeys_test::build_keyboard_scene;
using starkeys_test::KeyboardOptions;
using starkeys_test::KeyKind;

// The name of the picture a key shows, "<none>" without one.
constexpr auto& picture_of = starkeys_test::picture_name;

using starkeys_test::ExpectedKey;
using starkeys_test::kExpectedKeys;

TEST(KeyTable, TagsNotesShapesAndPicturesOfAll23Keys) {
  // The sizes must agree first, because the loop indexes both tables by the same row.
  ASSERT_EQ(all_keys().size(), kExpectedKeys.size());
  for (std::size_t i = 0; i < kExpectedKeys.size(); ++i) {
    const ExpectedKey& want = kExpectedKeys[i];
    const KeyInfo& k = all_keys()[i];
    SCOPED_TRACE(want.tag);
    EXPECT_EQ(k.tag, want.tag);
    EXPECT_EQ(k.note_name, want.note);
    EXPECT_EQ(shape_name(k.shape), want.shape);
    EXPECT_EQ(k.pressed_picture, want.pressed);
    EXPECT_EQ(k.released_picture, want.released);
    EXPECT_EQ(k.sets_atari, want.sets_atari);
    // A row's index doubles as its sound value and its column value. Inserting or reordering a row
    // without changing both enumerations the same way would make keys sound or throw for another
    // note.
    EXPECT_EQ(static_cast<std::size_t>(k.sound), i);
    EXPECT_EQ(static_cast<std::size_t>(k.column), i);
    EXPECT_EQ(SoundManager::NoteName(k.sound), want.note);
    // Compared by address: both lookups must return the table's own entry, not an equal copy.
    EXPECT_EQ(find_key(want.tag), &k);
    EXPECT_EQ(find_key_by_note(want.note), &k);
  }
  // Lookup by tag is exact. A note that does not exist, a lower-case prefix and a bare note name
  // without the prefix all give a null pointer.
  EXPECT_EQ(find_key("Key_E3S"), nullptr);
  EXPECT_EQ(find_key("key_C3"), nullptr);
  EXPECT_EQ(find_key("C3"), nullptr);
  EXPECT_EQ(shape_name(static_cast<KeyShape>(8)), "");
}

// Every key of both variants, pressed and released through the host's routing.
struct KeyCase {
  KeyKind kind;
  // Index into kExpectedKeys, which supplies both the expectations and the test name.
  std::size_t row;
};

std::string key_case_name(const ::testing::TestParamInfo<KeyCase>& info) {
  // The prefix keeps names unique, since both variants run the same notes: C3 appears as
  // KeyDown_C3 and KeyDown2_C3.
  return std::string(info.param.kind == KeyKind::KeyDown ? "KeyDown_" : "KeyDown2_") +
         std::string(kExpectedKeys[info.param.row].note);
}

// Crosses two variants with the 23 rows, giving 46 cases.
std::vector<KeyCase> all_key_cases() {
  std::vector<KeyCase> out;
  for (const KeyKind kind : {KeyKind::KeyDown, KeyKind::KeyDown2}) {
    for (std::size_t i = 0; i < kExpectedKeys.size(); ++i) {
      out.push_back({kind, i});
    }
  }
  return out;
}

class EveryKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EveryKey, PressSoundsItsNoteShowsPressedPictureAndReleaseRestores) {
  const ExpectedKey& want = kExpectedKeys[GetParam().row];
  host::HeadlessHost h;
  build_keyboard_scene(h.world(), KeyboardOptions{.keys = GetParam().kind});
  h.step();
  const host::Object key = h->find_by_tag(want.tag);
  ASSERT_TRUE(key);
  EXPECT_EQ(picture_of(key), want.released);

  // The host returns the object that received the press, so this also proves that no other object
  // took it.
  EXPECT_EQ(h.press(key), key);
  EXPECT_EQ(h.clips_started("NotePlayer"), (std::vector<std::string>{"piano/" + std::string(want.note)}));
  EXPECT_EQ(picture_of(key), want.pressed);  // at once, before any frame
  h.step(3);
  EXPECT_EQ(picture_of(key), want.pressed);  // held until the release
  h.release();
  EXPECT_EQ(picture_of(key), want.released);

  // C2 is the starting value in a fresh host, so a key that does not record its note must leave
  // exactly that.
  const std::string expected_atari = want.sets_atari ? std::string(want.note) : "C2";
  // Each variant keeps its own KeyAtari. Pressing a key of one must leave the other's at the
  // starting value.
  if (GetParam().kind == KeyKind::KeyDown) {
    EXPECT_EQ(KeyDown::KeyAtari.in(h.world()), expected_atari);
    EXPECT_EQ(KeyDown2::KeyAtari.in(h.world()), "C2");
  } else {
    EXPECT_EQ(KeyDown2::KeyAtari.in(h.world()), expected_atari);
    EXPECT_EQ(KeyDown::KeyAtari.in(h.world()), "C2");
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, EveryKey, ::testing::ValuesIn(all_key_cases()), key_case_name);

TEST(KeyDown, AtariKeepsTheLastOfC3ToA3AcrossOtherKeysAndIsSharedByAllKeys) {
  host::HeadlessHost h;
  auto kb = build_keyboard_scene(h.world());
  h.step();
  EXPECT_EQ(KeyDown::KeyAtari.in(h.world()), "C2");
  h.tap(kb.key("G3"));
  EXPECT_EQ(KeyDown::KeyAtari.in(h.world()), "G3");
  // None of these keys records its note, though B3 and A3S lie right beside the recording range,
  // so G3 must survive all five taps.
  for (const char* other : {"B3", "C4", "G2", "A3S", "D4"}) {
    h.tap(kb.key(other));
    EXPECT_EQ(KeyDown::KeyAtari.in(h.world()), "G3") << other;
  }
  h.tap(kb.key("F3"));
  EXPECT_EQ(KeyDown::KeyAtari.in(h.world()), "F3");
  // Kept across a scene load (class-wide for the run).
  h->build([](host::World& w) { w.create("Empty"); });
  EXPECT_EQ(KeyDown::KeyAtari.in(h.world()), "F3");
}

TEST(KeyDown, AtariStartsFreshInEveryRun) {
  {
    // The inner scope destroys this host before the next is built, showing that the value belongs
    // to the run and not to the process.
    host::HeadlessHost h;
    auto kb = build_keyboard_scene(h.world());
    h.step();
    h.tap(kb.key("D3"));
    ASSERT_EQ(KeyDown::KeyAtari.in(h.world()), "D3");
  }
  host::HeadlessHost next;
  EXPECT_EQ(KeyDown::KeyAtari.in(next.world()), "C2");
}

TEST(KeyDown, ChordReleasedInReverseOrderRestoresBothPictures) {
  for (const KeyKind kind : {KeyKind::KeyDown, KeyKind::KeyDown2}) {
    host::HeadlessHost h;
    auto kb = build_keyboard_scene(h.world(), KeyboardOptions{.keys = kind});
    h.step();
    const host::Object c3 = kb.key("C3");
    const host::Object f3s = kb.key("F3S");
    // The second argument tells the two touches apart, so that each release restores just the key
    // its own touch pressed.
    h.press(c3, 0);
    h.press(f3s, 1);
    EXPECT_EQ(picture_of(c3), "C3C01");
    // Picture names do not follow the note: F3S shows pictures named after G2S.
    EXPECT_EQ(picture_of(f3s), "G2SB01");
    h.step();
    h.release(1);
    EXPECT_EQ(picture_of(f3s), "G2SA01");
    EXPECT_EQ(picture_of(c3), "C3C01");
    h.release(0);
    EXPECT_EQ(picture_of(c3), "C3A01");
    EXPECT_EQ(h.clips_started("NotePlayer"), (std::vector<std::string>{"piano/C3", "piano/F3S"}));
  }
}

TEST(KeyDown2, ShowsTheDesignersOwnPicturesNotTheNamedOnes) {
  host::HeadlessHost h;
  auto kb = build_keyboard_scene(h.world(), KeyboardOptions{.keys = KeyKind::KeyDown2});
  h.step();
  const host::Object key = kb.key("E4");
  auto* k = key.get<KeyDown2>();
  // A picture belonging to another key, so the check fails if the component takes E4's picture
  // from the table instead of from its field. The null spriteMae likewise has to clear the picture
  // on release, with no fallback to the table.
  k->spriteAto = h->pictures().load("F4C01");
  k->spriteMae = nullptr;
  h.press(key);
  EXPECT_EQ(picture_of(key), "F4C01");
  h.release();
  EXPECT_EQ(picture_of(key), "<none>");
}

}  // namespace
