#include "design/art/catalogue.h"

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>

#include "design/art/gate_art.h"
#include "design/art/kit.h"
#include "design/art/parent_art.h"

namespace design {

namespace {

// The families in the order their names are listed (catalogue.h).
constexpr std::array<void (*)(art::PictureTable&), 9> kFamilies{
    art::add_key_pictures,  art::add_effect_pictures,  art::add_star_pictures,
    art::add_card_pictures, art::add_button_pictures,  art::add_panel_pictures,
    art::add_drum_pictures, art::add_scenery_pictures, art::add_song_pictures};

const art::PictureTable& catalogue() {
  static const art::PictureTable table = [] {
    art::PictureTable t;
    for (const auto add : kFamilies) {
      add(t);
    }
    return t;
  }();
  return table;
}

thread_local DrawingFigures drawn_here;
thread_local std::set<std::string, std::less<>> asked_here;  // bounded by the names there are

}  // namespace

host::PictureRef picture(std::string_view name) {
  if (asked_here.find(name) == asked_here.end()) {
    asked_here.emplace(name);
  }
  const art::PictureTable& cat = catalogue();
  const art::PictureEntry* e = cat.find(name);
  if (e == nullptr) {
    host::PictureRef p = parent_picture(name);
    return p ? p : gate_picture(name);
  }
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const host::Texture>, std::less<>> textures;
  static std::map<std::string, host::PictureRef, std::less<>> pictures;
  const std::lock_guard<std::mutex> lock(mutex);
  if (const auto it = pictures.find(name); it != pictures.end()) {
    return it->second;
  }
  auto& tex = textures[e->texture];
  if (!tex) {
    const auto from = std::chrono::steady_clock::now();
    tex = cat.find(e->texture)->make().texture(e->texture);
    ++drawn_here.textures;
    drawn_here.ms +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
  }
  host::PictureRef p = host::make_picture(e->name, tex, e->border);
  pictures.emplace(e->name, p);
  return p;
}

void register_named_pictures(host::PictureLibrary& library) {
  for (const std::string& name : named_key_pictures()) {
    library.add(picture(name));
  }
}

const std::vector<std::string>& picture_names() { return catalogue().names; }

const std::vector<std::string>& named_key_pictures() { return catalogue().key_names; }

DrawingFigures drawn_on_this_thread() { return drawn_here; }

const std::set<std::string, std::less<>>& asked_on_this_thread() { return asked_here; }

}  // namespace design
