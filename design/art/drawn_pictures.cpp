/*
 * Turns picture names into shared pictures, drawing a name when it is first asked for and
 * answering from `drawn_` after that.
 */
#include "design/art/drawn_pictures.h"

namespace design {

DrawnPictureCache::DrawnPictureCache(const std::vector<DrawnPicture>& list)
    : draw_([&list](std::string_view name) -> std::optional<Canvas> {
        // Captured by reference, so the list must outlive the cache; gate_art.cpp passes a
        // function-local static.
        for (const DrawnPicture& p : list) {
          if (p.name == name) {
            return p.make();
          }
        }
        return std::nullopt;
      }) {}

host::PictureRef DrawnPictureCache::get(std::string_view name) {
  // Held while drawing as well, so two threads asking for one new name cannot both draw it.
  const std::lock_guard<std::mutex> lock(mutex_);
  if (const auto it = drawn_.find(name); it != drawn_.end()) {
    return it->second;
  }
  std::optional<Canvas> canvas = draw_(name);
  // Unknown names are not stored: asking again runs `draw_` again.
  if (!canvas) {
    return {};
  }
  const std::string n(name);
  host::PictureRef p = host::make_picture(n, canvas->texture(n));
  drawn_.emplace(n, p);
  return p;
}

std::vector<std::string> names_of(const std::vector<DrawnPicture>& list) {
  std::vector<std::string> names;
  names.reserve(list.size());
  for (const DrawnPicture& p : list) {
    names.push_back(p.name);
  }
  return names;
}

}  // namespace design
