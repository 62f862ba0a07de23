#pragma once

// The pictures of what the family keeps, drawn in code in the style of the round buttons (144 x 144):
//   "TakeLook_<colour>_<figure>" a kept take on the tune shelf: a disc of its colour with its animal or shape
//     in white ("TakeLook_red_cat"), so a child tells the takes apart without reading;
//   "TakeShelfMae" / "TakeShelfAto" the button that opens the tune shelf (three little coloured tunes);
//   "TakeShelfBoard" the board the shelf's pictures sit on;
//   "Sticker_<key>" a finished lesson's sticker ("Sticker_star-1": a gold star on the song's colour; a key
//     lesson's: keys, or a note in easy mode);
//   "StickerEmpty" the faint ring of a sticker still to earn;
//   "StickerShelfMae" / "StickerShelfAto" the title's button that opens the sticker shelf.
// Shared for the rest of the process once drawn.

#include <string>
#include <string_view>

#include "host/picture.h"
#include "shell/sticker_book.h"
#include "shell/tune_shelf.h"

namespace design {

std::string take_look_picture_name(const TakeLook& look);
std::string sticker_picture_name(const Sticker& sticker);

// The picture of that name, or empty for any other name.
host::PictureRef keepsake_picture(std::string_view name);

}  // namespace design
