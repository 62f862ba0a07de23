#include "design/pictures_ahead.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "design/art/catalogue.h"
#include "design/art/gate_art.h"
#include "design/art/keepsake_pictures.h"
#include "design/art/parent_art.h"
#include "design/art/take_buttons.h"

namespace design {

namespace {

constexpr int kFirstBand = 8;  // pixel rows: one row of the canvas's tiles

// Every screen has the parents' button, the child lock's padlock and rings, and the gate and rest pictures.
void add_every_screens(std::vector<std::string>& names) {
  names.insert(names.end(), parent_picture_names().begin(), parent_picture_names().end());
  names.insert(names.end(), gate_picture_names().begin(), gate_picture_names().end());
  names.insert(names.end(), {"Back", "Panel", "Pill", "PillOn"});
}

const std::vector<std::string>& title_pictures() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = named_key_pictures();  // install registers them before the title is built
    add_every_screens(n);
    n.insert(n.end(), {"Wash",      "Car",           "Logo",      "Credit1",         "Credit2",
                       "Credit3",   "Credit4",       "Credit5",   "BtnColor",        "BtnLang",
                       "LangJ",     "LangE",         "DoremiMae", "DoremiAto",       "BtnPiano",
                       "BtnEPiano", "BtnOrgan",      "BtnGrand",  "BtnSongs",        "BtnDrums",
                       "BtnLesson", "BtnStarLesson", "BtnBook",   "StickerShelfMae", "StickerShelfAto"});
    return n;
  }();
  return names;
}

const std::vector<std::string>& keyboard_pictures() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = named_key_pictures();
    add_every_screens(n);
    n.insert(n.end(),
             {"BtnTitle",     "KeyHeld",      "MojiJ",        "MojiE",        "DoremiMae",     "DoremiAto",
              "LangJ",        "LangE",        "BulletA01",    "BulletR01",    "BulletR02",     "BulletR03",
              "BulletR04",    "BulletR05",    "BulletR06",    "BulletR07",    "BulletR01S",    "BulletR02S",
              "BulletR04S",   "BulletR05S",   "BulletR06S",   "Beam",         "LightOrange",   "LightPink",
              "Bubble",       "StarA",        "StarB",        "StarC",        "HpbA",          "Omede1",
              "Omede2",       "Omede3",       "Omede4",       "OmedeSpark",   "OmedeConfetti", "OmedeGlow",
              "ButtonA00Mae", "ButtonA00Ato", "ButtonA01Mae", "ButtonA01Ato", "ButtonA02Mae",  "ButtonA02Ato",
              "ButtonA03Mae", "ButtonA03Ato", "ButtonA04Mae", "ButtonA04Ato", "ButtonB01Mae",  "ButtonB01Ato",
              "ButtonB02Mae", "ButtonB02Ato", "red_key",      "BtnAutoMae"});
    n.insert(n.end(), take_button_picture_names().begin(), take_button_picture_names().end());
    return n;
  }();
  return names;
}

// Draws the picture of a name from whichever of the shared caches holds it.
void draw_picture(const std::string& name) {
  if (picture(name)) {  // the catalogue, the parents' and the gate's
    return;
  }
  if (take_button_picture(name)) {
    return;
  }
  (void)keepsake_picture(name);
}

}  // namespace

const std::vector<std::string>& scene_pictures(std::string_view scene) {
  static const std::vector<std::string> none;
  if (scene == "TitleScene") {
    return title_pictures();
  }
  for (const std::string_view keyboard : {"SceneA1", "SceneA2", "SceneA3", "SceneA4"}) {
    if (scene == keyboard) {
      return keyboard_pictures();
    }
  }
  return none;
}

PicturesAhead::PicturesAhead() {
  const auto add = [&](const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      if (order_.emplace(name, names_.size()).second) {
        names_.push_back(name);
      }
    }
  };
  add(title_pictures());
  add(keyboard_pictures());
  add(picture_names());
  add(parent_picture_names());
  add(gate_picture_names());
  add(take_button_picture_names());
}

std::size_t PicturesAhead::draw(double budget_ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point from = Clock::now();
  const std::size_t textures_before = drawn_on_this_thread().textures;
  double spent = 0;
  while (next_ < names_.size()) {
    const Clock::time_point start = Clock::now();
    const std::size_t at = next_;
    // A catalogue picture is drawn in bands of rows sized to the time left; the others whole.
    if (!bands_) {
      bands_ = std::make_unique<PictureInBands>(names_[next_]);
      rows_per_ms_ = 0;
    }
    if (!bands_->done()) {
      const int before = bands_->rows_drawn();
      // The first band of a picture is one tile row: it tells how fast this picture draws. Rows differ (an
      // empty sky is quick, a face is not), so a band grows at most to twice the last one and to a
      // sixteenth of the picture.
      int rows = kFirstBand;
      if (rows_per_ms_ > 0) {
        const int cap = std::min(2 * last_band_, std::max(kFirstBand, bands_->rows() / 16));
        rows = std::clamp(static_cast<int>((budget_ms - spent) * rows_per_ms_), 1, cap);
      }
      bands_->draw_rows(rows);
      last_band_ = bands_->rows_drawn() - before;
      const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (took > 0) {
        rows_per_ms_ = static_cast<double>(last_band_) / took;
      }
    }
    if (bands_->done()) {
      draw_picture(names_[next_]);
      bands_.reset();
      ++next_;
    }
    const double one = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (one > longest_ms_) {
      longest_ms_ = one;
      longest_ = names_[at];
    }
    if (one > budget_ms && budget_ms > 0) {
      overruns_.push_back({names_[at], one});
    }
    spent = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    if (spent >= budget_ms) {
      break;
    }
  }
  ms_ += spent;
  textures_ += drawn_on_this_thread().textures - textures_before;
  return left();
}

std::size_t PicturesAhead::left_for(std::string_view scene) const {
  const std::vector<std::string>& wanted = scene_pictures(scene);
  // Drawn ahead means among the first next_ names.
  return static_cast<std::size_t>(std::count_if(wanted.begin(), wanted.end(), [this](const std::string& n) {
    const auto it = order_.find(n);
    return it == order_.end() || it->second >= next_;
  }));
}

}  // namespace design
