/*
 * Compares two draw lists item by item, so that an unchanged frame can be recognised. Values are
 * compared with ==, without tolerance, so the smallest movement counts as a change.
 */
#include "app/desktop/draw_change.h"

#include <algorithm>

namespace desktop {
namespace {

bool same(host::Vec2 a, host::Vec2 b) { return a.x == b.x && a.y == b.y; }
bool same(host::Vec3 a, host::Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(const host::Affine& a, const host::Affine& b) {
  return same(a.ax, b.ax) && same(a.ay, b.ay) && same(a.az, b.az) && same(a.t, b.t);
}

}  // namespace

bool same_item(const host::DrawItem& a, const host::DrawItem& b) {
  return a.kind == b.kind && same(a.transform, b.transform) && same(a.size, b.size) &&
         same(a.pivot, b.pivot) && a.color == b.color && a.picture == b.picture &&
         a.image_type == b.image_type && a.text == b.text && a.font_size == b.font_size;
}

// The sizes are compared first because std::equal takes only the start of b and would read past
// its end if b were shorter. Order matters: the same items swapped count as a change.
bool same_drawing(const host::DrawList& a, const host::DrawList& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](const host::DrawItem& x, const host::DrawItem& y) { return same_item(x, y); });
}

}  // namespace desktop
