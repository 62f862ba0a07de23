/*
 * Looks pictures up by name and draws their textures on demand, keeping both in one store that all
 * threads share under a mutex. A texture gets there by one of two ways: picture() draws it whole,
 * or PictureInBands gathers it over several calls and stores it at the end. Either way later
 * requests reuse it. The table of names is built once and only read afterwards, while the drawing
 * figures and the names asked for are kept per thread and need no lock.
 */
#include "design/art/catalogue.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>

#include "design/art/canvas.h"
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

// The textures and pictures drawn so far, shared by every thread.
struct Store {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const host::Texture>, std::less<>> textures;
  std::map<std::string, host::PictureRef, std::less<>> pictures;
};

Store& store() {
  static Store s;
  return s;
}

double ms_since(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

host::PictureRef picture(std::string_view name) {
  // Noted before the lookup, so names outside the catalogue are recorded too. Searching first
  // avoids building a string for a name already there.
  if (asked_here.find(name) == asked_here.end()) {
    asked_here.emplace(name);
  }
  const art::PictureTable& cat = catalogue();
  const art::PictureEntry* e = cat.find(name);
  if (e == nullptr) {
    host::PictureRef p = parent_picture(name);
    return p ? p : gate_picture(name);
  }
  Store& s = store();
  // Held while drawing as well: a second thread wanting any catalogue picture waits, then finds
  // the texture ready.
  const std::lock_guard<std::mutex> lock(s.mutex);
  if (const auto it = s.pictures.find(name); it != s.pictures.end()) {
    return it->second;
  }
  // Keyed by texture name, since several pictures may share one texture. The slot is created
  // empty, so if drawing throws it stays null and the next request tries again.
  auto& tex = s.textures[e->texture];
  if (!tex) {
    const auto from = std::chrono::steady_clock::now();
    // The texture's name must itself be an entry of the table, as its make() does the drawing.
    tex = cat.find(e->texture)->make().texture(e->texture);
    ++drawn_here.textures;
    drawn_here.ms += ms_since(from);
  }
  host::PictureRef p = host::make_picture(e->name, tex, e->border);
  s.pictures.emplace(e->name, p);
  return p;
}

PictureInBands::PictureInBands(std::string_view name) {
  const art::PictureEntry* e = catalogue().find(name);
  if (e == nullptr) {
    done_ = true;
    return;
  }
  texture_ = e->texture;
  Store& s = store();
  const std::lock_guard<std::mutex> lock(s.mutex);
  const auto it = s.textures.find(texture_);
  // A slot may exist but still be empty, hence the second test.
  done_ = it != s.textures.end() && it->second;
}

PictureInBands::~PictureInBands() = default;

bool PictureInBands::draw_rows(int rows) {
  if (done_) {
    return true;
  }
  const auto from = std::chrono::steady_clock::now();
  const int to = next_row_ + std::max(1, rows);
  const art::PictureEntry* e = catalogue().find(texture_);
  {
    // Must be alive before make() runs, because a canvas takes its band when it is constructed.
    const Canvas::RowBand band(next_row_, to);
    Canvas c = e->make();
    // The first band's canvas is kept as the target, and later ones only lend their rows. With 300
    // rows in steps of 128, the bands start at 0, 128 and 256, and the last is cut back to 300.
    if (!canvas_) {
      rows_ = c.pixel_height();
      canvas_ = std::make_unique<Canvas>(std::move(c));
    } else {
      canvas_->take_rows(c, next_row_, to);
    }
  }
  next_row_ = std::min(to, rows_);
  ms_ += ms_since(from);
  if (next_row_ < rows_) {
    return false;
  }
  done_ = true;
  Store& s = store();
  // Locked only for the hand-over, so drawing the bands never holds up other threads.
  const std::lock_guard<std::mutex> lock(s.mutex);
  auto& tex = s.textures[texture_];
  if (!tex) {  // else another thread drew it whole meanwhile: the same pixels
    const auto last = std::chrono::steady_clock::now();
    tex = canvas_->texture(texture_);
    ++drawn_here.textures;
    drawn_here.ms += ms_ + ms_since(last);
  }
  canvas_.reset();
  return true;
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
