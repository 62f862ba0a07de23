#include "app/desktop/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "host/text_fit.h"
#include "tests/support/drawn_texts.h"

namespace {

// The desktop program's first font choice (app/desktop/main.cpp).
constexpr const char* kFontFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

struct Case {
  host::SystemLanguage language;
  int window_height;  // of a 16:9 window; the camera shows 10 world units of height
  const char* name;
};

class DesktopText : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    font_ = TTF_OpenFontIndex(kFontFile, 32, 0);
    ASSERT_NE(font_, nullptr) << kFontFile << " (Debian package fonts-noto-cjk)";
  }
  void TearDown() override {
    if (font_ != nullptr) {
      TTF_CloseFont(font_);
    }
    TTF_Quit();
  }
  TTF_Font* font_ = nullptr;
};

// Every text of every scene, laid out as the window draws it and measured in SDL_ttf's pixels at the glyph
// size it is drawn at, stays inside its rectangle.
TEST_P(DesktopText, EveryTextOfEverySceneFitsItsRectangle) {
  desktop::TextLayout layout(font_);
  const float pixels_per_world_unit = static_cast<float>(GetParam().window_height) / 10.0F;
  std::map<std::string, std::string> faults;
  int checked = 0;
  starkeys_test::for_each_drawn_text(GetParam().language, [&](const starkeys_test::TextSighting& seen) {
    const host::DrawItem& item = seen.item;
    const host::Affine& t = item.transform;
    const float scale = std::sqrt(std::fabs(t.ax.x * t.ay.y - t.ax.y * t.ay.x)) * pixels_per_world_unit;
    const desktop::LaidOutText& text = layout.lay_out(item, scale);
    ++checked;
    int widest = 0;
    for (const std::string& line : text.lines) {
      widest = std::max(widest, layout.width(line, text.pixel_size));
    }
    // In local units, as the renderer places the lines.
    const float wide = static_cast<float>(widest) * text.size / static_cast<float>(text.pixel_size);
    const float tall = static_cast<float>(text.lines.size()) * host::kTextLinePitch * text.size;
    if (wide > item.size.x || tall > item.size.y * 1.001F) {
      std::ostringstream why;
      why << "is " << wide << "x" << tall << " in " << item.size.x << "x" << item.size.y << " ("
          << text.lines.size() << " lines at size " << text.size << "), after " << seen.after;
      faults[seen.scene + " " + item.object.name() + " \"" + item.text + "\""] = why.str();
    }
  });
  EXPECT_GT(checked, 100);
  for (const auto& [what, why] : faults) {
    ADD_FAILURE() << GetParam().name << ": " << what << " " << why;
  }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndWindows, DesktopText,
                         ::testing::Values(Case{host::SystemLanguage::Japanese, 720, "Japanese_1280x720"},
                                           Case{host::SystemLanguage::English, 720, "English_1280x720"},
                                           Case{host::SystemLanguage::Japanese, 1080, "Japanese_1920x1080"},
                                           Case{host::SystemLanguage::English, 1080, "English_1920x1080"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The layout itself, on a text whose fit is plain to see: wrapped at the space that balances the halves.
TEST_F(DesktopText, WrapsALongTitleAtItsMostEvenSpace) {
  desktop::TextLayout layout(font_);
  host::DrawItem item;
  item.kind = host::DrawItem::Kind::Text;
  item.text = "London Bridge Is Falling Down";
  item.font_size = 40;
  item.size = {440, 110};
  const desktop::LaidOutText& text = layout.lay_out(item, 0.72F);
  EXPECT_EQ(text.lines, (std::vector<std::string>{"London Bridge", "Is Falling Down"}));
  EXPECT_FLOAT_EQ(text.size, 40);
  EXPECT_EQ(text.pixel_size, 29);  // 40 × 0.72, rounded
}

}  // namespace
