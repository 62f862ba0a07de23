/*
 * Draws the tune shelf's and sticker shelf's pictures on request, choosing each from its name
 * alone. A request goes through one process-wide cache to `draw`, which compares the fixed names
 * and hands the rest to `look_of` and `sticker_of`. These two find the take or sticker by
 * rebuilding candidate names with the same code that callers use to make them, so the spelling
 * lives in one place. Most results are round buttons whose icon is painted by a small callback, in
 * sizes relative to the icon size `u`. A name that nothing recognises comes back as an empty
 * picture.
 */
#include "design/art/keepsake_pictures.h"

#include <array>
#include <functional>
#include <optional>

#include "design/art/canvas.h"
#include "design/art/drawn_pictures.h"
#include "design/art/kit.h"

namespace design {

namespace {

// The take colours, in the order of take_colour_names(): far apart in hue, each bright on a small screen.
constexpr std::array<std::uint32_t, kTakeColours> kTakeHex{0xE53935, 0xFB8C00, 0xFDD835, 0x43A047,
                                                           0x29B6F6, 0x3949AB, 0x8E24AA, 0xEC407A};

// A figure in white with an ink rim, centred on o, about 2u across.
void figure(Canvas& c, std::string_view name, P o, float u) {
  const Rgba w = art::kWhite;
  auto eye = [&](P at, float r) { c.fill(circle(at, r), art::kInk); };
  Shape s;
  // The branches must cover what take_figure_names() lists: a name without a branch draws nothing
  // and leaves a plain disc.
  if (name == "cat") {
    // The parts are united before inking, so the rim follows the outer outline and no line crosses
    // the face where the ears join.
    s = unite({circle({o.x, o.y - u * 0.1F}, u * 0.62F),
               triangle({o.x - u * 0.62F, o.y + u * 0.05F}, {o.x - u * 0.5F, o.y + u * 0.85F},
                        {o.x - u * 0.08F, o.y + u * 0.42F}),
               triangle({o.x + u * 0.62F, o.y + u * 0.05F}, {o.x + u * 0.5F, o.y + u * 0.85F},
                        {o.x + u * 0.08F, o.y + u * 0.42F})});
    art::inked(c, s, w, 2.5F);
    eye({o.x - u * 0.24F, o.y - u * 0.02F}, u * 0.09F);
    eye({o.x + u * 0.24F, o.y - u * 0.02F}, u * 0.09F);
    c.fill(
        triangle({o.x - u * 0.08F, o.y - u * 0.2F}, {o.x + u * 0.08F, o.y - u * 0.2F}, {o.x, o.y - u * 0.3F}),
        art::kInk);
  } else if (name == "fish") {
    // The fish looks left. Its body ends at 0.5u on the right and the tail's tip starts at 0.35u,
    // so the two overlap and join.
    s = unite(ellipse({o.x - u * 0.12F, o.y}, u * 0.62F, u * 0.4F),
              triangle({o.x + u * 0.35F, o.y}, {o.x + u * 0.85F, o.y + u * 0.42F},
                       {o.x + u * 0.85F, o.y - u * 0.42F}));
    art::inked(c, s, w, 2.5F);
    eye({o.x - u * 0.42F, o.y + u * 0.08F}, u * 0.09F);
  } else if (name == "bird") {
    s = unite({circle({o.x, o.y - u * 0.1F}, u * 0.55F), circle({o.x + u * 0.3F, o.y + u * 0.42F}, u * 0.3F),
               triangle({o.x + u * 0.55F, o.y + u * 0.5F}, {o.x + u * 0.55F, o.y + u * 0.3F},
                        {o.x + u * 0.88F, o.y + u * 0.4F})});
    art::inked(c, s, w, 2.5F);
    eye({o.x + u * 0.36F, o.y + u * 0.48F}, u * 0.07F);
    c.outline(ellipse({o.x - u * 0.12F, o.y - u * 0.15F}, u * 0.3F, u * 0.18F), 2.5F, art::kInk);
  } else if (name == "frog") {
    s = unite({ellipse({o.x, o.y - u * 0.2F}, u * 0.75F, u * 0.48F),
               circle({o.x - u * 0.36F, o.y + u * 0.32F}, u * 0.24F),
               circle({o.x + u * 0.36F, o.y + u * 0.32F}, u * 0.24F)});
    art::inked(c, s, w, 2.5F);
    eye({o.x - u * 0.36F, o.y + u * 0.34F}, u * 0.1F);
    eye({o.x + u * 0.36F, o.y + u * 0.34F}, u * 0.1F);
    // Angles run counter-clockwise from the right, so 200 to 340 degrees is the lower part of the
    // circle: a smile.
    c.outline(arc({o.x, o.y - u * 0.15F}, u * 0.35F, 200, 340, 2.5F), 1.5F, art::kInk);
  } else if (name == "star") {
    art::inked(c, star(o, 5, u * 0.85F, u * 0.38F, 90), w, 2.5F);
  } else if (name == "heart") {
    s = unite({circle({o.x - u * 0.32F, o.y + u * 0.2F}, u * 0.38F),
               circle({o.x + u * 0.32F, o.y + u * 0.2F}, u * 0.38F),
               triangle({o.x - u * 0.68F, o.y + u * 0.08F}, {o.x + u * 0.68F, o.y + u * 0.08F},
                        {o.x, o.y - u * 0.75F})});
    art::inked(c, s, w, 2.5F);
  } else if (name == "moon") {
    // The circle cut away is shifted up and to the right, which leaves a crescent thickest at the
    // lower left.
    s = subtract(circle(o, u * 0.75F), circle({o.x + u * 0.38F, o.y + u * 0.22F}, u * 0.6F));
    art::inked(c, s, w, 2.5F);
  } else if (name == "flower") {
    std::vector<Shape> petals;
    for (int i = 0; i < 5; ++i) {
      // The first petal points straight up and the others follow at 72 degrees. Neighbouring
      // centres are about 0.56u apart, less than two radii (0.64u), so the petals merge into one
      // outline.
      const float a = art::kPi / 2 + static_cast<float>(i) * 2 * art::kPi / 5;
      petals.push_back(circle({o.x + std::cos(a) * u * 0.48F, o.y + std::sin(a) * u * 0.48F}, u * 0.32F));
    }
    art::inked(c, unite(petals), w, 2.5F);
    // The petals leave a gap in the middle reaching about 0.24u from the centre; this 0.26u disc
    // is drawn last to cover it.
    art::inked(c, circle(o, u * 0.26F), rgb(0xFDD835), 2.5F);
  }
}

// Reverses take_look_picture_name by trying each colour and figure. The pairs tried are all in
// range, so the builder's empty answer never arises here and an empty name matches nothing.
std::optional<TakeLook> look_of(std::string_view name) {
  for (std::uint8_t col = 0; col < kTakeColours; ++col) {
    for (std::uint8_t fig = 0; fig < kTakeFigures; ++fig) {
      if (name == take_look_picture_name({col, fig})) {
        return TakeLook{col, fig};
      }
    }
  }
  return std::nullopt;
}

Canvas take_look(const TakeLook& look) {
  // Neither index is checked here: the look must be in range, as those from `look_of` are.
  const Rgba col = rgb(kTakeHex[look.colour]);
  const std::string_view fig = take_figure_names()[look.figure];
  return art::round_button(col, true, [fig](Canvas& c, P o, float u, bool) { figure(c, fig, o, u); });
}

// Three little tunes side by side on a shelf board.
Canvas shelf_button(bool open) {
  const Rgba wood = rgb(0xA0522D);
  return art::round_button(wood, open, [wood](Canvas& c, P o, float u, bool on) {
    art::inked(c, round_rect(o.x - u * 0.9F, o.y - u * 0.62F, o.x + u * 0.9F, o.y - u * 0.42F, u * 0.08F),
               on ? art::kWhite : wood, 2);
    const std::array<std::uint32_t, 3> hex{kTakeHex[0], kTakeHex[3], kTakeHex[5]};
    for (int i = 0; i < 3; ++i) {
      // Centres at -0.6u, 0 and 0.6u with radius 0.28u leave a gap of 0.04u between neighbours.
      const P at{o.x + static_cast<float>(i - 1) * u * 0.6F, o.y + u * 0.05F};
      art::inked(c, circle(at, u * 0.28F), rgb(hex[static_cast<std::size_t>(i)]), 2);
    }
  });
}

// A sticker: the song's note colour, and the lesson's mark in white.
Canvas sticker(LessonKind lesson, std::int32_t song) {
  // Songs count from 1 and note letters from 0. Song 1 takes letter 0, the colour of C; song 8
  // takes letter 7, which wraps round to the same colour.
  const Rgba col = art::note_colour(song - 1);
  return art::round_button(col, true, [lesson](Canvas& c, P o, float u, bool) {
    switch (lesson) {
      case LessonKind::Star:
        art::inked(c, star(o, 5, u * 0.88F, u * 0.4F, 90), rgb(0xFFD21F), 2.5F);
        break;
      case LessonKind::KeyEasy:
        art::icon_note(c, o, u, true, art::kWhite);
        break;
      case LessonKind::KeyNormal:
        art::icon_keys(c, o, u, -1);
        break;
    }
  });
}

Canvas sticker_shelf_button(bool open) {
  const Rgba gold = rgb(0xF2A900);
  return art::round_button(gold, open, [gold](Canvas& c, P o, float u, bool on) {
    art::inked(c, star(o, 5, u * 0.85F, u * 0.38F, 90), on ? art::kWhite : gold, 2.5F);
  });
}

std::optional<Sticker> sticker_of(std::string_view name) {
  constexpr std::string_view kPrefix = "Sticker_";
  // substr shortens its count when the name is shorter than the prefix, so a short name simply
  // fails the comparison.
  if (name.substr(0, kPrefix.size()) != kPrefix) {
    return std::nullopt;
  }
  const std::string_view key = name.substr(kPrefix.size());
  for (const LessonKind lesson : {LessonKind::KeyEasy, LessonKind::KeyNormal, LessonKind::Star}) {
    // Only songs 1 to 8 have a picture; sticker_picture_name still builds a name for another
    // number, but that name finds nothing here.
    for (std::int32_t song = 1; song <= 8; ++song) {
      const Sticker s{.lesson = lesson, .song = song};
      if (s.key() == key) {
        return s;
      }
    }
  }
  return std::nullopt;
}

// The tune shelf's board: a light wooden plank the take pictures sit on.
Canvas shelf_board() {
  Canvas c(240, 40);
  // The inset of 2 units keeps the rim from being cut off at the canvas edge.
  const Shape board = round_rect(2, 2, 238, 38, 10);
  c.fill(board, with_alpha(rgb(0xFFF3E0), 0.92F));
  c.outline(board, 2.5F, rgb(0xA0522D));
  return c;
}

std::optional<Canvas> draw(std::string_view name) {
  if (name == "TakeShelfBoard") {
    return shelf_board();
  }
  if (name == "KeptSend") {  // an arrow out of a tray: send this tune
    const Rgba blue = rgb(0x2E7DD7);
    return art::round_button(blue, false, [blue](Canvas& c, P o, float u, bool) {
      // The corners run round the arrow from the foot of its shaft: the shaft widens into the head
      // at 0.2u and the tip is at 0.8u.
      art::inked(c,
                 polygon({{o.x - u * 0.2F, o.y - u * 0.35F},
                          {o.x + u * 0.2F, o.y - u * 0.35F},
                          {o.x + u * 0.2F, o.y + u * 0.2F},
                          {o.x + u * 0.5F, o.y + u * 0.2F},
                          {o.x, o.y + u * 0.8F},
                          {o.x - u * 0.5F, o.y + u * 0.2F},
                          {o.x - u * 0.2F, o.y + u * 0.2F}}),
                 blue, 2.5F);
      art::inked(c, round_rect(o.x - u * 0.75F, o.y - u * 0.8F, o.x + u * 0.75F, o.y - u * 0.55F, u * 0.08F),
                 blue, 2.5F);
    });
  }
  if (name == "StickerEmpty") {
    // 160 units at 0.9 give 144 pixels, the size of the round buttons, so an empty place and an
    // earned sticker take the same room.
    Canvas c(160, 160, art::kButtonScale);
    c.outline(circle({80, 80}, 52), 5, with_alpha(art::kInk, 0.25F));
    return c;
  }
  if (const std::optional<TakeLook> look = look_of(name)) {
    return take_look(*look);
  }
  // "StickerEmpty" and the "StickerShelf" names lack the underscore of the "Sticker_" prefix, so
  // they cannot be mistaken for a sticker's key.
  if (const std::optional<Sticker> s = sticker_of(name)) {
    return sticker(s->lesson, s->song);
  }
  if (name == "TakeShelfMae" || name == "TakeShelfAto") {
    // In both shelf pairs the Ato name gives the open, pressed-in state and the Mae name the
    // closed one.
    return shelf_button(name == "TakeShelfAto");
  }
  if (name == "StickerShelfMae" || name == "StickerShelfAto") {
    return sticker_shelf_button(name == "StickerShelfAto");
  }
  return std::nullopt;
}

}  // namespace

std::string take_look_picture_name(const TakeLook& look) {
  // Guards the two table lookups below. The empty name returned for an out-of-range look leads
  // keepsake_picture to an empty picture.
  if (look.colour >= kTakeColours || look.figure >= kTakeFigures) {
    return {};
  }
  return "TakeLook_" + std::string(take_colour_names()[look.colour]) + "_" +
         std::string(take_figure_names()[look.figure]);
}

std::string sticker_picture_name(const Sticker& sticker) { return "Sticker_" + sticker.key(); }

host::PictureRef keepsake_picture(std::string_view name) {
  // Built on the first call, which C++ makes safe between threads; later calls are guarded by the
  // cache's own lock.
  static DrawnPictureCache cache(draw);
  return cache.get(name);
}

}  // namespace design
