/*
 * Checks the picture catalogue by sampling pixels of its textures, and the PNG writer by known
 * checksums and an exact file length. The catalogue tests fetch pictures by name, mostly through
 * one helper that reports a missing name, then probe alpha, colour or brightness at fixed points.
 * Row 0 is the bottom of a picture, so larger y values lie higher up. The coordinates and
 * thresholds are tied to the present drawings: changing the size or layout of a picture means
 * revisiting the points that probe it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "design/art/catalogue.h"
#include "host/picture_library.h"
#include "tests/art/pixels.h"
#include "tools/art_sheet/png_writer.h"

namespace {

// Brightness as a whole number from weights of 30, 59 and 11 percent, rounded down: pure red (255,
// 0, 0) gives 7650 / 100 = 76.
int luma(Px p) { return (p.r * 30 + p.g * 59 + p.b * 11) / 100; }

// The check here is non-fatal, because a fatal gtest assertion needs a function that returns void.
// A missing name is therefore reported and still comes back as an empty reference.
host::PictureRef get(const std::string& name) {
  host::PictureRef p = design::picture(name);
  EXPECT_TRUE(p) << name;
  return p;
}

TEST(ArtCatalogue, EveryNameGivesOneSharedReadablePicture) {
  std::set<std::string> seen;
  for (const std::string& name : design::picture_names()) {
    EXPECT_TRUE(seen.insert(name).second) << "listed twice: " << name;
    const host::PictureRef p = get(name);
    // Fatal, since the next lines read through both the picture and its texture.
    ASSERT_TRUE(p && p->texture) << name;
    EXPECT_EQ(p->name, name);
    const host::Texture& t = *p->texture;
    EXPECT_TRUE(t.readable) << name;
    ASSERT_GT(t.width, 0) << name;
    ASSERT_GT(t.height, 0) << name;
    // Four bytes per pixel, rows without padding: the pixel loops in these tests step through the
    // buffer by 4 on the strength of this.
    ASSERT_EQ(t.rgba.size(), static_cast<std::size_t>(t.width) * t.height * 4) << name;
    EXPECT_EQ(p->rect.width, static_cast<float>(t.width)) << name;
    EXPECT_EQ(p->rect.height, static_cast<float>(t.height)) << name;
    // A second request must give the same picture object, not an equal copy.
    EXPECT_EQ(design::picture(name), p) << "not shared: " << name;
    // Something is drawn: at least a tenth of the pixels are visible.
    std::size_t visible = 0;
    // Starts at 3 because alpha is the last of each pixel's four bytes.
    for (std::size_t i = 3; i < t.rgba.size(); i += 4) {
      visible += t.rgba[i] > 0 ? 1 : 0;
    }
    // Multiplying instead of dividing keeps the test in whole numbers: a 100 by 100 picture has
    // 10000 pixels and needs more than 1000 visible ones.
    EXPECT_GT(visible * 10, t.rgba.size() / 4) << name;
  }
  EXPECT_FALSE(design::picture("NoSuchPicture"));
  EXPECT_FALSE(design::picture(""));
}

TEST(ArtCatalogue, SixteenKeyResourcesAreRegistered) {
  const std::vector<std::string> expected{"G2C01", "G2A01", "A2C01",  "A2A01", "B2C01", "B2A01",
                                          "C3C01", "C3A01", "D3C01",  "D3A01", "E3C01", "E3A01",
                                          "F4C01", "F4A01", "G2SB01", "G2SA01"};
  host::PictureLibrary lib;
  design::register_named_pictures(lib);
  for (const std::string& name : expected) {
    const host::PictureRef p = lib.load(name);
    ASSERT_TRUE(p) << name;
    // The library must hand out the catalogue's own picture, so a load by name and a catalogue
    // lookup meet in one object.
    EXPECT_EQ(p, design::picture(name));
    EXPECT_EQ(p->name, name);
  }
  std::vector<std::string> listed = design::named_key_pictures();
  std::vector<std::string> want = expected;
  // Both lists are sorted so that the order of registration does not matter, while a missing,
  // extra or repeated name still fails.
  std::sort(listed.begin(), listed.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(listed, want);
}

TEST(ArtCatalogue, LessonShapeNamesShareTheKeyTextures) {
  const std::vector<std::string> shapes{"G2", "A2", "B2", "C3", "D3", "E3", "F4"};
  for (const std::string& s : shapes) {
    // Compares the texture handles, not the pixels: the Up and Down names must reuse the A01 and
    // C01 textures, and the red picture must have one of its own.
    EXPECT_EQ(get(s + "Up")->texture, get(s + "A01")->texture) << s;
    EXPECT_EQ(get(s + "Down")->texture, get(s + "C01")->texture) << s;
    EXPECT_NE(get(s + "red")->texture, get(s + "A01")->texture) << s;
  }
  EXPECT_EQ(get("G2SUp")->texture, get("G2SA01")->texture);
  // The pressed picture of this shape ends in B01, not C01, which is why it stands outside the
  // loop.
  EXPECT_EQ(get("G2SDown")->texture, get("G2SB01")->texture);
}

// Round and rounded pictures: the alpha hit-test must pass presses at the corners and take them in the
// middle.
TEST(ArtCatalogue, RoundShapesHaveTransparentCornersAndOpaqueCentres) {
  std::vector<std::string> names{"G2A01",  "C3C01",   "F4A01",  "G2SA01",     "G2SB01",        "C3red",
                                 "G2Sred", "red_key", "StarA",  "StarC",      "HpbA",          "Omede1",
                                 "Omede2", "Omede3",  "Omede4", "OmedeSpark", "OmedeConfetti", "Pill",
                                 "Panel",  "Car",     "Slide2", "Credit3",    "MojiJ"};
  for (const std::string& n : design::picture_names()) {
    // rfind with position 0 can match only at the start, so this is a prefix test. New catalogue
    // pictures with one of these prefixes are checked without being listed above.
    if (n.rfind("Button", 0) == 0 || n.rfind("Btn", 0) == 0 || n.rfind("Drum_", 0) == 0 ||
        n.rfind("Song", 0) == 0 || n.rfind("Lang", 0) == 0 || n.rfind("Doremi", 0) == 0) {
      names.push_back(n);
    }
  }
  for (const std::string& name : names) {
    const host::PictureRef p = get(name);
    ASSERT_TRUE(p);
    const int w = p->texture->width;
    const int h = p->texture->height;
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}}) {
      EXPECT_EQ(p->texture->alpha_at(x, y), 0) << name << " corner " << x << "," << y;
    }
    // MojiJ is a strip of separate bubbles with gaps between them, so its middle pixel need not be
    // opaque.
    if (name != "MojiJ") {
      EXPECT_EQ(p->texture->alpha_at(w / 2, h / 2), 255) << name << " centre";
    }
  }
}

TEST(ArtCatalogue, WhiteKeysAreNotchedWhereBlackKeysSit) {
  struct Case {
    const char* shape;
    bool left;
    bool right;
  };
  // Each row says whether the left and the right upper side of the shape is cut away; F4 has
  // neither notch.
  const std::vector<Case> cases{{"G2", false, true}, {"A2", true, true}, {"B2", true, false},
                                {"C3", false, true}, {"D3", true, true}, {"E3", true, false},
                                {"F4", false, false}};
  for (const Case& c : cases) {
    for (const char* state : {"A01", "C01", "red"}) {
      const host::PictureRef p = get(std::string(c.shape) + state);
      // Upper part: a notch is see-through; lower part: the whole width is key.
      EXPECT_EQ(p->texture->alpha_at(10, 370) == 0, c.left) << c.shape << state;
      // Comparing the two truth values checks both ways: a missing notch fails, and so does a
      // notch where none belongs. Columns 10 and 89 mirror each other across a width of 100
      // pixels.
      EXPECT_EQ(p->texture->alpha_at(89, 370) == 0, c.right) << c.shape << state;
      EXPECT_EQ(p->texture->alpha_at(10, 80), 255) << c.shape << state;
      EXPECT_EQ(p->texture->alpha_at(89, 80), 255) << c.shape << state;
    }
  }
  // The key to paint red for any white key has no notch.
  EXPECT_EQ(get("red_key")->texture->alpha_at(10, 370), 255);
  // A notch here would leave part of a white key unpainted when this one picture is laid over it.
  EXPECT_EQ(get("red_key")->texture->alpha_at(89, 370), 255);
}

TEST(ArtCatalogue, PressedKeysAreShiftedAndColoured) {
  const std::vector<std::pair<std::string, std::string>> pairs{
      {"G2A01", "G2C01"}, {"A2A01", "A2C01"}, {"B2A01", "B2C01"}, {"C3A01", "C3C01"},
      {"D3A01", "D3C01"}, {"E3A01", "E3C01"}, {"F4A01", "F4C01"}, {"G2SA01", "G2SB01"}};
  for (const auto& [up_name, down_name] : pairs) {
    const host::PictureRef up = get(up_name);
    const host::PictureRef down = get(down_name);
    const int w = up->texture->width;
    const int h = up->texture->height;
    // The pressed key sits lower: its top edge has moved down.
    EXPECT_EQ(up->texture->alpha_at(w / 2, h - 5), 255) << up_name;
    // The same point, five rows below the upper limit of the picture, is opaque on the raised key
    // and empty on the pressed one.
    EXPECT_EQ(down->texture->alpha_at(w / 2, h - 5), 0) << down_name;
    // And it is coloured: blue clearly above red in the middle of the key.
    const Px u = px(up, w / 2, h / 3);
    const Px d = px(down, w / 2, h / 3);
    // The two limits meet at 40, so no picture can pass as both: a blue lead of 50 over red counts
    // as coloured, one of 10 as plain.
    EXPECT_GT(d.b - d.r, 40) << down_name;
    EXPECT_LT(std::abs(u.b - u.r), 40) << up_name;
  }
}

// The red lesson keys carry a light star on a red body: a cue in brightness, not only in hue.
TEST(ArtCatalogue, RedKeysCarryABrightnessCue) {
  struct Case {
    std::string red, plain;
    // cx and cy hit the star; outside_y is a row above it in the same column, where only the key
    // body shows.
    int cx, cy, outside_y;
  };
  std::vector<Case> cases;
  for (const std::string s : {"G2", "A2", "B2", "C3", "D3", "E3", "F4"}) {
    cases.push_back({s + "red", s + "A01", 50, 128, 170});
  }
  // red_key is compared with F4A01, the plain key that has no notches either.
  cases.push_back({"red_key", "F4A01", 50, 128, 170});
  cases.push_back({"G2Sred", "G2SA01", 40, 66, 140});
  for (const Case& c : cases) {
    const host::PictureRef red = get(c.red);
    const host::PictureRef plain = get(c.plain);
    const Px star = px(red, c.cx, c.cy);
    const Px body = px(red, c.cx, c.outside_y);
    EXPECT_GT(body.r - body.g, 100) << c.red << " body is red";
    // A body of (200, 40, 40) has brightness 88, so its star would need at least 179.
    EXPECT_GT(luma(star) - luma(body), 90) << c.red << " star stands out";
    // The plain key is nearly even between the same two points, which shows that the contrast
    // comes from the star and not from the shading of the key.
    EXPECT_LT(std::abs(luma(px(plain, c.cx, c.cy)) - luma(px(plain, c.cx, c.outside_y))), 30) << c.plain;
  }
}

TEST(ArtCatalogue, ToggleAndLetterPairsDiffer) {
  const std::vector<std::pair<std::string, std::string>> pairs{{"MojiJ", "MojiE"},
                                                               {"LangJ", "LangE"},
                                                               {"ButtonA00Mae", "ButtonA00Ato"},
                                                               {"ButtonB01Mae", "ButtonB01Ato"},
                                                               {"DoremiMae", "DoremiAto"},
                                                               {"SongE01Mae", "SongE01Ato"},
                                                               {"Pill", "PillOn"}};
  for (const auto& [a, b] : pairs) {
    const host::Texture& ta = *get(a)->texture;
    const host::Texture& tb = *get(b)->texture;
    ASSERT_EQ(ta.width, tb.width);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < ta.rgba.size(); i += 4) {
      // The sum is compared with 60 before the choice of 1 or 0. Only red and green count:
      // differences of 40 and 30 make 70 and mark the pixel, while a change in blue or alpha alone
      // does not.
      differ += std::abs(ta.rgba[i] - tb.rgba[i]) + std::abs(ta.rgba[i + 1] - tb.rgba[i + 1]) > 60 ? 1 : 0;
    }
    EXPECT_GT(differ * 50, ta.rgba.size() / 4) << a << " vs " << b;  // at least 2 % of the pixels
  }
}

// The four congratulation pictures are told apart at a glance: each pair differs clearly in more than a
// fifth of its pixels, and each is drawn large.
TEST(ArtCatalogue, CongratulationPicturesAreClearlyDifferent) {
  const std::vector<std::string> cards{"Omede1", "Omede2", "Omede3", "Omede4"};
  for (const std::string& name : cards) {
    EXPECT_GE(get(name)->texture->width, 400) << name;
    EXPECT_GE(get(name)->texture->height, 300) << name;
  }
  for (std::size_t i = 0; i < cards.size(); ++i) {
    // Starting after i visits each pair once: four cards make six comparisons.
    for (std::size_t j = i + 1; j < cards.size(); ++j) {
      const host::Texture& a = *get(cards[i])->texture;
      const host::Texture& b = *get(cards[j])->texture;
      // One index walks both buffers below, so their sizes must agree first.
      ASSERT_EQ(a.rgba.size(), b.rgba.size());
      const std::size_t pixels = a.rgba.size() / 4;
      std::size_t differ = 0;
      for (std::size_t k = 0; k < a.rgba.size(); k += 4) {
        int most = 0;
        for (std::size_t c = 0; c < 4; ++c) {
          // Keeps the largest difference over the four channels, alpha included, so a strong
          // change in a single channel is enough.
          most = std::max(most, std::abs(a.rgba[k + c] - b.rgba[k + c]));
        }
        differ += most > 48 ? 1 : 0;
      }
      // At 400 by 300 there are 120000 pixels, and more than 24000 of them must differ.
      EXPECT_GT(differ * 5, pixels) << cards[i] << " vs " << cards[j];
      std::printf("%s vs %s: %.0f %% of pixels differ\n", cards[i].c_str(), cards[j].c_str(),
                  100.0 * static_cast<double>(differ) / static_cast<double>(pixels));
    }
  }
}

// The do-re-mi strip, laid 1600 canvas units wide over world x -8 … 8, has fourteen bubbles at one pitch
// (the white keys are of one width), each about 0.8 world units wide, with a gap between neighbours.
// Where they lie on the keys is the key-layout test's.
TEST(ArtCatalogue, DoremiBubblesLieAtOnePitch) {
  for (const char* name : {"MojiJ", "MojiE"}) {
    const host::Texture& t = *get(name)->texture;
    // A strip 1600 pixels wide gives 100 pixels per world unit, so each bubble below must be wider
    // than 70 pixels.
    const float px_per_world = static_cast<float>(t.width) / 16.0F;
    const int row = t.height / 2;
    std::vector<std::pair<int, int>> runs;  // opaque [from, to) along the middle row
    for (int x = 0; x < t.width; ++x) {
      // Opens a new run unless the last one ends exactly at x. Opaque columns 3, 4, 5 and 8 give
      // the runs [3, 6) and [8, 9). Only full opacity counts, so soft edges fall outside a run and
      // a see-through pixel inside a bubble would split it.
      if (t.alpha_at(x, row) == 255 && (runs.empty() || runs.back().second != x)) {
        runs.emplace_back(x, x + 1);
      } else if (t.alpha_at(x, row) == 255) {
        runs.back().second = x + 1;
      }
    }
    // Fatal, because the pitch below reads run 13 by index.
    ASSERT_EQ(runs.size(), 14U) << name;
    const auto centre = [&](std::size_t i) { return static_cast<float>(runs[i].first + runs[i].second) / 2; };
    // Fourteen centres enclose thirteen steps. The first and last bubbles fix the pitch, so the
    // loop really tests that the twelve between them stay within a pixel of it.
    const float pitch = (centre(13) - centre(0)) / 13;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_NEAR(centre(i), centre(0) + pitch * static_cast<float>(i), 1.0F) << name << " bubble " << i;
      EXPECT_GT(static_cast<float>(runs[i].second - runs[i].first), 0.7F * px_per_world) << name << " " << i;
    }
  }
}

TEST(ArtPng, ChecksumsMatchKnownValues) {
  const std::string iend = "IEND";
  // An IEND chunk has no data and the PNG checksum covers type and data, so this is the checksum
  // that ends a PNG file.
  EXPECT_EQ(art_sheet::crc32(reinterpret_cast<const std::uint8_t*>(iend.data()), iend.size()), 0xAE426082U);
  const std::string wiki = "Wikipedia";
  EXPECT_EQ(art_sheet::adler32(reinterpret_cast<const std::uint8_t*>(wiki.data()), wiki.size()), 0x11E60398U);
  // A picture larger than one stored block splits into several.
  const std::vector<std::uint8_t> pixels(200 * 100 * 4, 7);
  const std::vector<std::uint8_t> png = art_sheet::encode_png(200, 100, pixels);
  // In order: signature, IHDR chunk, IDAT framing, zlib header, 100 rows of 800 bytes with a
  // filter byte each, two stored-block headers, Adler-32 and IEND. The rows take 80100 bytes,
  // above the 65535 a stored block can hold, hence two blocks and 80173 bytes in all.
  EXPECT_EQ(png.size(), 8 + 25 + 12 + 2 + (200 * 4 + 1) * 100 + 5 * 2 + 4 + 12);
}

// Every distinct texture counted once: the catalogue's pixels stay within a tablet's budget.
TEST(ArtCatalogue, PixelMemoryStaysUnderSixteenMegabytes) {
  std::set<const host::Texture*> textures;
  std::size_t bytes = 0;
  for (const std::string& name : design::picture_names()) {
    const host::PictureRef p = get(name);
    // Several names can share a texture, as the Up and A01 names do; insert reports true only for
    // the first, so shared pixels are added once.
    if (textures.insert(p->texture.get()).second) {
      bytes += p->texture->rgba.size();
    }
  }
  std::printf("%zu pictures, %zu textures, %.2f MB of pixels\n", design::picture_names().size(),
              textures.size(), static_cast<double>(bytes) / (1024.0 * 1024.0));
  // The limit is 16777216 bytes, which at four bytes per pixel equals one texture of 2048 by 2048.
  EXPECT_LT(bytes, 16U * 1024U * 1024U);
}

}  // namespace
