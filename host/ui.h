#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/camera.h"
#include "host/component.h"
#include "host/picture.h"

namespace host {

// A colour that several images may share; changing it tints all of them.
struct Material {
  Color color;
};

// The rectangle of a screen element: size and pivot in its parent's (canvas) units. The anchored
// position is the object's local position.
class LayoutRect : public Behaviour<LayoutRect> {
 public:
  Vec2 size{100, 100};
  Vec2 pivot{0.5F, 0.5F};

  Vec2 anchored_position() const;
  void set_anchored_position(Vec2 p);
  // Screen point to a point in the rectangle's local space, relative to the pivot.
  // Fails (nullopt) when the point cannot be mapped (a degenerate transform).
  std::optional<Vec2> screen_to_local(Vec2 screen_point, const Camera* camera) const;
  bool contains_local(Vec2 local) const;

 protected:
  std::uint8_t roles() const override { return detail::kLayoutRole; }
};

// Keeps a screen element at its edge of the screen whatever the screen's shape. Its rectangle is designed
// for the camera's design area (16:9); a screen that shows more world moves it by as far as its edge lies
// beyond that area. `anchor` per axis: 0 the left / bottom edge, 0.5 stays, 1 the right / top edge.
// `fill` instead grows the rectangle by the whole extra view, so a background covers any screen.
// On the design shape it changes nothing. Parents are assumed unrotated (a scene's Canvas).
class ScreenAnchor : public Behaviour<ScreenAnchor> {
 public:
  Vec2 anchor{0.5F, 0.5F};
  bool fill = false;

 protected:
  void start() override { follow(); }
  void update() override { follow(); }

 private:
  void follow();
  Vec2 applied_{};  // extra view (world units, per side) the placement has been moved for
};

enum class ImageType { Simple, Sliced, Tiled, Filled };

class Image : public Behaviour<Image> {
 public:
  PictureRef picture;
  Color color;
  std::shared_ptr<Material> material;  // optional shared tint
  ImageType type = ImageType::Simple;
  bool raycast_target = true;  // takes part in press routing

  Color tint() const { return material ? color * material->color : color; }

 protected:
  std::uint8_t roles() const override { return detail::kImageRole; }
};

class Text : public Behaviour<Text> {
 public:
  std::string text;
  Color color;
  float font_size = 36;  // canvas units
  bool raycast_target = false;

 protected:
  std::uint8_t roles() const override { return detail::kTextRole; }
};

// An image's hit-test hook: asked, for a press inside the image's rectangle, whether it really hits.
// A component: derive as Behaviour<YourHook, HitTestHook>.
class HitTestHook : public Component {
 public:
  virtual bool hit_test(Vec2 screen_point, const Camera* camera) = 0;

 protected:
  std::uint8_t roles() const override { return detail::kHitTestRole; }
};

}  // namespace host
