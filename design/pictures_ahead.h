#pragma once

// The pictures are drawn by code the first time a screen asks for them, and a screen full of them takes
// hundreds of milliseconds. A front end with a single thread draws them ahead a few at a time instead,
// between its other work, and opens the title and the keyboard screens only once their pictures are in, so
// that no single task draws a whole screen. The order puts the screens a child reaches first first: the
// title's pictures (with the key pictures install registers), the keyboard screens', then all the others.
// Each picture is drawn into the same shared caches a screen's build reads, so it is drawn once either way.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "design/art/catalogue.h"

namespace design {

// The pictures that building `scene` asks for: for the title and the four keyboard screens, empty for the
// others (they draw their own when they open, as before).
const std::vector<std::string>& scene_pictures(std::string_view scene);

class PicturesAhead {
 public:
  PicturesAhead();

  // Draws pictures in order until `budget_ms` has passed and returns how many are left. A catalogue picture
  // may take several calls, drawn in bands of rows; at least one band or one picture is drawn each time, so
  // a picture of another family (drawn whole) or a band slower than guessed can overrun the budget.
  std::size_t draw(double budget_ms);

  std::size_t left() const { return names_.size() - next_; }
  std::size_t total() const { return names_.size(); }
  // How many of the pictures `scene` asks for are not drawn ahead yet (0 for a scene without a list).
  std::size_t left_for(std::string_view scene) const;

  // Figures of the drawing so far: the time spent, the slowest single piece (a picture, or a band of one),
  // and every piece that alone took longer than the budget of its slice.
  struct Overrun {
    std::string name;
    double ms = 0;
  };
  double ms() const { return ms_; }
  double longest_ms() const { return longest_ms_; }
  const std::string& longest() const { return longest_; }
  const std::vector<Overrun>& overruns() const { return overruns_; }
  // How many of the catalogue's textures (design/art/catalogue.h) these slices drew; the rest of the
  // calling thread's were drawn by the screens themselves.
  std::size_t textures_drawn() const { return textures_; }

 private:
  std::vector<std::string> names_;
  std::map<std::string, std::size_t, std::less<>> order_;  // each name's place in names_
  std::size_t next_ = 0;
  double ms_ = 0;
  double longest_ms_ = 0;
  std::string longest_;
  std::vector<Overrun> overruns_;
  std::size_t textures_ = 0;
  std::unique_ptr<PictureInBands> bands_;  // the picture being drawn, when it takes more than one slice
  double rows_per_ms_ = 0;                 // how fast it draws
  int last_band_ = 0;                      // its last band's rows
};

}  // namespace design
