/*
 * Checks that desktop::same_drawing calls two draw lists equal when they would draw the same, and
 * different after a single visible edit. Both tests start from the list two_items builds and
 * compare it with a copy.
 */
#include "app/desktop/draw_change.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The order matters: the edits below reach the picture as index 0 and the text as index 1.
host::DrawList two_items() {
  host::DrawItem picture;
  picture.kind = host::DrawItem::Kind::Picture;
  picture.transform.t = {1, 2, 0};
  picture.size = {3, 4};
  picture.color = {1, 0.5F, 0.25F, 1};
  picture.picture = host::make_picture("key", std::make_shared<host::Texture>());
  host::DrawItem text;
  text.kind = host::DrawItem::Kind::Text;
  text.text = "ほし";
  text.font_size = 24;
  return {picture, text};
}

TEST(SameDrawing, ARepeatedFrameIsTheSameWhateverObjectsItCameFrom) {
  const host::DrawList a = two_items();
  host::DrawList b = a;
  b[0].object = host::Object{};
  b[1].object = host::Object{};
  EXPECT_TRUE(desktop::same_drawing(a, b));
  EXPECT_TRUE(desktop::same_drawing({}, {}));
}

TEST(SameDrawing, AnyVisibleChangeIsAChange) {
  // Each row makes one edit. "moved" takes x from 1 to 1.01, so even that small a step must count;
  // "other picture" keeps the key "key" but has no texture, so an equal key is not enough.
  const std::vector<std::pair<std::string, std::function<void(host::DrawList&)>>> changes = {
      {"moved", [](host::DrawList& l) { l[0].transform.t.x += 0.01F; }},
      {"turned", [](host::DrawList& l) { l[0].transform.ay.x = 0.1F; }},
      {"resized", [](host::DrawList& l) { l[0].size.y = 5; }},
      {"pivot",
       [](host::DrawList& l) {
         // two_items leaves the pivot at its default, so this row is a change only while that
         // default is not {0, 0}.
         l[0].pivot = {0, 0};
       }},
      {"faded", [](host::DrawList& l) { l[0].color.a = 0.9F; }},
      {"other picture", [](host::DrawList& l) { l[0].picture = host::make_picture("key", nullptr); }},
      {"sliced", [](host::DrawList& l) { l[0].image_type = host::ImageType::Sliced; }},
      {"text", [](host::DrawList& l) { l[1].text = "ほしい"; }},
      {"font size", [](host::DrawList& l) { l[1].font_size = 25; }},
      {"kind", [](host::DrawList& l) { l[1].kind = host::DrawItem::Kind::Picture; }},
      {"order", [](host::DrawList& l) { std::swap(l[0], l[1]); }},
      {"one more", [](host::DrawList& l) { l.push_back(l[0]); }},
      {"one fewer", [](host::DrawList& l) { l.pop_back(); }},
  };
  const host::DrawList before = two_items();
  for (const auto& [what, change] : changes) {
    // A fresh copy for each row keeps edits from piling up, so a failure points to the one named
    // by `what`.
    host::DrawList after = before;
    change(after);
    EXPECT_FALSE(desktop::same_drawing(before, after)) << what;
  }
}

}  // namespace
