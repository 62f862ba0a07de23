/*
 * Flattens the hierarchy into drawable items, parents before children. Each visited object yields
 * a picture item, a text item, both or neither, with size and pivot taken from its layout
 * rectangle or else from its picture. The output list is cleared first, so a caller can pass the
 * same one every frame.
 */
#include "host/world.h"

#include "host/hierarchy_walk.h"
#include "host/ui.h"

namespace host {

void World::draw_list(DrawList& out) const {
  out.clear();
  visit_hierarchy([&](std::uint32_t index, int) {
    if (!lookup_candidate(index)) {
      // Skips only this object; the walk still visits its children, which are tested on their own.
      return;
    }
    const Object obj = handle(index);
    const Image* image = with_role<Image>(index, detail::kImageRole);
    const Text* text = with_role<Text>(index, detail::kTextRole);
    if (image == nullptr && text == nullptr) {
      return;
    }
    const LayoutRect* rect = with_role<LayoutRect>(index, detail::kLayoutRole);
    DrawItem item;
    item.object = obj;
    item.transform = node_world_transform(index);
    if (rect != nullptr) {
      item.size = rect->size;
      item.pivot = rect->pivot;
    } else if (image != nullptr && image->picture) {
      item.size = {image->picture->rect.width, image->picture->rect.height};
      item.pivot = image->picture->pivot;
    }
    if (image != nullptr) {
      item.kind = DrawItem::Kind::Picture;
      item.picture = image->picture;
      item.color = image->tint();
      item.image_type = image->type;
      out.push_back(item);
    }
    // Reuses the item, so the text shares the placement and lands above the object's own picture.
    if (text != nullptr) {
      item.kind = DrawItem::Kind::Text;
      item.picture = nullptr;
      item.text = text->text;
      item.color = text->color;
      item.font_size = text->font_size;
      out.push_back(std::move(item));
    }
  });
}

DrawList World::draw_list() const {
  DrawList out;
  draw_list(out);
  return out;
}

}  // namespace host
