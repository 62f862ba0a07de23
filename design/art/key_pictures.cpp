// The keys: white keys notched where black keys sit, black keys, pressed and red lesson looks.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "design/art/kit.h"
#include "design/key_geometry.h"

namespace design::art {

namespace {

enum class KeyLook { Up, Down, Red };

// Drawn for the keyboard row (key_geometry.h): white keys 114 x 440 canvas units, black keys 82 x 260 on
// the gaps. A notch stays narrower and shorter than the half of a black key that covers it, so the black
// key's own outline is the edge a child sees.
constexpr int kWhiteW = 100;
constexpr int kWhiteH = 400;
// With the sizes given above this is 100 / 114, about 0.877, against 400 / 440, about 0.909, for
// the height. The picture is not scaled evenly, so each direction needs its own factor.
constexpr float kWhitePxX = kWhiteW / keys::kWhiteWidth;  // picture pixels per canvas unit
constexpr float kWhitePxY = kWhiteH / keys::kWhiteHeight;
// Half a black key is 41 units, less 10 hidden under it: 31 units, or about 27 pixels. The depth
// likewise is 260 - 20 = 240 units, about 218 pixels.
constexpr float kNotchReach = (keys::kBlackWidth / 2 - 10) * kWhitePxX;  // from the key's side
constexpr float kNotchDepth = (keys::kBlackHeight - 20) * kWhitePxY;     // from the key's top
constexpr int kBlackW = 80;
constexpr int kBlackH = 256;
// The red key's star, in picture pixels: clear of the black keys above it and the letter disc below.
constexpr float kCueY = (keys::kCueY - (keys::kTop - keys::kWhiteHeight)) * kWhitePxY;
constexpr float kCueRadius = 27;

// The star is built 2 smaller and grown by 2, so its points still reach about r. The highlight
// scales with r as well, since white and black keys use different sizes.
void red_star(Canvas& c, P at, float r, Rgba rim) {
  const Shape s = grow(star(at, 5, r - 2, r * 0.42F), 2);
  c.shadow(s, {0, -2}, 2, with_alpha(rim, 0.45F));
  inked(c, s, kWhite, 3, rim);
  c.fill(circle({at.x - r * 0.18F, at.y + r * 0.22F}, r * 0.12F), rgb(0xFFF6B0));
}

Canvas white_key(bool notch_left, bool notch_right, KeyLook look) {
  Canvas c(kWhiteW, kWhiteH);
  const bool down = look == KeyLook::Down;
  // Pressing shifts the body without shortening it: 14 to 398 becomes 8 to 392, 384 pixels tall
  // either way and 6 lower.
  const float y0 = down ? 8 : 14;
  const float y1 = down ? kWhiteH - 8.0F : kWhiteH - 2.0F;
  Shape body = round_rect(3, y0, kWhiteW - 3, y1, 12);
  const float notch_y = kWhiteH - kNotchDepth;
  if (notch_left) {
    // The cutting shape runs 30 past the key's side and top, so three of its rounded corners fall
    // outside and only the one at the notch's inner corner shows.
    body = subtract(std::move(body), round_rect(-30, notch_y, kNotchReach, kWhiteH + 30, 8));
  }
  if (notch_right) {
    body =
        subtract(std::move(body), round_rect(kWhiteW - kNotchReach, notch_y, kWhiteW + 30, kWhiteH + 30, 8));
  }
  Rgba top = kWhite;
  Rgba bottom = rgb(0xEDF0F8);
  Rgba lip = rgb(0xD9DEEE);
  Rgba ink = rgb(0x3A3F6B);
  if (down) {
    top = rgb(0xC4E6FF);
    bottom = rgb(0x8FCBFF);
    lip = rgb(0x6AB0EE);
  } else if (look == KeyLook::Red) {
    top = rgb(0xFF8080);
    bottom = rgb(0xE8303A);
    lip = rgb(0xC01C28);
    ink = rgb(0x6B0F18);
  }
  if (!down) {
    c.shadow(body, {0, -5}, 4, with_alpha(kInk, 0.35F));
  }
  c.fill(body, vgrad(body, top, bottom));
  // The band starts at the picture's bottom, below the body, so the visible lip is 20 pixels high
  // when released and 10 when pressed. Intersecting with the body keeps it inside the rounded
  // corners.
  c.fill(intersect(body, rect(0, 0, kWhiteW, y0 + (down ? 10.0F : 20.0F))), lip);
  if (down) {
    // A pressed key is darkened over its top 40 pixels, strongest at the upper edge.
    c.fill(intersect(body, rect(0, y1 - 40, kWhiteW, kWhiteH)),
           linear({0, y1}, with_alpha(kInk, 0.28F), {0, y1 - 40}, with_alpha(kInk, 0.0F)));
  }
  // Drawn after the fills so that the lip and the shading do not paint over the edge.
  c.outline(body, 3, ink);
  if (look == KeyLook::Red) {
    // kCueY is measured from the key's bottom edge, because it subtracts kTop - kWhiteHeight
    // before scaling to pixels.
    red_star(c, {kWhiteW / 2.0F, kCueY}, kCueRadius, ink);
  }
  return c;
}

// Built like white_key() but without notches. Pressing moves the body from 12 to 254 down to 7 to
// 249, so it stays 242 pixels tall.
Canvas black_key(KeyLook look) {
  Canvas c(kBlackW, kBlackH);
  const bool down = look == KeyLook::Down;
  const float y0 = down ? 7 : 12;
  const float y1 = down ? kBlackH - 7.0F : kBlackH - 2.0F;
  const Shape body = round_rect(5, y0, kBlackW - 5, y1, 9);
  Rgba top = rgb(0x50557A);
  Rgba bottom = rgb(0x1E2033);
  Rgba lip = rgb(0x3A3E5C);
  Rgba ink = rgb(0x12131E);
  if (down) {
    top = rgb(0x8A78E0);
    bottom = rgb(0x4A3AA0);
    lip = rgb(0x3A2C84);
  } else if (look == KeyLook::Red) {
    top = rgb(0xFF7070);
    bottom = rgb(0xD01F2C);
    lip = rgb(0xA8141F);
    ink = rgb(0x5A0B12);
  }
  if (!down) {
    c.shadow(body, {0, -5}, 4, with_alpha(kInk, 0.4F));
  }
  c.fill(body, vgrad(body, top, bottom));
  c.fill(intersect(body, rect(0, 0, kBlackW, y0 + (down ? 8.0F : 16.0F))), lip);
  c.fill(round_rect(16, y0 + 34, 28, y1 - 14, 5), with_alpha(kWhite, down ? 0.18F : 0.24F));
  c.outline(body, 3, ink);
  if (look == KeyLook::Red) {
    // The star covers x 21 to 59 and y 47 to 85, clear of the lip that ends at y 28. It overlaps
    // the gloss strip and so has to be drawn after it.
    red_star(c, {kBlackW / 2.0F, 66}, 19, ink);
  }
  return c;
}

struct KeyShape {
  const char* name;
  bool notch_left;
  bool notch_right;
};
const std::array<KeyShape, 7> kWhiteShapes{{{"G2", false, true},
                                            {"A2", true, true},
                                            {"B2", true, false},
                                            {"C3", false, true},
                                            {"D3", true, true},
                                            {"E3", true, false},
                                            {"F4", false, false}}};

}  // namespace

void add_key_pictures(PictureTable& cat) {
  for (const KeyShape& k : kWhiteShapes) {
    const std::string s = k.name;
    cat.add(s + "A01", [k] { return white_key(k.notch_left, k.notch_right, KeyLook::Up); });
    cat.add(s + "C01", [k] { return white_key(k.notch_left, k.notch_right, KeyLook::Down); });
    // key_names is a list apart from names, with its own order: pressed before released. Seven
    // white shapes and one black key, two looks each, make the sixteen.
    cat.key_names.push_back(s + "C01");
    cat.key_names.push_back(s + "A01");
  }
  cat.add("G2SA01", [] { return black_key(KeyLook::Up); });
  cat.add("G2SB01", [] { return black_key(KeyLook::Down); });
  cat.key_names.emplace_back("G2SB01");
  cat.key_names.emplace_back("G2SA01");
  // Names are listed in the order they are added, so this loop stays apart from the first: merging
  // them would mix aliases in among the drawn keys.
  for (const KeyShape& k : kWhiteShapes) {
    const std::string s = k.name;
    cat.add_alias(s + "Up", s + "A01");
    cat.add_alias(s + "Down", s + "C01");
  }
  cat.add_alias("G2SUp", "G2SA01");
  cat.add_alias("G2SDown", "G2SB01");
  for (const KeyShape& k : kWhiteShapes) {
    cat.add(std::string(k.name) + "red",
            [k] { return white_key(k.notch_left, k.notch_right, KeyLook::Red); });
  }
  cat.add("G2Sred", [] { return black_key(KeyLook::Red); });
  cat.add("red_key", [] { return white_key(false, false, KeyLook::Red); });
}

}  // namespace design::art
