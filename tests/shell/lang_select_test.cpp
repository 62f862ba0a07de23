/*
 * Checks which language the selection screen settles on when it opens, what each language handler
 * does, and that a choice outlives a change of scene. The result is kept in SceneMove: New_Lang
 * holds the code and L_flag tells whether a choice was already made. Building a scene only creates
 * the objects; the opening choice is made in the following step, so a test that needs an earlier
 * choice writes it between the two. The label colours show which path ran, because the opening
 * turns one label red and leaves the other alone, while the English and Japanese handlers also
 * paint the other one white.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/ui.h"
#include "host/world.h"
#include "shell/lang_select.h"
#include "shell/scene_move.h"

namespace {

constexpr host::Color kRed{1, 0, 0, 1};
constexpr host::Color kWhite{1, 1, 1, 1};
constexpr host::Color kDesigned{0.2F, 0.3F, 0.4F, 1};  // the colour the screen design gave a label

// Compares without tolerance, so a colour that is merely close counts as different.
bool same(host::Color a, host::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The language screen: the app state, two labels in the designer's colour and Lang_select.
struct LanguageScreen {
  host::Ref<host::Text> english;
  host::Ref<host::Text> japanese;
  host::Ref<Lang_select> select;
};

// Without the state, SceneMove::live has nothing to return, which one test below relies on.
LanguageScreen add_language_screen(host::World& w, bool with_state = true) {
  if (with_state) {
    w.create("AppState").add<SceneMove>();
  }
  LanguageScreen s;
  auto& en = w.create("EnglishLabel").add<host::Text>();
  en.text = "English";
  // Neither red nor white, so a label that was never painted stays recognisable.
  en.color = kDesigned;
  auto& ja = w.create("JapaneseLabel").add<host::Text>();
  ja.text = "にほんご";
  ja.color = kDesigned;
  s.english = &en;
  s.japanese = &ja;
  auto& sel = w.create("LanguageScreen").add<Lang_select>();
  // The labels must be handed over before the first step, because the opening choice already
  // colours them.
  sel.English_T = s.english;
  sel.Japanese_T = s.japanese;
  s.select = &sel;
  return s;
}

TEST(LangSelectOpening, FirstStartTakesTheDeviceLanguage) {
  struct Case {
    host::SystemLanguage device;
    std::int32_t code;
    bool english_red;
  };
  // Japanese alone leads to its own code, 4. French and Chinese fall back to English, 2, although
  // codes 3 and 1 exist for them.
  const std::vector<Case> cases{
      {host::SystemLanguage::Japanese, 4, false}, {host::SystemLanguage::French, 2, true},
      {host::SystemLanguage::English, 2, true},   {host::SystemLanguage::Chinese, 2, true},
      {host::SystemLanguage::Unknown, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.device));
    host::HeadlessHost h;
    h.set_language(c.device);
    LanguageScreen s;
    h->build([&](host::World& w) { s = add_language_screen(w); });
    // Still 0 after the build, which shows that the code checked below comes from the step.
    EXPECT_EQ(SceneMove::live(h.world())->New_Lang, 0);
    h.step();
    EXPECT_EQ(SceneMove::live(h.world())->New_Lang, c.code);
    EXPECT_EQ(SceneMove::live(h.world())->L_flag, 1);
    // Only the label in force turns red; the other keeps the designer's colour.
    EXPECT_TRUE(same(s.english->color, c.english_red ? kRed : kDesigned));
    EXPECT_TRUE(same(s.japanese->color, c.english_red ? kDesigned : kRed));
  }
}

TEST(LangSelectOpening, SetFlagKeepsKnownCodesAndBringsOthersBackToEnglish) {
  // None is for codes such as 5 that are kept but have no label on this screen to turn red.
  enum class Red { English, Japanese, None };
  struct Case {
    std::int32_t before;
    std::int32_t after;
    Red red;
  };
  // Codes 1 to 7 are kept. Those outside, here 0, 8, 9 and -1, become 2, and the English label
  // turns red just as if 2 had been stored.
  const std::vector<Case> cases{
      {4, 4, Red::Japanese}, {1, 1, Red::None},     {3, 3, Red::None},    {5, 5, Red::None},
      {6, 6, Red::None},     {7, 7, Red::None},     {0, 2, Red::English}, {2, 2, Red::English},
      {9, 2, Red::English},  {-1, 2, Red::English}, {8, 2, Red::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    host::HeadlessHost h;
    h.set_language(host::SystemLanguage::Japanese);  // must not matter once a language was chosen
    LanguageScreen s;
    h->build([&](host::World& w) { s = add_language_screen(w); });
    // Written after the build, which creates the state, and before the step, which reads it. With
    // the flag at 1, a stored 0 must become 2; had the device language been used, it would be 4.
    SceneMove::live(h.world())->New_Lang = c.before;
    SceneMove::live(h.world())->L_flag = 1;
    h.step();
    EXPECT_EQ(SceneMove::live(h.world())->New_Lang, c.after);
    EXPECT_EQ(SceneMove::live(h.world())->L_flag, 1);
    EXPECT_TRUE(same(s.english->color, c.red == Red::English ? kRed : kDesigned));
    EXPECT_TRUE(same(s.japanese->color, c.red == Red::Japanese ? kRed : kDesigned));
  }
}

TEST(LangSelectHandlers, EachHandlerSetsItsCodeAndOnlyEnglishAndJapaneseRecolour) {
  struct Case {
    const char* name;
    void (Lang_select::*handler)();
    std::int32_t code;
    host::Color english;
    host::Color japanese;
  };
  // A kDesigned entry means that the handler must leave that label alone. Only the English and
  // Japanese rows expect new colours, red for the chosen label and white for the other.
  const std::vector<Case> cases{
      {"Chinese", &Lang_select::Chinese_Lang, 1, kDesigned, kDesigned},
      {"English", &Lang_select::English_Lang, 2, kRed, kWhite},
      {"French", &Lang_select::French_Lang, 3, kDesigned, kDesigned},
      {"Japanese", &Lang_select::Japanese_Lang, 4, kWhite, kRed},
      {"Korean", &Lang_select::Korean_Lang, 5, kDesigned, kDesigned},
      {"Russian", &Lang_select::Russian_Lang, 6, kDesigned, kDesigned},
      {"Spanish", &Lang_select::Spanish_Lang, 7, kDesigned, kDesigned},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh host below, so no code or colour carries over from the handler
    // before.
    SCOPED_TRACE(c.name);
    host::HeadlessHost h;
    LanguageScreen s;
    h->build([&](host::World& w) { s = add_language_screen(w); });
    h.step();
    // Undo the opening choice's red, so each handler's own colouring shows.
    s.english->color = kDesigned;
    s.japanese->color = kDesigned;
    // The opening has already set the flag, so it is cleared to prove that the handler sets it by
    // itself.
    SceneMove::live(h.world())->L_flag = 0;
    (s.select.get()->*c.handler)();
    EXPECT_EQ(SceneMove::live(h.world())->New_Lang, c.code);
    EXPECT_EQ(SceneMove::live(h.world())->L_flag, 1);
    EXPECT_TRUE(same(s.english->color, c.english));
    EXPECT_TRUE(same(s.japanese->color, c.japanese));
  }
}

TEST(LangSelectHandlers, EmptyLabelSkipsOnlyItsOwnColour) {
  host::HeadlessHost h;
  LanguageScreen s;
  h->build([&](host::World& w) { s = add_language_screen(w); });
  h.step();
  // Empties only the reference inside the component. The label itself lives on, so its colour can
  // still be read through s.japanese.
  s.select->Japanese_T = {};
  s.english->color = kDesigned;
  s.select->Japanese_Lang();
  // The missing label must not stop the rest: the code is stored and the English label still turns
  // white.
  EXPECT_EQ(SceneMove::live(h.world())->New_Lang, 4);
  EXPECT_TRUE(same(s.english->color, kWhite));
  EXPECT_TRUE(same(s.japanese->color, kDesigned));
}

TEST(LangSelectHandlers, WithoutAppStateNothingChanges) {
  host::HeadlessHost h;
  LanguageScreen s;
  h->build([&](host::World& w) { s = add_language_screen(w, /*with_state=*/false); });
  // The opening choice runs here without a state as well, so the colour checks below cover both it
  // and the handler.
  h.step();
  s.select->English_Lang();
  EXPECT_EQ(SceneMove::live(h.world()), nullptr);
  EXPECT_TRUE(same(s.english->color, kDesigned));
  EXPECT_TRUE(same(s.japanese->color, kDesigned));
}

// The real road: the language screen is left and entered again; the app state lives on.
TEST(LangSelectRevisit, ChoiceSurvivesReturningToTheScreen) {
  host::HeadlessHost h;
  h.set_language(host::SystemLanguage::Japanese);
  LanguageScreen s;
  // The builder runs at each load and refills s, so after a return s refers to the new labels. It
  // also creates another AppState each time, yet SceneMove::live must go on giving the earlier
  // choice.
  h->register_scene("Language", [&](host::World& w) { s = add_language_screen(w); });
  h->register_scene("Elsewhere", [](host::World& w) { w.create("Nothing"); });
  ASSERT_TRUE(h->load_scene_now("Language"));
  h.step();
  ASSERT_EQ(SceneMove::live(h.world())->New_Lang, 4);

  s.select->Korean_Lang();
  h->load_scene("Elsewhere");
  h.step();
  h->load_scene("Language");
  // The scene change asked for by load_scene and the new screen's opening choice must both be over
  // before the checks.
  h.step(2);
  // The device is Japanese, so a 4 here would mean that the opening had overwritten the choice.
  // Code 5 has no label, and both new labels keep the designer's colour.
  EXPECT_EQ(SceneMove::live(h.world())->New_Lang, 5);
  EXPECT_TRUE(same(s.english->color, kDesigned));
  EXPECT_TRUE(same(s.japanese->color, kDesigned));

  // Japanese chosen, then a toggle elsewhere switched to English: the screen shows English.
  s.select->Japanese_Lang();
  h->load_scene("Elsewhere");
  h.step();
  // Changes the code alone and leaves L_flag at 1, so the next opening keeps 2 instead of asking
  // the device.
  SceneMove::live(h.world())->New_Lang = 2;
  h->load_scene("Language");
  h.step(2);
  EXPECT_EQ(SceneMove::live(h.world())->New_Lang, 2);
  EXPECT_TRUE(same(s.english->color, kRed));
  // The designer's colour, not white: the opening paints only the label in force, unlike the
  // English handler.
  EXPECT_TRUE(same(s.japanese->color, kDesigned));
}

}  // namespace
