#include <gtest/gtest.h>

#include <tuple>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "design/art/catalogue.h"
#include "design/install.h"
#include "design/scenes/parts.h"
#include "design/scenes/scenes.h"
#include "design/toolkit.h"
#include "drums/drums_se_maneger.h"
#include "host/collider.h"
#include "host/headless.h"
#include "keyboard/bullete_generator.h"
#include "keyboard/effects.h"
#include "keyboard/key_table.h"
#include "lessons/lesson_maneger.h"
#include "lessons/mode_but.h"
#include "scenery/raycast_mask.h"
#include "shell/adult_gate.h"
#include "shell/child_lock.h"
#include "shell/scene_move.h"
#include "songs/label_language.h"
#include "songs/music_button.h"

namespace {

// Clips are immutable, so every test may share one set of tones (and skip making them again).
const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

// The toy on the headless host, with synthetic tones for every clip.
struct Toy {
  host::HeadlessHost h;
  explicit Toy(design::ClipSource clips = tones()) { design::install(h.world(), std::move(clips)); }
  host::World& w() { return h.world(); }
  host::Object named(std::string_view name) { return h->find_by_name(name); }
  host::Object tagged(std::string_view tag) { return h->find_by_tag(tag); }
};

const std::vector<std::string> kKeyboardScenes{"SceneA1", "SceneA2", "SceneA3",
                                               "SceneA4", "SceneL1", "SceneT1"};
bool has_keyboard(const std::string& scene) {
  return std::find(kKeyboardScenes.begin(), kKeyboardScenes.end(), scene) != kKeyboardScenes.end();
}

// What each screen must hold for the toy to work, checked right after the build (the congratulation panel
// hides itself at its start, and lookups see active objects only).
void expect_contents(Toy& t, const std::string& scene) {
  SCOPED_TRACE(scene);
  EXPECT_EQ(t.h->scene_name(), scene);
  if (has_keyboard(scene)) {
    for (const KeyInfo& k : all_keys()) {
      EXPECT_TRUE(t.tagged(k.tag)) << k.tag;
    }
  }
  if (scene == "Scene2") {
    for (const char group : {'E', 'F', 'G'}) {
      for (int i = 1; i <= 8; ++i) {
        const std::string tag = std::string("But") + group + "0" + std::to_string(i);
        EXPECT_NE(t.tagged(tag).get<MusicButton03>(), nullptr) << tag;
      }
    }
    EXPECT_TRUE(t.tagged("OmotyaM"));
  }
  if (scene == "DDramu") {
    int pads = 0;
    for (const std::string name :
         {"dromsTauch", "dromsTauch.2", "dromsTauch.3", "dromsTauch.4", "dromsTauch.5", "dromsTauch.6",
          "dromsTauch.7", "dromsTauch.8", "dromsTauch.9"}) {
      const host::Object pad = t.named(name);
      pads += pad.get<DrumsDown>() != nullptr && pad.get<RaycastMask>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(pads, 9);
    EXPECT_NE(t.w().find_component<DrumsSeManeger>(), nullptr);
  }
  if (scene == "SceneA1" || scene == "SceneA2" || scene == "SceneA3" || scene == "SceneA4" ||
      scene == "SceneT1") {
    EXPECT_NE(t.named("LessonA").get<LessonManeger>(), nullptr);
  }
  if (has_keyboard(scene)) {
    EXPECT_TRUE(t.tagged("omedeP"));
  }
  const bool lang = scene == "SceneA1" || scene == "SceneA2" || scene == "SceneA3" || scene == "SceneA4" ||
                    scene == "Scene2";
  EXPECT_EQ(t.tagged("Lang").get<DoremiBut>() != nullptr, lang);
  EXPECT_EQ(t.tagged("TitleLangBut").get<DoremiBut>() != nullptr, scene == "TitleScene");
  EXPECT_NE(SceneMove::live(t.h.world()), nullptr);
}

class EveryScene : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScene, LoadsFirstAndAfterAnotherAndRuns) {
  Toy t;
  const std::string scene = GetParam();
  ASSERT_TRUE(t.h->load_scene_now(scene));
  expect_contents(t, scene);
  t.h.step(100);
  EXPECT_EQ(t.h->scene_name(), scene);

  const std::string other = scene == "SceneA1" ? "DDramu" : "SceneA1";
  t.h->load_scene(other);
  t.h.step(3);
  t.h->load_scene(scene);
  t.h.step();  // the load happens at the end of this frame
  expect_contents(t, scene);
  t.h.step(100);
  EXPECT_EQ(t.h->scene_name(), scene);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene, ::testing::ValuesIn(design::scene_names()),
                         [](const auto& info) { return info.param; });

TEST(Scenes, TheTenScenesAreRegisteredAndTheTitleComesFirst) {
  Toy t;
  const std::vector<std::string> names = design::scene_names();
  EXPECT_EQ(names.size(), 10U);
  for (const std::string& n : names) {
    EXPECT_TRUE(t.h->has_scene(n)) << n;
  }
  EXPECT_EQ(names.front(), design::kFirstScene);
}

// A key tapped through the host's routing sounds the screen's own voice.
struct Voice {
  std::string scene;
  std::string clip;
};
class KeyVoice : public ::testing::TestWithParam<Voice> {};

TEST_P(KeyVoice, TappedKeySoundsTheScenesVoice) {
  Toy t;
  ASSERT_TRUE(t.h->load_scene_now(GetParam().scene));
  t.h.step();
  const host::Object key = t.tagged("Key_C3");
  EXPECT_EQ(t.h.press(key), key);
  t.h.release();
  t.h.step();
  EXPECT_EQ(t.h.clips_started("SoundManager"), std::vector<std::string>{GetParam().clip});
}

INSTANTIATE_TEST_SUITE_P(Keyboards, KeyVoice,
                         ::testing::Values(Voice{"SceneA1", "piano/C3"}, Voice{"SceneA2", "epiano/C3"},
                                           Voice{"SceneA3", "organ/C3"}, Voice{"SceneA4", "grand/C3"},
                                           Voice{"SceneT1", "piano/C3"}),
                         [](const auto& info) { return info.param.scene; });

// A kept take replays on the keyboard screen of its voice; a voice no screen has falls back to the piano.
TEST(KeyVoice, EachVoiceHasItsKeyboardScreen) {
  const std::pair<const char*, const char*> cases[] = {{"piano", "SceneA1"}, {"epiano", "SceneA2"},
                                                       {"organ", "SceneA3"}, {"grand", "SceneA4"},
                                                       {"harp", "SceneA1"},  {"", "SceneA1"}};
  for (const auto& [voice, scene] : cases) {
    EXPECT_EQ(design::scenes::keyboard_scene_of_voice(voice), scene) << voice;
  }
}

// A second host that comes and goes (a tool, a helper in a test) leaves the first toy playing.
TEST(Runs, KeyStillSoundsAfterAShortLivedSecondHost) {
  Toy t;
  ASSERT_TRUE(t.h->load_scene_now("SceneA1"));
  t.h.step();
  { const Toy other; }
  t.h.tap(t.tagged("Key_C3"));
  EXPECT_EQ(t.h.clips_started("SoundManager"), std::vector<std::string>{"piano/C3"});
}

// Every key takes a press on its own column: black keys near the top edge, white keys near the bottom,
// so the keys lie at the effect columns, black ones on top, without hiding one another.
TEST(Keyboard, EachKeyTakesPressesOnItsColumn) {
  for (const std::string scene : {"SceneA1", "SceneA3", "SceneL1", "SceneT1"}) {
    Toy t;
    ASSERT_TRUE(t.h->load_scene_now(scene));
    t.h.step();
    for (const KeyInfo& k : all_keys()) {
      const float y = design::is_black(k) ? -1.0F : -4.5F;
      const host::Object hit = t.w().hit_test_world({design::key_column(k), y});
      EXPECT_EQ(hit.tag(), k.tag) << scene << " at x " << design::key_column(k);
    }
  }
}

TEST(Navigation, EveryButtonReachesItsScene) {
  for (const std::string& scene : design::scene_names()) {
    const std::vector<design::NavLink> links = design::navigation(scene);
    // The keyboards, the songs and the lessons lead home only (the title leads everywhere); the others
    // further.
    const bool home_only =
        design::is_keyboard_screen(scene) || scene == "Scene2" || scene == "SceneL1" || scene == "SceneT1";
    EXPECT_GE(links.size(), home_only ? 1U : 5U) << scene;
    for (const design::NavLink& link : links) {
      Toy t;
      ASSERT_TRUE(t.h->load_scene_now(scene));
      t.h.step();
      const host::Object button = t.named(link.object);
      ASSERT_TRUE(button) << scene << " lacks " << link.object;
      const host::LayoutRect* rect = button.get<host::LayoutRect>();
      ASSERT_NE(rect, nullptr);
      EXPECT_GE(std::min(rect->size.x, rect->size.y), design::kMinButton);
      t.h.tap(button);
      EXPECT_EQ(t.h->scene_name(), link.scene) << scene << " " << link.object;
    }
  }
}

// Whichever screen offers it, each handler of both navigators stays a button somewhere.
TEST(Navigation, EveryHandlerOfBothNavigatorsIsOfferedBySomeScreen) {
  std::set<std::string> offered;
  for (const std::string& scene : design::scene_names()) {
    for (const design::NavLink& link : design::navigation(scene)) {
      offered.insert((link.navigator == design::Navigator::SceneC ? "SceneC." : "SceneC01.") + link.object);
    }
  }
  const std::set<std::string> expected{"SceneC.ONTitle",     "SceneC.ONScene1",    "SceneC.ONSceneA1",
                                       "SceneC.ONSceneA2",   "SceneC.ONSceneA3",   "SceneC.ONSceneA4",
                                       "SceneC.ONScene2",    "SceneC.ONScene3",    "SceneC.ONSceneL1",
                                       "SceneC.ONSceneT1",   "SceneC.ONSceneB1",   "SceneC01.ONTitle",
                                       "SceneC01.ONScene1",  "SceneC01.ONSceneA2", "SceneC01.ONSceneA3",
                                       "SceneC01.ONSceneA4", "SceneC01.ONSceneB1"};
  for (const std::string& h : expected) {
    EXPECT_TRUE(offered.count(h) == 1) << h << " is on no screen";
  }
}

// The clip names a scene reports are exactly those its builder asks for.
TEST(SceneClips, ListTheClipsTheBuilderAsksFor) {
  auto asked = std::make_shared<std::set<std::string>>();
  Toy t([asked](std::string_view name) {
    asked->insert(std::string(name));
    return tones()(name);
  });
  for (const std::string& scene : design::scene_names()) {
    asked->clear();
    ASSERT_TRUE(t.h->load_scene_now(scene));
    const std::vector<std::string> listed = design::scene_clips(scene);
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), *asked) << scene;
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size()) << scene;
  }
  auto has = [](std::string_view scene, std::string_view clip) {
    const auto names = design::scene_clips(scene);
    return std::find(names.begin(), names.end(), clip) != names.end();
  };
  EXPECT_TRUE(has("SceneA3", "organ/F4"));
  EXPECT_TRUE(has("SceneA3", "omedeS"));
  EXPECT_TRUE(has("SceneA1", "hakusyu"));
  EXPECT_TRUE(has("Scene2", "BgmA01"));
  EXPECT_TRUE(has("Scene2", "BgmE03"));
  EXPECT_TRUE(has("DDramu", "Snare"));
  EXPECT_TRUE(has("DDramu", "doramuA"));
  // 30 tracks, 4 preset tunes and the locked buttons' soft answer, which every screen has.
  EXPECT_EQ(design::scene_clips("Scene2").size(), 35U);
  EXPECT_EQ(design::scene_clips("TitleScene"), std::vector<std::string>{"nudge"});
  EXPECT_TRUE(design::scene_clips("NoSuchScene").empty());
}

TEST(SyntheticClips, NotesAreAboutASecondAndSongsLonger) {
  const design::ClipSource clips = design::synthetic_clips();
  const host::ClipRef c3 = clips("piano/C3");
  ASSERT_TRUE(c3);
  EXPECT_EQ(c3->name, "piano/C3");
  EXPECT_NEAR(c3->seconds(), 1.0, 0.25);
  EXPECT_EQ(clips("piano/C3"), c3);  // the same name gives the same clip
  EXPECT_GE(clips("BgmC08")->seconds(), 2.0);
  EXPECT_GT(clips("hakusyu")->seconds(), 0.5);
}

// Only the bubble thrown from the star's own key reaches it; the neighbouring black key's (0.4 world
// units away) flies past.
TEST(StarLesson, OnlyTheRightKeysBubbleHitsTheStar) {
  Toy t;
  ASSERT_TRUE(t.h->load_scene_now("SceneA1"));
  t.h.step();
  t.h.tap(t.named("EffectTray"));
  t.h.tap(t.named("ButtonB01"));
  auto* lesson = t.named("LessonA").get<LessonManeger>();
  ASSERT_NE(lesson, nullptr);
  ASSERT_EQ(lesson->StaerCount, 1);  // first star above C3
  ASSERT_TRUE(t.named("StarA"));
  t.h.tap(t.tagged("Key_C3S"));
  t.h.step(40);
  EXPECT_EQ(lesson->StaerCount, 1);
  t.h.tap(t.tagged("Key_C3"));
  t.h.step(40);
  EXPECT_EQ(lesson->StaerCount, 2);
}

// The easy lesson plays the song's next note wherever the keyboard is touched.
TEST(KeyLesson, EasyTouchPlaysTheFirstNote) {
  Toy t;
  ASSERT_TRUE(t.h->load_scene_now("SceneL1"));
  t.h.step();
  EXPECT_FALSE(t.named("eazyTauchL01"));  // shown once a song is chosen
  t.h.tap(t.named("kirakira"));
  ASSERT_TRUE(t.named("eazyTauchL01"));
  t.h.press_at({5.0F, -4.0F});  // over the key F4
  t.h.release();
  t.h.step();
  EXPECT_EQ(t.h.clips_started("SoundManager"), std::vector<std::string>{"piano/C3"});
}

// Every effect of the real screens, thrown from every key, is a clone of the template written out here,
// carries that effect's component and removes itself (within ten seconds).
struct EffectRow {
  const char* note;
  const char* light;  // kind 3
  const char* shot;   // kind 4
};
const std::vector<EffectRow> kEffectRows{
    {"G2", "LightOrenge", "BulletR05"}, {"G2S", "LightPink", "BulletR05S"},
    {"A2", "LightOrenge", "BulletR06"}, {"A2S", "LightPink", "BulletR06S"},
    {"B2", "LightOrenge", "BulletR07"}, {"C3", "LightOrenge", "BulletR01Template"},
    {"C3S", "LightPink", "BulletR01S"}, {"D3", "LightOrenge", "BulletR02"},
    {"D3S", "LightPink", "BulletR02S"}, {"E3", "LightOrenge", "BulletR03"},
    {"F3", "LightOrenge", "BulletR04"}, {"F3S", "LightPink", "BulletR04S"},
    {"G3", "LightOrenge", "BulletR05"}, {"G3S", "LightPink", "BulletR05S"},
    {"A3", "LightOrenge", "BulletR06"}, {"A3S", "LightPink", "BulletR06S"},
    {"B3", "LightOrenge", "BulletR07"}, {"C4", "LightOrenge", "BulletR01Template"},
    {"C4S", "LightPink", "BulletR01S"}, {"D4", "LightOrenge", "BulletR02"},
    {"D4S", "LightPink", "BulletR02S"}, {"E4", "LightOrenge", "BulletR03"},
    {"F4", "LightOrenge", "BulletR04"},
};

// The effect component a clone of that template must carry.
bool carries_its_effect(const host::Object& o) {
  const std::string name = o.name();
  if (name == "LarserATemplate") {
    return o.get<LarserA>() != nullptr;
  }
  if (name == "LightOrenge") {
    return o.get<LightOrenge>() != nullptr;
  }
  if (name == "LightPink") {
    return o.get<LightPink>() != nullptr;
  }
  if (name == "SbA") {
    return o.get<SbA>() != nullptr && o.get<host::CircleCollider2D>() != nullptr;
  }
  return o.get<BulletController>() != nullptr;  // BulletA01Template and the BulletR.. shots
}

class Effects : public ::testing::TestWithParam<std::string> {};

TEST_P(Effects, EveryKindFromEveryKeyIsItsTemplatesCloneAndRemovesItself) {
  Toy t;
  ASSERT_TRUE(t.h->load_scene_now(GetParam()));
  t.h.step();
  BulleteGenerator* spawner = t.h->find_component<BulleteGenerator>();
  ASSERT_NE(spawner, nullptr);
  const std::size_t objects_before = t.h->live_object_count();
  for (const int kind : {1, 2, 3, 4, 11}) {
    SCOPED_TRACE(kind);
    spawner->BulletType = kind;
    for (const EffectRow& row : kEffectRows) {
      const std::string expected = kind == 1   ? "BulletA01Template"
                                   : kind == 2 ? "LarserATemplate"
                                   : kind == 3 ? row.light
                                   : kind == 4 ? row.shot
                                               : "SbA";
      std::set<std::uint64_t> before;
      t.h->for_each_object([&](host::Object o, int) { before.insert(o.id()); });
      t.h.press(t.tagged(std::string("Key_") + row.note));
      t.h.release();
      std::vector<host::Object> fresh;
      t.h->for_each_object([&](host::Object o, int) {
        if (!before.contains(o.id())) {
          fresh.push_back(o);
        }
      });
      ASSERT_EQ(fresh.size(), 1U) << row.note;
      EXPECT_EQ(fresh[0].name(), expected) << row.note;
      EXPECT_TRUE(carries_its_effect(fresh[0])) << row.note << " " << fresh[0].name();
    }
    t.h.step(300);
    EXPECT_EQ(t.h->live_object_count(), objects_before) << "every effect has removed itself";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, Effects,
                         ::testing::Values("SceneA1", "SceneA2", "SceneA3", "SceneA4", "SceneT1"),
                         [](const auto& info) { return info.param; });

// The language chosen on the title reaches each keyboard screen: its instrument title starts in that
// language, and the toggle there switches the instrument name and the do-re-mi letters both ways.
struct ScreenTitle {
  const char* scene;
  const char* japanese;
  const char* english;
};
class Language : public ::testing::TestWithParam<ScreenTitle> {};

TEST_P(Language, ChosenOnTheTitleShowsOnTheKeyboardAndTheToggleSwitchesBothWays) {
  const ScreenTitle& c = GetParam();
  Toy t;
  ASSERT_TRUE(t.h->load_scene_now("TitleScene"));
  t.h.step();
  t.h.tap(t.named("Japanese_Lang"));
  t.h->load_scene(c.scene);  // as the title's keyboard button does for the first screen
  t.h.step();
  ASSERT_EQ(t.h->scene_name(), c.scene);
  t.h.step();
  const host::Text* name = t.named("SoundText").get<host::Text>();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text, c.japanese);
  const host::Image* letters = t.tagged("DoremiMoji").get<host::Image>();
  ASSERT_NE(letters, nullptr);
  EXPECT_EQ(letters->picture, design::picture("MojiJ"));

  t.h.tap(t.tagged("Lang"));
  EXPECT_EQ(name->text, c.english);
  EXPECT_EQ(letters->picture, design::picture("MojiE"));
  EXPECT_EQ(SceneMove::live(t.h.world())->New_Lang, 2);

  t.h.tap(t.tagged("Lang"));
  EXPECT_EQ(name->text, c.japanese);
  EXPECT_EQ(letters->picture, design::picture("MojiJ"));
  EXPECT_EQ(SceneMove::live(t.h.world())->New_Lang, 4);
}

INSTANTIATE_TEST_SUITE_P(KeyboardScreens, Language,
                         ::testing::Values(ScreenTitle{"SceneA1", "ピアノ", "Piano"},
                                           ScreenTitle{"SceneA2", "でんしピアノ", "Electronic Piano"},
                                           ScreenTitle{"SceneA3", "パイプオルガン", "pipe organ"},
                                           ScreenTitle{"SceneA4", "グランドピアノ", "grand piano"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The title's language toggle shows the device's language from the first frame, on either device.
TEST(TitleLanguage, TitleToggleShowsTheOpeningChoice) {
  for (const auto& [device, picture] : {std::pair{host::SystemLanguage::Japanese, "LangJ"},
                                        std::pair{host::SystemLanguage::French, "LangE"}}) {
    Toy t;
    t.h.set_language(device);
    ASSERT_TRUE(t.h->load_scene_now("TitleScene"));
    t.h.step();
    EXPECT_EQ(t.tagged("TitleLangBut").get<host::Image>()->picture, design::picture(picture)) << picture;
  }
}

// The picture cyclers show their first picture at the first press.
TEST(Pictures, FirstPressShowsTheFirstPicture) {
  for (const auto& [scene, first, second] :
       {std::tuple{"TitleScene", "Credit1", "Credit2"}, std::tuple{"SceneB1", "Slide1", "Slide2"}}) {
    Toy t;
    ASSERT_TRUE(t.h->load_scene_now(scene));
    t.h.step();
    const host::Object cycler = t.named("changeSprite");
    t.h.tap(cycler);
    EXPECT_EQ(cycler.get<host::Image>()->picture, design::picture(first)) << scene;
    t.h.tap(cycler);
    EXPECT_EQ(cycler.get<host::Image>()->picture, design::picture(second)) << scene;
  }
}

}  // namespace

namespace {

// A song button starts its track after a tune button has been played: the two keep separate records.
TEST(Songs, SongButtonsStillPlayAfterATuneButton) {
  Toy t;
  ASSERT_TRUE(t.h->load_scene_now("Scene2"));
  t.h.step();
  t.h.tap(t.tagged("ButM01"));
  EXPECT_EQ(t.h.clips_started("ButM01"), std::vector<std::string>{"preset_song1"});
  t.h.tap(t.tagged("ButF05"));
  EXPECT_EQ(t.h.clips_started("OmotyaM"), std::vector<std::string>{"BgmB05"});
  // Its tune goes on under the song, and the button stays lit for it.
  EXPECT_EQ(t.tagged("ButM01").get<host::Image>()->picture, design::picture("BtnSoundAto"));
  EXPECT_EQ(t.named("Bgmtitle").get<host::Text>()->text, "London Bridge Is Falling Down   accompaniment");
}

}  // namespace

namespace {

struct Box {
  host::Object object;
  float x0, y0, x1, y1;  // world units
};

// The world box of an object's rectangle.
Box box_of(host::Object o) {
  const host::LayoutRect* r = o.get<host::LayoutRect>();
  const host::Vec3 a = o.world_transform().apply({-r->pivot.x * r->size.x, -r->pivot.y * r->size.y, 0});
  const host::Vec3 b =
      o.world_transform().apply({(1 - r->pivot.x) * r->size.x, (1 - r->pivot.y) * r->size.y, 0});
  return {o, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void collect_buttons(host::World& w, host::Object o, std::vector<Box>& out) {
  if (!o.active_self()) {
    return;
  }
  const host::Image* image = o.get<host::Image>();
  const std::string tag = o.tag();
  // Keys lie on one another by design (black on white, the easy touch area over all), and the drum
  // screen's background takes the touches between its pads.
  const bool keyboard = tag.rfind("Key_", 0) == 0 || o.name() == "eazyTauchL01";
  if (image != nullptr && image->raycast_target && w.has_press_wiring(o) && !keyboard && tag != "Back02") {
    out.push_back(box_of(o));
  }
  for (const host::Object c : o.children()) {
    collect_buttons(w, c, out);
  }
}

// The congratulation card, found while hidden (a tag lookup sees only what is shown).
host::Object hidden_card(host::Object o) {
  if (o.compare_tag("omedeP")) {
    return o;
  }
  for (const host::Object c : o.children()) {
    if (host::Object found = hidden_card(c)) {
      return found;
    }
  }
  return {};
}

// A phone in landscape, in CSS px, and the smallest button side a small finger hits there (about 9 mm).
constexpr float kPhoneWidthPx = 844;
constexpr float kPhoneHeightPx = 390;
constexpr float kFingerPx = 48;

// A button's smaller side in CSS px on the phone, as the camera draws it.
float phone_px(const host::Camera& phone, const Box& b) {
  const host::Vec2 low = phone.world_to_screen({b.x0, b.y0});
  const host::Vec2 high = phone.world_to_screen({b.x1, b.y1});
  return std::min(high.x - low.x, high.y - low.y);
}

void expect_big_and_inside(const host::Camera& phone, const Box& a, const std::string& where) {
  EXPECT_GE(std::min(a.x1 - a.x0, a.y1 - a.y0), design::kMinButton * design::kCanvasScale - 1e-4F) << where;
  EXPECT_GE(phone_px(phone, a), kFingerPx) << where;
  EXPECT_GE(a.x0, -8.89F) << where;
  EXPECT_LE(a.x1, 8.89F) << where;
  EXPECT_GE(a.y0, -5.0F) << where;
  EXPECT_LE(a.y1, 5.0F) << where;
}

// The buttons of a screen are big enough for a small finger, on a phone too, lie inside the view, and
// never cover one another, so every press lands where the child aims; the congratulation card too, once
// shown. The parents' panel, opened over the
// screen, holds buttons of the same size.
TEST(Layout, ButtonsAreBigInsideTheViewAndApart) {
  for (const std::string& scene : design::scene_names()) {
    Toy t;
    t.h->camera().screen_width = kPhoneWidthPx;
    t.h->camera().screen_height = kPhoneHeightPx;
    ASSERT_TRUE(t.h->load_scene_now(scene));
    t.h.step();  // the congratulation panel hides itself at its start
    // Shown at rest after a lesson, the congratulation card (a tap claps again) covers no other button.
    // It shows at a song's end, when the lesson's song choice is hidden.
    if (host::Object card = hidden_card(t.named("Canvas"))) {
      card.set_active(true);
      if (host::Object song_choice = t.named("eazyP")) {
        song_choice.set_active(false);
      }
    }
    const host::Camera& phone = t.h->camera();
    std::vector<Box> buttons;
    collect_buttons(t.w(), t.named("Canvas"), buttons);
    EXPECT_GE(buttons.size(), 5U) << scene;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const Box& a = buttons[i];
      const std::string where = scene + " " + a.object.name();
      expect_big_and_inside(phone, a, where);
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        const Box& b = buttons[j];
        const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
        EXPECT_FALSE(overlap) << where << " covers " << b.object.name();
      }
    }
    const auto* opener = t.named("ParentButton").get<HoldButton>();
    ASSERT_NE(opener, nullptr) << scene;
    host::Object panel = opener->panel;
    ASSERT_TRUE(panel) << scene;
    panel.set_active(true);
    std::vector<Box> steps;
    collect_buttons(t.w(), panel, steps);
    // six volume steps, four play-time limits, what is kept, the imported songs, MIDI, a song file and
    // the close button
    EXPECT_EQ(steps.size(), 15U) << scene;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const Box& a = steps[i];
      expect_big_and_inside(phone, a, scene + " " + a.object.name());
      for (std::size_t j = i + 1; j < steps.size(); ++j) {
        const Box& b = steps[j];
        EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
            << scene << " " << a.object.name() << " covers " << b.object.name();
      }
    }
    panel.set_active(false);
    // The gate's five number targets (its back is the whole screen), and the rest screen's held button.
    const auto* lock = t.named("LockButton").get<HoldButton>();
    ASSERT_TRUE(lock != nullptr && lock->gate) << scene;
    for (host::Object layer : {lock->gate->object(), t.named("PlayTime").children()[0]}) {
      layer.set_active(true);
      std::vector<Box> on_layer;
      collect_buttons(t.w(), layer, on_layer);
      EXPECT_EQ(on_layer.size(), layer.name() == "AdultGate" ? 6U : 1U) << scene << " " << layer.name();
      for (const Box& a : on_layer) {
        if (a.object == layer) continue;
        expect_big_and_inside(phone, a, scene + " " + a.object.name());
      }
      layer.set_active(false);
    }
  }
}

}  // namespace
