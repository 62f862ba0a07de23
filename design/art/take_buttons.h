#pragma once

// The pictures of the keyboard screens' record and play buttons, drawn in code in the style of the other
// round buttons (a 144 x 144 disc with a shadow, a coloured rim and a glossy top; "…Mae" idle with a
// white face, "…Ato" on with a coloured face):
//   "TakeRecMae" a red record dot, "TakeRecAto" a red face with a white stop square (recording);
//   "TakePlayMae" a green play triangle, "TakePlayAto" a green face with a white stop square (playing).
// Shared for the rest of the process once drawn, as the catalogue's pictures are.

#include <string>
#include <string_view>
#include <vector>

#include "host/picture.h"

namespace design {

// The picture of that name, or empty for any other name.
host::PictureRef take_button_picture(std::string_view name);

// The four names above.
const std::vector<std::string>& take_button_picture_names();

}  // namespace design
