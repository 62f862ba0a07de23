#pragma once

#include "host/draw_list.h"

namespace desktop {

// Whether two draw lists put the same pixels in the window: the same items in the same order, each with the
// same transform, size, pivot, tint, picture, slicing and text. Which object an item came from does not
// matter. A still screen hands over the same list frame after frame, and drawing it again would cost a
// software renderer most of a core.
bool same_drawing(const host::DrawList& a, const host::DrawList& b);
bool same_item(const host::DrawItem& a, const host::DrawItem& b);

}  // namespace desktop
