#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/art/catalogue.h"
#include "design/install.h"
#include "host/headless.h"
#include "shell/lang_select.h"

namespace {

struct Toy {
  host::HeadlessHost h;
  explicit Toy(host::SystemLanguage device) {
    h.set_language(device);
    design::install(h.world(), design::synthetic_clips());
    h->load_scene_now("TitleScene");
    h.step();
  }
  void enter(const std::string& scene) {
    h->load_scene(scene);
    h.step(2);
  }
  std::string text(const std::string& name) {
    const host::Text* t = h->find_by_name(name).get<host::Text>();
    return t != nullptr ? t->text : "(none)";
  }
  host::PictureRef picture(const std::string& name) {
    const host::Image* i = h->find_by_name(name).get<host::Image>();
    return i != nullptr ? i->picture : host::PictureRef{};
  }
};

// The title offers the two languages that have texts, and no button for the five that would change
// nothing.
TEST(TitleLanguages, OnlyJapaneseAndEnglishAreOffered) {
  Toy t(host::SystemLanguage::English);
  EXPECT_TRUE(t.h->find_by_name("Japanese_Lang"));
  EXPECT_TRUE(t.h->find_by_name("English_Lang"));
  for (const char* other : {"Chinese_Lang", "French_Lang", "Korean_Lang", "Russian_Lang", "Spanish_Lang"}) {
    EXPECT_FALSE(t.h->find_by_name(other)) << other;
  }
  EXPECT_EQ(t.text("Japanese_LangLabel"), "日本語");
  EXPECT_EQ(t.text("English_LangLabel"), "English");
}

// Labels the screens write in one language only get the other one from the screen design: the
// star-lesson song names and the picture book's do-re-mi strip.
struct Labels {
  host::SystemLanguage device;
  const char* twinkle;
  const char* birthday;
  const char* strip;
};
class DesignedLabels : public ::testing::TestWithParam<Labels> {};

TEST_P(DesignedLabels, FollowTheLanguageChosenOnTheTitle) {
  Toy t(GetParam().device);
  t.enter("SceneT1");
  EXPECT_EQ(t.text("ButtonB01DownLabel"), GetParam().twinkle);
  EXPECT_EQ(t.text("ButtonB02DownLabel"), GetParam().birthday);
  t.enter("SceneB1");
  EXPECT_EQ(t.picture("DoremiP"), design::picture(GetParam().strip));
}

INSTANTIATE_TEST_SUITE_P(Languages, DesignedLabels,
                         ::testing::Values(Labels{host::SystemLanguage::English,
                                                  "Twinkle Twinkle Little Star", "Happy birthday", "MojiE"},
                                           Labels{host::SystemLanguage::Japanese, "キラキラ星",
                                                  "ハッピーバースデイ", "MojiJ"}),
                         [](const auto& info) {
                           return info.param.device == host::SystemLanguage::English ? "English" : "Japanese";
                         });

// A language without texts of its own, still reachable through its handler, keeps the designed texts.
TEST(DesignedLabels, ALanguageWithoutTextsKeepsTheDesign) {
  Toy t(host::SystemLanguage::English);
  auto* select = t.h->find_component<Lang_select>();
  ASSERT_NE(select, nullptr);
  select->Korean_Lang();
  t.enter("SceneT1");
  EXPECT_EQ(t.text("ButtonB01DownLabel"), "キラキラ星");
  t.enter("SceneB1");
  EXPECT_EQ(t.picture("DoremiP"), design::picture("MojiJ"));
}

}  // namespace
