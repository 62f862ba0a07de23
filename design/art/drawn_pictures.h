#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/art/canvas.h"
#include "host/picture.h"

namespace design {

// A picture drawn by code: its name and how to draw it.
struct DrawnPicture {
  std::string name;
  std::function<Canvas()> make;
};

// Pictures drawn on first use and kept for the run, so every screen that shows one shares its pixels. `draw`
// answers the canvas of a name it knows, or nullopt.
class DrawnPictureCache {
 public:
  using Draw = std::function<std::optional<Canvas>(std::string_view)>;
  explicit DrawnPictureCache(Draw draw) : draw_(std::move(draw)) {}
  // Drawn from a fixed list.
  explicit DrawnPictureCache(const std::vector<DrawnPicture>& list);

  // The picture of that name, or empty for a name `draw` does not know.
  host::PictureRef get(std::string_view name);

 private:
  Draw draw_;
  std::mutex mutex_;  // the page draws on the main thread only; the desktop's render thread asks too
  std::map<std::string, host::PictureRef, std::less<>> drawn_;
};

// The names of a list, in its order.
std::vector<std::string> names_of(const std::vector<DrawnPicture>& list);

}  // namespace design
