#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "design/install.h"
#include "host/headless.h"
#include "host/text_fit.h"
#include "shell/parent_settings.h"
#include "songs/add_song.h"
#include "tests/songs/smf_bytes.h"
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
    } else if (fit.cut || fit.scale < min_scale(item.font_size)) {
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
  // Too narrow, too low for two lines: one line, shrunk (to no less than the readable size).
  f = fit_text(font, "London Bridge Is Falling Down", one * 0.95F, 40, 32);
  EXPECT_EQ(f.lines.size(), 1U);
  EXPECT_NEAR(f.scale, 0.95F * host::kTextSideRoom, 0.01F);
  // Room for two lines: balanced halves at the designed size.
  f = fit_text(font, "London Bridge Is Falling Down", one * 0.7F, 100, 32);
  EXPECT_EQ(f.lines, (std::vector<std::string>{"London Bridge", "Is Falling Down"}));
  EXPECT_EQ(f.scale, 1);
  // Japanese has no spaces to break at: shrunk on one line...
  f = fit_text(font, "ハッピーバースデイ", 280, 100, 32);
  EXPECT_EQ(f.lines.size(), 1U);
  EXPECT_LT(f.scale, 1);
  EXPECT_FALSE(f.cut);
  // ... and broken between characters at the readable size where shrinking would go below it.
  f = fit_text(font, "ハッピーバースデイ", 200, 100, 32);
  EXPECT_EQ(f.lines.size(), 2U);
  EXPECT_EQ(f.size, host::kMinTextSize);
  EXPECT_FALSE(f.cut);
}

// Where a fitted text's lines reach, at the size it is drawn: the widest line against the room the rule
// gives a line, and the lines' height against the rectangle.
struct Reach {
  float widest = 0;
  float tall = 0;
};
Reach reach(const Font& font, const host::FittedText& f) {
  Reach r;
  for (const std::string& line : f.lines) {
    r.widest = std::max(r.widest, font.width(line) * f.size);
  }
  r.tall = static_cast<float>(f.lines.size()) * host::kTextLinePitch * f.size;
  return r;
}

// Texts too long for their rectangle even on two lines at the readable size: wrapped into as many lines
// as the rectangle holds at that size, and cut with an ellipsis where more is left; never wider or taller.
TEST(TextFitRule, TooLongForTwoLinesWrapsFurtherThenCuts) {
  const Font font;
  ASSERT_TRUE(font.loaded());
  const std::string title = "The Very Long Title Of A Song Somebody Typed Into Their Sequencer Years Ago";
  const std::string import_line =
      "a-rather-long-file-name.mid: added \"" + title + "\", 312 notes from track 2, moved -12 semitones";
  struct Case {
    const char* what;
    std::string text;
    float width, height, size;
    std::size_t lines;
    bool cut;
  };
  const Case cases[] = {
      // A "my song" button's label: two lines at 26 hold about half the title.
      {"title on a song button", title, 360, 64, 30, 2, true},
      // The panel's import line, designed at 22 (below 26, so 22 is its floor): four lines of 110.
      {"import line", import_line, 320, 110, 22, 4, true},
      // Japanese has no spaces: broken between characters.
      {"Japanese", "とってもながいきょくのなまえをつけたおかあさんのきょくです", 300, 70, 30, 2, true},
      // Three lines are room enough: wrapped, nothing cut.
      {"three lines", "one two three four five six seven", 200, 100, 26, 3, false},
  };
  for (const Case& c : cases) {
    const host::FittedText f = fit_text(font, c.text, c.width, c.height, c.size);
    const Reach r = reach(font, f);
    EXPECT_EQ(f.lines.size(), c.lines) << c.what;
    EXPECT_EQ(f.cut, c.cut) << c.what;
    EXPECT_LE(r.widest, c.width * host::kTextSideRoom + 0.01F) << c.what;
    EXPECT_LE(r.tall, c.height + 0.01F) << c.what;
    EXPECT_EQ(f.size, std::min(c.size, host::kMinTextSize)) << c.what;
    std::string joined;
    for (const std::string& line : f.lines) {
      joined += line;
    }
    const std::string ellipsis = "\xE2\x80\xA6";
    EXPECT_EQ(joined.size() >= 3 && joined.compare(joined.size() - 3, 3, ellipsis) == 0, c.cut) << c.what;
    // The lines are the text's own words and characters, in order.
    std::string plain;
    for (const char ch : c.text) {
      if (ch != ' ') plain += ch;
    }
    std::string drawn;
    for (const char ch : c.cut ? joined.substr(0, joined.size() - 3) : joined) {
      if (ch != ' ') drawn += ch;
    }
    EXPECT_EQ(plain.rfind(drawn, 0), 0U) << c.what << ": " << joined;
  }
}

// A parent's song with a long title on the songs screen: its "my song" button, the title over the panel
// while it plays, and the parents' panel's import line all keep inside their rectangles.
TEST(TextFitRule, AParentsLongSongTitleKeepsInsideItsBoxes) {
  const Font font;
  ASSERT_TRUE(font.loaded());
  using namespace starkeys_test;
  const std::string title = "The Very Long Title Of A Song Somebody Typed Into Their Sequencer Years Ago";
  Bytes file = header(0, 1, 96);
  Bytes track{0x00, 0xFF, 0x03, static_cast<std::uint8_t>(title.size())};
  track.insert(track.end(), title.begin(), title.end());
  const Bytes notes = melody_track({48, 50, 52}, 96);
  track.insert(track.end(), notes.begin(), notes.end());
  append_chunk(file, "MTrk", track);

  static const design::ClipSource tones = design::synthetic_clips();
  host::HeadlessHost h;
  design::install(h.world(), tones);
  ASSERT_TRUE(h->load_scene_now("Scene2"));
  const songs::AddedSong added = songs::add_song_from_file(h.world(), file, "a-rather-long-file-name.mid");
  ASSERT_TRUE(added.added) << added.line;
  h->load_scene("Scene2");  // built again with the song, as after a reload
  h.step(3);
  h.tap(h->find_by_name("MySongs"));
  h.tap(h->find_by_name("MySong1"));  // plays it: its title shows over the panel
  h.step(3);
  std::vector<std::string> seen;
  const auto check = [&] {
    for (const host::DrawItem& item : h->draw_list()) {
      if (item.kind != host::DrawItem::Kind::Text || item.text.empty()) {
        continue;
      }
      const host::FittedText f = fit_text(font, item.text, item.size.x, item.size.y, item.font_size);
      const Reach r = reach(font, f);
      EXPECT_LE(r.widest, item.size.x * host::kTextSideRoom + 0.01F)
          << item.object.name() << " \"" << item.text << "\"";
      EXPECT_LE(r.tall, item.size.y + 0.01F) << item.object.name() << " \"" << item.text << "\"";
      if (item.text.find("Very Long") != std::string::npos) {
        seen.push_back(item.object.name());
      }
    }
  };
  check();
  // The parents' panel after a parent's hold, with the front end's line about the file.
  h.press(h->find_by_name("ParentButton"));
  h.step(95);
  h.release();
  h.step();
  ASSERT_TRUE(h->find_by_name("ParentPanel"));
  parent::set_song_line(h.world(), added.line);
  h.step(2);
  check();
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"MySong1Label", "MySongTitle", "ParentSongLine"}));
}

}  // namespace
