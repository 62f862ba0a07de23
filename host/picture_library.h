#pragma once

#include <map>
#include <string>
#include <string_view>

#include "host/picture.h"

namespace host {

// Named picture resources, loaded by name at run time.
class PictureLibrary {
 public:
  void add(const PictureRef& picture) {
    if (picture) {
      pictures_[picture->name] = picture;
    }
  }
  void add(std::string name, PictureRef picture) { pictures_[std::move(name)] = std::move(picture); }
  // Empty for an unknown name.
  PictureRef load(std::string_view name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? PictureRef{} : it->second;
  }

 private:
  std::map<std::string, PictureRef, std::less<>> pictures_;
};

}  // namespace host
