/*
 * Checks how pictures, instrument names, song titles and do-re-mi letters follow the language code
 * in the app state's New_Lang, where 2 is English, 4 is Japanese and other codes leave these parts
 * as designed. Start steps choose the first pictures and names from that code; the toggle's
 * handlers then switch the parts in a fixed order and write the new code last, so a missing part
 * ends the switch with the old code in place. Panel visibility is kept apart, in the app state's
 * Panel_On for DoemiOnBut and in DoremiBut's own DoremiPanelOn.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/headless.h"
#include "keyboard/instrument_titles.h"
#include "songs/label_language.h"
#include "songs/song_titles.h"
#include "tests/songs/song_scene.h"

namespace {

using host::Object;
using songs_test::picture;
using songs_test::picture_name;

// An instrument screen: app state, the language toggle (tagged "Lang") wired to a language switch,
// the instrument name, the song title display, the do-re-mi letters and the do-re-mi panel.
class InstrumentScreen : public ::testing::Test {
 protected:
  // Builds the screen with the given handler behind the toggle. A test may call it repeatedly on
  // one host: the handles then refer to the new objects, but the app state still holds what the
  // previous round left in it, so callers set New_Lang again after building.
  void build(void (DoremiBut::*press)() = &DoremiBut::LanguChange, bool with_letters = true) {
    h->build([&](host::World& w) {
      songs_test::add_app_state(w);
      Object canvas = songs_test::add_canvas(w);
      // The Designed pictures and designer texts are in none of the toggle's own picture fields,
      // so finding one later shows that nothing was written there.
      toggle_object = songs_test::add_button(w, canvas, "LangToggle", "Lang", 0, picture("DesignedFlag"));
      auto& t = toggle_object.add<DoremiBut>();
      t.Japanise = picture("JapaneseFlag");
      t.English = picture("EnglishFlag");
      t.spriteMae = picture("PanelMae");
      t.spriteAto = picture("PanelAto");
      t.MojiJ = picture("ToggleMojiJ");
      t.MojiE = picture("ToggleMojiE");
      auto& name = w.create("InstrumentName", canvas).add<host::Text>();
      name.text = "designer name";
      auto& title = w.create("SongTitle", canvas).add<host::Text>();
      title.text = "designer title";
      t.SoundText = &name;
      t.BgmText = &title;
      if (with_letters) {
        letters = songs_test::add_button(w, canvas, "Letters", "DoremiMoji", 300, picture("DesignedMoji"));
        letters.get<host::Image>()->raycast_target = false;
      }
      panel = w.create("DoremiPanel", canvas);
      t.DoremiPanel = panel;
      w.on_press(toggle_object, &t, press);
      toggle = &t;
    });
    state = SceneMove::live(h.world());  // a rebuilt screen keeps the first app state
  }

  void press_toggle() {
    h.press(toggle_object);
    h.release();
  }

  std::string name() const { return toggle->SoundText->text; }
  std::string title() const { return toggle->BgmText->text; }
  void set_title(const std::string& text) { toggle->BgmText->text = text; }

  host::HeadlessHost h;
  host::Ref<SceneMove> state;
  Object toggle_object;
  host::Ref<DoremiBut> toggle;
  Object letters;
  Object panel;
};

TEST_F(InstrumentScreen, LanguageSwitchBothWaysForEveryInstrument) {
  struct Case {
    void (DoremiBut::*handler)();
    const char* english;
    const char* japanese;
  };
  // LanguChange2 is the electronic piano and LanguChange3 the pipe organ, the reverse of Gakki2
  // and Gakki3 in the start-up test further down.
  const std::vector<Case> cases{
      {&DoremiBut::LanguChange, "Piano", "ピアノ"},
      {&DoremiBut::LanguChange2, "Electronic Piano", "でんしピアノ"},
      {&DoremiBut::LanguChange3, "pipe organ", "パイプオルガン"},
      {&DoremiBut::LanguChange4, "grand piano", "グランドピアノ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    build(c.handler);
    // Set between build and the step: the toggle's start reads New_Lang to pick its picture, and
    // the app state's own start leaves that field alone.
    state->New_Lang = 4;
    h.step();
    EXPECT_EQ(picture_name(toggle_object), "JapaneseFlag") << "start-up picture for Japanese";
    set_title("カエルの歌\u3000\u3000ばんそう");

    press_toggle();
    EXPECT_EQ(state->New_Lang, 2);
    EXPECT_EQ(picture_name(toggle_object), "EnglishFlag");
    EXPECT_EQ(name(), c.english);
    EXPECT_EQ(title(), "FROGGY'S SONG   accompaniment");
    // Going to code 2 puts the toggle's MojiJ on the letters and going to code 4 its MojiE;
    // DoemiOnBut pairs its own fields the other way, MojiE with 2.
    EXPECT_EQ(picture_name(letters), "ToggleMojiJ");
    EXPECT_EQ(toggle->AnaterObject, letters);

    press_toggle();
    EXPECT_EQ(state->New_Lang, 4);
    EXPECT_EQ(picture_name(toggle_object), "JapaneseFlag");
    EXPECT_EQ(name(), c.japanese);
    EXPECT_EQ(title(), "カエルの歌\u3000\u3000ばんそう");
    EXPECT_EQ(picture_name(letters), "ToggleMojiE");
  }
}

TEST_F(InstrumentScreen, ToggleShowsTheLanguagesPictureAtStart) {
  for (const auto& [code, expected] :
       std::vector<std::pair<std::int32_t, std::string>>{{2, "EnglishFlag"}, {4, "JapaneseFlag"}}) {
    SCOPED_TRACE(code);
    build();
    state->New_Lang = code;
    h.step();
    EXPECT_EQ(picture_name(toggle_object), expected);
  }
}

TEST_F(InstrumentScreen, TitleTranslationMatchesExactTitlesOnly) {
  struct Case {
    std::string before;
    std::string after_mtc01;  // Japanese -> English
    std::string after_mtc02;  // English -> Japanese
  };
  // A row feeds the same text to both handlers: a Japanese title changes under MTC01 and stays
  // under MTC02, an English one the other way round, and a text outside the catalogue stays under
  // both. Spacing counts: "Happy birthday" with two ideographic spaces before "melody" is a title,
  // with two plain spaces before "accompaniment" it is not.
  const std::vector<Case> cases{
      {"キラキラ星    ばんそう", "Twinkle Twinkle Little Star   accompaniment", "キラキラ星    ばんそう"},
      // The same words joined by ideographic spaces are no title of the catalogue.
      {"キラキラ星\u3000\u3000ばんそう", "キラキラ星\u3000\u3000ばんそう", "キラキラ星\u3000\u3000ばんそう"},
      {"Twinkle Twinkle Little Star   accompaniment", "Twinkle Twinkle Little Star   accompaniment",
       "キラキラ星    ばんそう"},
      {"Happy birthday\u3000\u3000melody", "Happy birthday\u3000\u3000melody",
       "ハッピーバースデイ\u3000\u3000メロディ"},
      {"Happy birthday  accompaniment", "Happy birthday  accompaniment", "Happy birthday  accompaniment"},
      {"ちょうちょう", "LIGHTLY ROW", "ちょうちょう"},
      {"", "", ""},
      {"Drums", "Drums", "Drums"},
  };
  build();
  h.step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    set_title(c.before);
    toggle->MTC01();
    EXPECT_EQ(title(), c.after_mtc01);
    set_title(c.before);
    toggle->MTC02();
    EXPECT_EQ(title(), c.after_mtc02);
  }
  // Runs the whole catalogue there and back without a reset, which needs titles that are unique in
  // both languages: if two songs shared an English title, MTC02 could lead back to just one of
  // them.
  for (const SongTitle& t : song_titles()) {
    set_title(std::string(t.japanese));
    toggle->MTC01();
    EXPECT_EQ(title(), t.english);
    toggle->MTC02();
    EXPECT_EQ(title(), t.japanese);
  }
}

TEST_F(InstrumentScreen, UnknownTitleStaysWhileTheRestSwitches) {
  build();
  state->New_Lang = 2;
  h.step();
  set_title("Our own song");
  press_toggle();
  EXPECT_EQ(title(), "Our own song");
  EXPECT_EQ(name(), "ピアノ");
  EXPECT_EQ(picture_name(letters), "ToggleMojiE");
  EXPECT_EQ(state->New_Lang, 4);
}

TEST_F(InstrumentScreen, HiddenPanelLeavesTheLettersAlone) {
  build();
  state->New_Lang = 4;
  h.step();
  // Written after the first step, since the app state's start sets Panel_On to 1 and would undo
  // it. With 0 the switch skips the letters but still changes the language and the name.
  state->Panel_On = 0;
  press_toggle();
  EXPECT_EQ(state->New_Lang, 2);
  EXPECT_EQ(name(), "Piano");
  EXPECT_EQ(picture_name(letters), "DesignedMoji");
  EXPECT_FALSE(toggle->AnaterObject);

  // Showing the panel afterwards does not refresh the letters.
  auto& on_button = h->create("PanelButton").add<DoemiOnBut>();
  on_button.DoremiPanel = panel;
  on_button.MojiE = picture("OnButMojiE");
  on_button.ActiveDoremiPanel();
  EXPECT_EQ(state->Panel_On, 1);
  EXPECT_TRUE(panel.active_self());
  EXPECT_EQ(picture_name(letters), "DesignedMoji");
}

TEST_F(InstrumentScreen, MissingLettersEndTheSwitchBeforeTheLanguageChanges) {
  build(&DoremiBut::LanguChange3, /*with_letters=*/false);
  state->New_Lang = 4;
  h.step();
  set_title("ジングルベル");
  // Without letters the switch stops after picture, name and title; New_Lang would be written
  // after them and so stays 4.
  press_toggle();
  EXPECT_EQ(picture_name(toggle_object), "EnglishFlag");
  EXPECT_EQ(name(), "pipe organ");
  EXPECT_EQ(title(), "Jingle Bells");
  EXPECT_EQ(state->New_Lang, 4);
}

TEST_F(InstrumentScreen, MissingTitleDisplayEndsTheSwitchAfterTheName) {
  build();
  state->New_Lang = 2;
  h.step();
  // Clearing the reference stops the switch one step earlier: picture and name are done, letters
  // and New_Lang are not. Together with the test above this fixes the order of the steps.
  toggle->BgmText = {};
  press_toggle();
  EXPECT_EQ(picture_name(toggle_object), "JapaneseFlag");
  EXPECT_EQ(name(), "ピアノ");
  EXPECT_EQ(picture_name(letters), "DesignedMoji");
  EXPECT_EQ(state->New_Lang, 2);
}

TEST_F(InstrumentScreen, PlainSwitchChangesOnlyPictureAndLanguage) {
  build(&DoremiBut::TLanguChange);
  state->New_Lang = 2;
  h.step();
  set_title("Jingle Bells");
  press_toggle();
  EXPECT_EQ(state->New_Lang, 4);
  EXPECT_EQ(picture_name(toggle_object), "JapaneseFlag");
  EXPECT_EQ(name(), "designer name");
  EXPECT_EQ(title(), "Jingle Bells");
  EXPECT_EQ(picture_name(letters), "DesignedMoji");
  press_toggle();
  EXPECT_EQ(state->New_Lang, 2);
  EXPECT_EQ(picture_name(toggle_object), "EnglishFlag");
}

TEST_F(InstrumentScreen, TogglePanelFlipsItsPictureAndKeepsItsOwnValue) {
  build(&DoremiBut::ActiveDoremiPanel);
  h.step();
  // DoremiPanelOn decides the direction, 0 to show and 1 to hide, so it is set to match the hidden
  // panel before the first press.
  toggle->DoremiPanelOn = 0;
  panel.set_active(false);
  press_toggle();
  EXPECT_TRUE(panel.active_self());
  EXPECT_EQ(toggle->DoremiPanelOn, 1);
  EXPECT_EQ(picture_name(toggle_object), "PanelMae") << "chFlg starts true: the first flip shows spriteMae";
  press_toggle();
  EXPECT_FALSE(panel.active_self());
  EXPECT_EQ(toggle->DoremiPanelOn, 0);
  EXPECT_EQ(picture_name(toggle_object), "PanelAto");
  EXPECT_EQ(state->Panel_On, 1) << "the toggle's own value, not the app state's";

  // With neither 0 nor 1 the press changes neither panel, value nor picture.
  toggle->DoremiPanelOn = 5;
  press_toggle();
  EXPECT_FALSE(panel.active_self());
  EXPECT_EQ(toggle->DoremiPanelOn, 5);
  EXPECT_EQ(picture_name(toggle_object), "PanelAto");
}

// ---------------------------------------------------------------- codes without texts

template <class Title>
host::Ref<host::Text> add_instrument_title(host::World& w, const std::string& name) {
  // The text is a separate object that the Title component writes into through SoundText, and a
  // reference to it is returned for the checks. It begins as "designer " plus the name, so an
  // untouched one for Gakki reads "designer Gakki".
  auto& text = w.create(name + "Text").add<host::Text>();
  text.text = "designer " + name;
  w.create(name).add<Title>().SoundText = &text;
  return &text;
}

TEST(LabelLanguage, CodesOtherThanTwoAndFourChangeNothing) {
  // Neighbours of 2 and 4, zero and a negative number, so that a range check or a default branch
  // treating odd codes as one language would show.
  for (const std::int32_t code : {0, 1, 3, 5, 6, 7, 9, -1}) {
    SCOPED_TRACE(code);
    host::HeadlessHost h;
    host::Ref<DoremiBut> toggle;
    Object letters;
    Object eazy;
    host::Ref<host::Text> gakki;
    h->build([&](host::World& w) {
      w.create("AppState").add<SceneMove>().New_Lang = code;
      Object t = w.create("Toggle");
      t.add<host::Image>().picture = picture("DesignedFlag");
      auto& b = t.add<DoremiBut>();
      b.English = picture("EnglishFlag");
      b.Japanise = picture("JapaneseFlag");
      auto& name = w.create("Name").add<host::Text>();
      name.text = "designer name";
      b.SoundText = &name;
      auto& title = w.create("Title").add<host::Text>();
      title.text = "ジングルベル";
      b.BgmText = &title;
      toggle = &b;
      letters = w.create("Letters");
      letters.set_tag("DoremiMoji");
      letters.add<host::Image>().picture = picture("DesignedMoji");
      auto& on = w.create("PanelButton").add<DoemiOnBut>();
      on.MojiE = picture("OnButMojiE");
      on.MojiJ = picture("OnButMojiJ");
      eazy = w.create("Eazy");
      eazy.add<host::Image>().picture = picture("DesignedEazy");
      auto& e = eazy.add<DoreButEazy>();
      e.MojiE = picture("EazyE");
      e.MojiJ = picture("EazyJ");
      gakki = add_instrument_title<Gakki>(w, "Gakki");
    });
    h.step();
    toggle->LanguChange();
    toggle->LanguChange4();
    toggle->TLanguChange();
    EXPECT_EQ(SceneMove::live(h.world())->New_Lang, code);
    EXPECT_EQ(picture_name(toggle->object()), "DesignedFlag");
    EXPECT_EQ(toggle->SoundText->text, "designer name");
    EXPECT_EQ(toggle->BgmText->text, "ジングルベル");
    EXPECT_EQ(picture_name(letters), "DesignedMoji");
    EXPECT_EQ(picture_name(eazy), "DesignedEazy");
    EXPECT_EQ(gakki->text, "designer Gakki");
  }
}

// ---------------------------------------------------------------- start-up choices

TEST(LabelLanguage, InstrumentTitlesAtStart) {
  struct Case {
    std::int32_t code;
    std::vector<std::string> titles;  // Gakki, Gakki2, Gakki3, Gakki4
  };
  const std::vector<Case> cases{
      {2, {"Piano", "pipe organ", "Electronic Piano", "grand piano"}},
      {4, {"ピアノ", "パイプオルガン", "でんしピアノ", "グランドピアノ"}},
      {5, {"designer Gakki", "designer Gakki2", "designer Gakki3", "designer Gakki4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    host::HeadlessHost h;
    std::vector<host::Ref<host::Text>> texts;
    h->build([&](host::World& w) {
      w.create("AppState").add<SceneMove>().New_Lang = c.code;
      texts.push_back(add_instrument_title<Gakki>(w, "Gakki"));
      texts.push_back(add_instrument_title<Gakki2>(w, "Gakki2"));
      texts.push_back(add_instrument_title<Gakki3>(w, "Gakki3"));
      texts.push_back(add_instrument_title<Gakki4>(w, "Gakki4"));
      // Without a text to write into, nothing happens.
      w.create("NoText").add<Gakki2>();
    });
    h.step();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i]->text, c.titles[i]);
    }
  }
}

TEST(LabelLanguage, InstrumentTitleWithoutAppStateKeepsTheDesign) {
  host::HeadlessHost h;
  host::Ref<host::Text> text;
  // The world has no SceneMove, so there is no language code to read and the start step must leave
  // the text alone.
  h->build([&](host::World& w) { text = add_instrument_title<Gakki3>(w, "Gakki3"); });
  h.step();
  EXPECT_EQ(text->text, "designer Gakki3");
}

TEST(LabelLanguage, EazyButtonPicksItsPictureByLanguage) {
  for (const auto& [code, expected] :
       std::vector<std::pair<std::int32_t, std::string>>{{2, "EazyE"}, {4, "EazyJ"}, {3, "DesignedEazy"}}) {
    SCOPED_TRACE(code);
    host::HeadlessHost h;
    Object eazy;
    h->build([&](host::World& w) {
      w.create("AppState").add<SceneMove>().New_Lang = code;
      eazy = w.create("Eazy");
      eazy.add<host::Image>().picture = picture("DesignedEazy");
      auto& e = eazy.add<DoreButEazy>();
      e.MojiE = picture("EazyE");
      e.MojiJ = picture("EazyJ");
    });
    h.step();
    EXPECT_EQ(picture_name(eazy), expected);
  }
}

// The do-re-mi button of a scene entered after the app state has settled.
TEST(LabelLanguage, PanelButtonAppliesTheKeptPanelStateAtStart) {
  // Describes one entry to the keyboard scene: the code and panel state kept from before, how the
  // panel was designed, and how letters and panel must look after the button's start.
  struct Case {
    std::int32_t code;
    std::int32_t panel_on;
    bool panel_active_before;
    std::string letters;
    bool panel_active_after;
    bool with_letters = true;
  };
  // Panel_On decides the panel, the code decides the letters' picture. With 1 the panel is shown,
  // for code 3 too, though that code has no picture; with 0 it is hidden and the letters stay;
  // with 7 both stay as designed, which is why that row comes once with an active and once with an
  // inactive panel.
  const std::vector<Case> cases{
      {2, 1, false, "OnButMojiE", true},
      {4, 1, false, "OnButMojiJ", true},
      {2, 0, true, "DesignedMoji", false},
      {3, 1, false, "DesignedMoji", true},
      {4, 7, true, "DesignedMoji", true},
      {4, 7, false, "DesignedMoji", false},
      // No letters to find: the panel stays as the screen design shows it.
      {2, 1, false, "(none)", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << "/" << c.panel_on << (c.with_letters ? "" : " no letters"));
    host::HeadlessHost h;
    Object letters;
    Object panel;
    host::Ref<DoemiOnBut> button;
    // The app state gets a scene and a frame of its own first, because its start would reset
    // Panel_On to 1 and hide the value under test.
    h->register_scene("First", [](host::World& w) { w.create("AppState").add<SceneMove>(); });
    h->register_scene("Keyboard", [&](host::World& w) {
      if (c.with_letters) {
        letters = w.create("Letters");
        letters.set_tag("DoremiMoji");
        letters.add<host::Image>().picture = picture("DesignedMoji");
      }
      panel = w.create("Panel");
      panel.set_active(c.panel_active_before);
      Object b = w.create("PanelButton");
      b.add<host::Image>();
      auto& on = b.add<DoemiOnBut>();
      on.DoremiPanel = panel;
      on.MojiE = picture("OnButMojiE");
      on.MojiJ = picture("OnButMojiJ");
      on.spriteMae = picture("PanelMae");
      on.spriteAto = picture("PanelAto");
      button = &on;
    });
    ASSERT_TRUE(h->load_scene_now("First"));
    h.step();
    SceneMove::live(h.world())->New_Lang = c.code;
    SceneMove::live(h.world())->Panel_On = c.panel_on;
    h->load_scene("Keyboard");
    // The load comes at the end of the first frame and the button's start in the second.
    h.step(2);
    EXPECT_EQ(picture_name(letters), c.letters);
    EXPECT_EQ(panel.active_self(), c.panel_active_after);
    // For codes 2 and 4 the button keeps the letters it found when Panel_On is 1; with 0 or 7 the
    // reference must stay empty. Code 3 and the row without letters are not checked here.
    if ((c.code == 2 || c.code == 4) && c.with_letters) {
      EXPECT_EQ(button->AnaterObject, c.panel_on == 1 ? letters : Object{});
    }
  }
}

TEST(LabelLanguage, PanelButtonTogglesTheAppStatesSwitch) {
  host::HeadlessHost h;
  Object panel;
  Object b;
  h->build([&](host::World& w) {
    w.create("AppState").add<SceneMove>();
    panel = w.create("Panel");
    b = w.create("PanelButton");
    b.add<host::Image>();
    auto& on = b.add<DoemiOnBut>();
    on.DoremiPanel = panel;
    on.spriteMae = picture("PanelMae");
    on.spriteAto = picture("PanelAto");
  });
  h.step();
  DoemiOnBut& on = *b.get<DoemiOnBut>();
  on.ActiveDoremiPanel();
  EXPECT_FALSE(panel.active_self());
  EXPECT_EQ(SceneMove::live(h.world())->Panel_On, 0);
  // The first flip gives spriteMae although it hides the panel, whereas the toggle's first flip in
  // the test further up gave spriteMae while showing it.
  EXPECT_EQ(picture_name(b), "PanelMae");
  on.ActiveDoremiPanel();
  EXPECT_TRUE(panel.active_self());
  EXPECT_EQ(SceneMove::live(h.world())->Panel_On, 1);
  EXPECT_EQ(picture_name(b), "PanelAto");
  // With neither 0 nor 1, panel, value and picture stay as the second flip left them.
  SceneMove::live(h.world())->Panel_On = 2;
  on.ActiveDoremiPanel();
  EXPECT_TRUE(panel.active_self());
  EXPECT_EQ(SceneMove::live(h.world())->Panel_On, 2);
  EXPECT_EQ(picture_name(b), "PanelAto");
}

}  // namespace
