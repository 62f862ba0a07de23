#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/text_fit.h"
#include "tests/support/drawn_texts.h"

// Every text the scenes draw fits its rectangle, measured with the font the web page draws with
// (Noto Sans CJK JP, bold), by the fitting rule every front end draws with (host/text_fit.h).

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

std::vector<char32_t> decode_utf8(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

// The face in the collection whose family the page asks for, measured unhinted (advances scale linearly).
class Font {
 public:
  Font() {
    if (FT_Init_FreeType(&library_) != 0) {
      return;
    }
    for (FT_Long index = 0; face_ == nullptr; ++index) {
      FT_Face face = nullptr;
      if (FT_New_Face(library_, kFontFile, index, &face) != 0) {
        break;
      }
      if (std::string(face->family_name) == "Noto Sans CJK JP") {
        face_ = face;
        FT_Set_Pixel_Sizes(face_, 0, kEm);
      } else {
        FT_Done_Face(face);
      }
    }
  }
  ~Font() {
    if (face_ != nullptr) {
      FT_Done_Face(face_);
    }
    FT_Done_FreeType(library_);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool loaded() const { return face_ != nullptr; }

  // Width of one line at font size 1; a character the font lacks counts as missing.
  float width(const std::string& line, std::vector<char32_t>* missing = nullptr) const {
    long units = 0;
    for (const char32_t c : decode_utf8(line)) {
      const FT_UInt glyph = FT_Get_Char_Index(face_, c);
      if (glyph == 0 && missing != nullptr) {
        missing->push_back(c);
      }
      if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        units += face_->glyph->advance.x;
      }
    }
    return static_cast<float>(units) / 64.0F / kEm;
  }

 private:
  static constexpr FT_UInt kEm = 1000;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, sep);) {
    parts.push_back(part);
  }
  return parts;
}

// The shared fitting rule, measuring with the page's font.
host::FittedText fit_text(const Font& font, const std::string& text, float w, float h, float size) {
  return host::fit_text(text, w, h, size,
                        [&](std::string_view line) { return font.width(std::string(line)) * size; });
}

float min_scale(float size) { return std::min(1.0F, host::kMinTextSize / size); }

struct Language {
  host::SystemLanguage device;
  const char* name;
};

class TextFit : public ::testing::TestWithParam<Language> {};

TEST_P(TextFit, EveryTextOfEverySceneFitsItsRectangle) {
  const Font font;
  ASSERT_TRUE(font.loaded()) << kFontFile << " (Debian package fonts-noto-cjk)";
  std::map<std::string, std::string> faults;  // one line per object and text
  int checked = 0;
  starkeys_test::for_each_drawn_text(GetParam().device, [&](const starkeys_test::TextSighting& seen) {
    const host::DrawItem& item = seen.item;
    ++checked;
    std::vector<char32_t> missing;
    for (const std::string& line : split(item.text, '\n')) {
      font.width(line, &missing);
    }
    const host::FittedText fit = fit_text(font, item.text, item.size.x, item.size.y, item.font_size);
    const std::string key = seen.scene + " " + item.object.name() + " \"" + item.text + "\"";
    if (!missing.empty()) {
      std::ostringstream why;
      why << "has a character the font lacks (U+" << std::hex << std::uppercase
          << static_cast<std::uint32_t>(missing.front()) << ")";
      faults[key] = why.str();
    } else if (fit.scale < min_scale(item.font_size)) {
      std::ostringstream why;
      why << "overflows " << item.size.x << "x" << item.size.y << " at size " << item.font_size
          << " (fits only at " << fit.scale * item.font_size << ", " << fit.lines.size() << " lines), after "
          << seen.after;
      faults[key] = why.str();
    }
  });
  EXPECT_GT(checked, 100);
  for (const auto& [what, why] : faults) {
    ADD_FAILURE() << GetParam().name << ": " << what << " " << why;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit,
                         ::testing::Values(Language{host::SystemLanguage::Japanese, "Japanese"},
                                           Language{host::SystemLanguage::English, "English"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rule itself, on texts whose fit is plain to see.
TEST(TextFitRule, KeepsShrinksAndWraps) {
  const Font font;
  ASSERT_TRUE(font.loaded());
  const float one = font.width("London Bridge Is Falling Down") * 32;
  // Room to spare: as designed, one line.
  host::FittedText f = fit_text(font, "London Bridge Is Falling Down", one * 2, 60, 32);
  EXPECT_EQ(f.scale, 1);
  EXPECT_EQ(f.lines.size(), 1U);
  // Too narrow, too low for two lines: one line, shrunk.
  f = fit_text(font, "London Bridge Is Falling Down", one * 0.8F, 40, 32);
  EXPECT_EQ(f.lines.size(), 1U);
  EXPECT_NEAR(f.scale, 0.8F * host::kTextSideRoom, 0.01F);
  // Room for two lines: balanced halves at the designed size.
  f = fit_text(font, "London Bridge Is Falling Down", one * 0.7F, 100, 32);
  EXPECT_EQ(f.lines, (std::vector<std::string>{"London Bridge", "Is Falling Down"}));
  EXPECT_EQ(f.scale, 1);
  // Japanese has no spaces to break at: shrunk on one line.
  f = fit_text(font, "ハッピーバースデイ", 200, 100, 32);
  EXPECT_EQ(f.lines.size(), 1U);
  EXPECT_LT(f.scale, 1);
}

}  // namespace
