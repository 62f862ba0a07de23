#pragma once

// The web front end's records, stated once. The main module writes draw records, mixer commands and picture
// placements as flat float arrays; the page (core.js) reads these layouts and kinds from the module at start
// (sk_wire, as JSON) and hands the command layout on to the worklet, so no other file repeats a number.

#include <array>
#include <string>
#include <string_view>

#include "host/draw_list.h"
#include "host/mixer.h"

namespace wire {

struct Named {
  std::string_view name;
  int value;
};

// A mixer command: what, on which source, which bank clip (-1 for none), how loud.
enum CommandField : int { kCommandKind, kCommandSource, kCommandClip, kCommandVolume, kCommandFloats };
inline constexpr std::array<std::string_view, kCommandFloats> kCommandFieldNames{"kind", "source", "clip",
                                                                                 "volume"};
// Goes just before a Play that is to start later: its clip and volume fields carry the start's audio clock
// frame, low 24 bits and the rest, each exact in a float. The web's own kind, after the mixer's.
inline constexpr int kStartAtKind = static_cast<int>(host::MixCommand::Kind::MasterGain) + 1;
inline constexpr std::array<Named, 5> kCommandKinds{{
    {"play", static_cast<int>(host::MixCommand::Kind::Play)},
    {"stop", static_cast<int>(host::MixCommand::Kind::StopSource)},
    {"stopAll", static_cast<int>(host::MixCommand::Kind::StopAll)},
    {"masterGain", static_cast<int>(host::MixCommand::Kind::MasterGain)},
    {"startAt", kStartAtKind},
}};

// A draw item: its kind, the transform x' = a x + c y + e, y' = b x + d y + f, the rectangle's size and
// pivot, the tint, the picture (-1 none) and image type, the text's bytes in the text buffer, font size.
enum DrawField : int {
  kDrawKind,
  kA,
  kB,
  kC,
  kD,
  kE,
  kF,
  kWidth,
  kHeight,
  kPivotX,
  kPivotY,
  kRed,
  kGreen,
  kBlue,
  kAlpha,
  kPicture,
  kImageType,
  kTextOffset,
  kTextLength,
  kFontSize,
  kDrawFloats
};
inline constexpr std::array<std::string_view, kDrawFloats> kDrawFieldNames{
    "kind",  "a",       "b",         "c",          "d",          "e",       "f",
    "width", "height",  "pivotX",    "pivotY",     "red",        "green",   "blue",
    "alpha", "picture", "imageType", "textOffset", "textLength", "fontSize"};
static_assert(!kDrawFieldNames.back().empty() && !kCommandFieldNames.back().empty(),
              "a field without a name");
inline constexpr std::array<Named, 2> kDrawKinds{{
    {"picture", static_cast<int>(host::DrawItem::Kind::Picture)},
    {"text", static_cast<int>(host::DrawItem::Kind::Text)},
}};
inline constexpr std::array<Named, 4> kImageTypes{{
    {"simple", static_cast<int>(host::ImageType::Simple)},
    {"sliced", static_cast<int>(host::ImageType::Sliced)},
    {"tiled", static_cast<int>(host::ImageType::Tiled)},
    {"filled", static_cast<int>(host::ImageType::Filled)},
}};

// What sk_frame returns after a step: bits for the page to act on. A scene began waiting at the gate for its
// sounds (told once for each wait), or the scene on the screen changed.
enum FrameEvent : int { kSceneWaiting = 1, kSceneShown = 2 };
inline constexpr std::array<Named, 2> kFrameEvents{{
    {"sceneWaiting", kSceneWaiting},
    {"sceneShown", kSceneShown},
}};

// A picture's placement on its texture (sk_picture): the texture id, the rectangle (texture pixels, rows
// bottom-up) and the nine-slice borders.
enum PictureField : int {
  kPictureTexture,
  kPictureX,
  kPictureY,
  kPictureWidth,
  kPictureHeight,
  kBorderLeft,
  kBorderBottom,
  kBorderRight,
  kBorderTop,
  kPictureFloats
};
inline constexpr std::array<std::string_view, kPictureFloats> kPictureFieldNames{
    "texture", "x", "y", "width", "height", "borderLeft", "borderBottom", "borderRight", "borderTop"};
static_assert(!kPictureFieldNames.back().empty(), "a field without a name");

// {"command":{"floats":4,"fields":{"kind":0,…},"kinds":{"play":0,…}},"draw":{…,"imageTypes":{…}},
//  "picture":{"floats":9,"fields":{"texture":0,…}},"frame":{"sceneWaiting":1,"sceneShown":2}}
inline std::string describe() {
  const auto fields = [](const auto& names) {
    std::string out = "{";
    for (std::size_t i = 0; i < names.size(); ++i) {
      out += (i > 0 ? ",\"" : "\"") + std::string(names[i]) + "\":" + std::to_string(i);
    }
    return out + "}";
  };
  const auto named = [](const auto& values) {
    std::string out = "{";
    for (std::size_t i = 0; i < values.size(); ++i) {
      out += (i > 0 ? ",\"" : "\"") + std::string(values[i].name) + "\":" + std::to_string(values[i].value);
    }
    return out + "}";
  };
  return "{\"command\":{\"floats\":" + std::to_string(kCommandFloats) +
         ",\"fields\":" + fields(kCommandFieldNames) + ",\"kinds\":" + named(kCommandKinds) +
         "},\"draw\":{\"floats\":" + std::to_string(kDrawFloats) + ",\"fields\":" + fields(kDrawFieldNames) +
         ",\"kinds\":" + named(kDrawKinds) + ",\"imageTypes\":" + named(kImageTypes) +
         "},\"picture\":{\"floats\":" + std::to_string(kPictureFloats) +
         ",\"fields\":" + fields(kPictureFieldNames) + "},\"frame\":" + named(kFrameEvents) + "}";
}

}  // namespace wire
