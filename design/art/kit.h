#pragma once

// What the picture families share: the palette and scales, small drawing helpers, the stroke letters,
// the few motifs more than one family draws, and the table the families add their pictures to.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "design/art/canvas.h"
#include "host/picture.h"

namespace design::art {

// Palette.
inline const Rgba kInk = rgb(0x2B2D5C);
inline const Rgba kWhite = rgb(0xFFFFFF);

// Note letters C D E F G A B.
inline const std::array<std::uint32_t, 7> kNoteHex{0xFF4B4B, 0xFF9B21, 0xFFD21F, 0x43C85A,
                                                   0x2EB8F0, 0x4A6CFF, 0xA45BE8};
inline Rgba note_colour(int letter) {
  return rgb(kNoteHex[static_cast<std::size_t>(((letter % 7) + 7) % 7)]);
}

inline constexpr float kPi = std::numbers::pi_v<float>;

// Pixels per design unit of the larger pictures, to keep the whole catalogue's memory modest.
inline constexpr float kButtonScale = 0.9F;  // 144 x 144
inline constexpr float kCardScale = 1.0F;    // 400 x 300: the panel is shown large
inline constexpr float kPageScale = 0.8F;    // 307 x 173
inline constexpr float kBackScale = 0.5F;    // 240 x 135: stretched over the screen, soft shapes only
inline constexpr float kDrumScale = 0.8F;    // 160 x 160
inline constexpr float kMojiScale = 0.75F;   // 1200 x 72

// A small deterministic generator for confetti and sprinkles: the same picture every run.
struct Lcg {
  std::uint32_t s;
  float next() {
    s = s * 1664525U + 1013904223U;
    return static_cast<float>(s >> 8) / static_cast<float>(1U << 24);
  }
};

// A round button, 160 design units square: `icon` draws on it (centre, icon size, on). When on, the disc
// sits lower and its shadow shrinks, as if pressed in.
using ButtonIcon = std::function<void(Canvas&, P, float, bool)>;
Canvas round_button(Rgba col, bool on, const ButtonIcon& icon);

inline Shape rect(float x0, float y0, float x1, float y1) { return round_rect(x0, y0, x1, y1, 0); }

inline void inked(Canvas& c, const Shape& s, const Paint& p, float edge, Rgba ink = kInk) {
  c.fill(s, p);
  c.outline(s, edge, ink);
}
inline void inked(Canvas& c, const Shape& s, Rgba fill, float edge, Rgba ink = kInk) {
  inked(c, s, solid(fill), edge, ink);
}

// Top-to-bottom gradient over a shape's box.
inline Paint vgrad(const Shape& s, Rgba top, Rgba bottom) {
  return linear({0, s.y1}, top, {0, s.y0}, bottom);
}

// A glyph is a set of strokes in a unit box (x, y from 0 to 1, y up); letters.cpp draws them.
using Stroke = std::vector<P>;
using Glyph = std::vector<Stroke>;
Glyph latin(char ch);
Glyph kana(std::string_view name);
void letter(Canvas& c, const Glyph& g, float x, float y, float w, float h, float width, Rgba fill, Rgba rim);

// Motifs shared between families: the stars' face and outline (star_pictures.cpp); the lights'
// sunburst and the button icons the logo and the credit cards reuse (button_pictures.cpp).
void face(Canvas& c, P o, float r);
Shape star_shape(P o, float r);
void sunburst(Canvas& c, P o, float r, Rgba col);
void icon_keys(Canvas& c, P o, float u, int red);
void icon_piano(Canvas& c, P o, float u, bool);
void icon_star_face(Canvas& c, P o, float u, bool);
void icon_note(Canvas& c, P o, float u, bool on, Rgba col);
void icon_two_notes(Canvas& c, P o, float u, bool on, Rgba col);
void icon_drum(Canvas& c, P o, float u, bool);

// The catalogue's entries, in the order the names are listed: each family adds its own.
struct PictureEntry {
  std::string name;
  std::string texture;  // the texture key; pictures sharing it share the pixels
  std::function<Canvas()> make;
  host::Border border;
};

class PictureTable {
 public:
  void add(const std::string& name, std::function<Canvas()> make, host::Border border = {}) {
    add_alias(name, name, border);
    entries_.back().make = std::move(make);
  }
  // A picture that shares the texture of an earlier entry.
  void add_alias(std::string name, std::string texture, host::Border border = {}) {
    index_[name] = entries_.size();
    names.push_back(name);
    entries_.push_back({std::move(name), std::move(texture), nullptr, border});
  }
  const PictureEntry* find(std::string_view name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second];
  }

  std::vector<std::string> names;
  std::vector<std::string> key_names;  // the sixteen named key resources

 private:
  std::vector<PictureEntry> entries_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

void add_key_pictures(PictureTable& cat);
void add_effect_pictures(PictureTable& cat);
void add_star_pictures(PictureTable& cat);
void add_card_pictures(PictureTable& cat);
void add_button_pictures(PictureTable& cat);
void add_panel_pictures(PictureTable& cat);
void add_drum_pictures(PictureTable& cat);
void add_scenery_pictures(PictureTable& cat);
void add_song_pictures(PictureTable& cat);

}  // namespace design::art
