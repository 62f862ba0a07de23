#pragma once

// Every picture the screens use, drawn in code (design/art/canvas.h) the first time it is asked for and
// then shared for the rest of the process: pictures and their textures are immutable, so keeping them
// across runs is safe. All textures are readable, so the alpha hit-test reads the real shapes; outside a
// shape the pixels are fully transparent.
//
// Names and texture sizes in pixels. Keys, effects and stars are drawn at one pixel per canvas unit; the
// larger pictures are stored a little smaller and scale up smoothly (they are soft, outlined shapes).
//
// Keys. White keys 100 x 400 with notches 20 wide and 220 deep at the top where black keys overlap them;
// black keys 64 x 256. Laid out as white keys from seam to seam (440 canvas units tall) and black keys
// of 70 x 281 centred on the seams, every notch lies under a black key.
//   "<S>A01" released, "<S>C01" pressed for the white shapes S = G2 A2 B2 C3 D3 E3 F4
//   (G2 and C3 notched right, B2 and E3 left, A2 and D3 both, F4 none); "G2SA01" / "G2SB01" the black key.
//   These sixteen are the named picture resources (register_named_pictures).
//   "<S>Up", "<S>Down" (S also G2S): the same textures under the lesson field names.
//   "<S>red": the key in red with a white star on it, so the next key shows by shape as well as colour.
//   "red_key": a red white key without notches (fits any white key) with the same star.
// Effects. "BulletA01" 48 x 96 pale-gold four-point shooting star (also the Space-key shot); "BulletR01" …
// "BulletR07" 48 x 96 shooting stars in
//   the note colours C red, D orange, E yellow, F green, G sky, A blue, B violet; "BulletR01S",
//   "BulletR02S", "BulletR04S", "BulletR05S", "BulletR06S" round orbs blending a note's colour with the
//   next; "Beam" 48 x 128, nine-slice 20 at top and bottom so it can grow tall; "LightOrange",
//   "LightPink" 128 x 128 sunbursts; "Bubble" 96 x 96 translucent soap bubble.
// Stars. "StarA", "StarB", "HpbA" 128 x 128, "StarC" 160 x 160: white with a dark outline and a face, so
//   the image colour tints them (yellow when hit). "Star" is "StarA" under a plain name.
// Congratulation. "Omede1" big star, "Omede2" trophy, "Omede3" medal, "Omede4" laughing sun: 400 x 300
//   cards; "OmedeSpark" 64 x 64 star and "OmedeConfetti" 26 x 48 strip, white for the burst to tint.
// Buttons, 144 x 144 discs; "…Mae" idle (white face, coloured rim), "…Ato" on (coloured face, pressed):
//   "ButtonA00Mae/Ato" no effect, "ButtonA01…" shot, "ButtonA02…" beam, "ButtonA03…" lights,
//   "ButtonA04…" rainbow shots, "ButtonB01…" twinkle-star lesson, "ButtonB02…" birthday lesson,
//   "BtnSoundMae/Ato" speaker, "BtnAutoMae/Ato" auto-play,
//   "DoremiMae" do-re-mi panel hidden (dim bubbles) / "DoremiAto" shown (bright bubbles),
//   "LangJ" Japanese (katakana "a"), "LangE" English (Latin "A"): the language toggle pictures.
//   Single pictures: "BtnTitle" house, "BtnPiano", "BtnEPiano", "BtnOrgan", "BtnGrand", "BtnSongs",
//   "BtnDrums", "BtnLesson", "BtnStarLesson", "BtnBook", "BtnNext", "BtnPrev", "BtnMenu", "BtnColor",
//   "BtnEasy", "BtnNormal".
//   "Pill" / "PillOn" 240 x 96, nine-slice 48 left and right: frames for text buttons (language buttons,
//   lesson song buttons); the front end draws the label from a Text component.
//   "Panel" 160 x 160, nine-slice 48: a rounded white panel for menus and the do-re-mi panel.
//   "BtnLang": the "Pill" pixels under the name of the seven language buttons.
//   "TouchArea" 64 x 64, nine-slice 24: a faint see-through pad for the easy-mode touch area.
//   "Logo" 400 x 180: a rainbow over a little keyboard, for the title screen.
// Do-re-mi letters. "MojiJ" (katakana do re mi fa so ra si) and "MojiE" (C D E F G A B): 1200 x 72 strips
//   of fourteen coloured bubbles with the letters drawn in as strokes, one above each white key when the
//   strip is laid 1600 x 96 canvas units wide over world x -8 … 8 (each bubble on its key's column).
// Drums, 160 x 160 round pads: "Drum_Bass", "Drum_Snare", "Drum_Hitam", "Drum_FloorTam", "Drum_LowTam",
//   "Drum_Hiat", "Drum_Cymbal1", "Drum_cymbal2", "Drum_RideCymbal".
// Scenery. "Back" 240 x 135 pale sky, opaque, to stretch over the screen (light, so a material tint
//   shows); "Car" 256 x 128 facing right; "Slide1" … "Slide4" 307 x 173 picture-book pages (meadow,
//   night, sea, garden); "Credit1" … "Credit5" 307 x 173 credit cards (star, keys, notes, drum, heart)
//   with a blank band at the bottom for a Text on top.
// Song buttons, 112 x 112 discs, "Song<R><NN>Mae" idle and "Song<R><NN>Ato" playing (pressed in, warm
//   face, golden glow ring with sparkles), for the rows R = E melody (pink rim, one-note badge), F
//   accompaniment (green rim, two-note badge), G whole song (blue rim, no badge) and the songs NN = 01 star,
//   02 birthday cake, 03 frog, 04 two bells, 05 towered bridge over water, 06 nesting doll, 07 acorn,
//   08 butterfly: a song's picture is the same on its three buttons.

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/picture.h"
#include "host/picture_library.h"

namespace design {

// The picture of that name, or empty for a name outside the catalogue.
host::PictureRef picture(std::string_view name);

// Adds the sixteen key pictures "G2C01" … "F4A01" to a run's named pictures.
void register_named_pictures(host::PictureLibrary& library);

// Every name of the catalogue, grouped as above.
const std::vector<std::string>& picture_names();

// The names of the sixteen key picture resources.
const std::vector<std::string>& named_key_pictures();

// How many of the catalogue's textures the calling thread has drawn so far, and in how long: the figures of
// what a screen's first entry spends on drawing.
struct DrawingFigures {
  std::size_t textures = 0;
  double ms = 0;
};
DrawingFigures drawn_on_this_thread();

class Canvas;

// Draws the texture of a catalogue picture a band of pixel rows at a time (Canvas::RowBand), its drawing code
// run once for each band, for a front end that may spend only a few milliseconds at once: the pixels are
// the same as drawn whole, and once the last band is in, picture() finds it as if it had drawn it itself.
class PictureInBands {
 public:
  // Done at once for a name outside the catalogue or a texture drawn already.
  explicit PictureInBands(std::string_view name);
  ~PictureInBands();
  PictureInBands(const PictureInBands&) = delete;
  PictureInBands& operator=(const PictureInBands&) = delete;

  // Draws the next `rows` pixel rows (at least one); true once the whole texture is in.
  bool draw_rows(int rows);
  bool done() const { return done_; }
  // The texture's pixel rows, known after the first band (0 before).
  int rows() const { return rows_; }
  int rows_drawn() const { return next_row_; }

 private:
  std::string texture_;
  std::unique_ptr<Canvas> canvas_;  // the bands so far
  int rows_ = 0;
  int next_row_ = 0;
  double ms_ = 0;
  bool done_ = false;
};

// Every name the calling thread has asked picture() for, drawn or found: what a screen's build needs, for
// the tests of the pictures drawn ahead of a screen (design/scene_pictures.h).
const std::set<std::string, std::less<>>& asked_on_this_thread();

}  // namespace design
