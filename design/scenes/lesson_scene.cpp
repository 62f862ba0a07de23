// The key-lesson screen: pick easy or normal, pick one of eight songs, then play it on the keyboard
// with the next key lit red (normal mode), or touch anywhere on the keyboard to play on (easy mode).
//
// Layout (canvas units): mode buttons and mode name top left, the parents' controls and the navigation
// block (two rows) top right; the chosen song's title left of the navigation's second row; the song panel
// with eight song buttons in two rows; the keyboard in the lower half, covered in easy mode by the touch
// area. The congratulation card shows where the song panel was.

#include <array>

#include "design/scenes/my_songs.h"
#include "design/scenes/parts.h"
#include "design/scenes/scenes.h"
#include "lessons/key_down_l2.h"
#include "lessons/l_ee.h"
#include "lessons/lesson_songs.h"
#include "lessons/mode_but.h"
#include "songs/label_language.h"
#include "shell/scene_table.h"

namespace design::scenes {

namespace {

// Picture fields by key shape, in KeyShape order (G2, A2, B2, C3, D3, E3, G2S, F4).
template <class T>
using ShapeFields = std::array<host::PictureRef T::*, kKeyShapeCount>;

template <class T>
void fill_shapes(T& target, const ShapeFields<T>& fields, std::string_view suffix) {
  for (int s = 0; s < kKeyShapeCount; ++s) {
    target.*(fields[static_cast<std::size_t>(s)]) =
        Screen::picture(std::string(shape_name(static_cast<KeyShape>(s))) + std::string(suffix));
  }
}

constexpr ShapeFields<LEe> kLEeDown{&LEe::G2Down, &LEe::A2Down, &LEe::B2Down,  &LEe::C3Down,
                                    &LEe::D3Down, &LEe::E3Down, &LEe::G2SDown, &LEe::F4Down};
constexpr ShapeFields<LEe> kLEeUp{&LEe::G2Up, &LEe::A2Up, &LEe::B2Up,  &LEe::C3Up,
                                  &LEe::D3Up, &LEe::E3Up, &LEe::G2SUp, &LEe::F4Up};
constexpr ShapeFields<LEe> kLEeRed{&LEe::G2red, &LEe::A2red, &LEe::B2red,  &LEe::C3red,
                                   &LEe::D3red, &LEe::E3red, &LEe::G2Sred, &LEe::F4red};
constexpr ShapeFields<KeyDownL2> kKeyRed{&KeyDownL2::G2red,  &KeyDownL2::A2red, &KeyDownL2::B2red,
                                         &KeyDownL2::C3red,  &KeyDownL2::D3red, &KeyDownL2::E3red,
                                         &KeyDownL2::G2Sred, &KeyDownL2::F4red};
constexpr ShapeFields<ModeBut> kModeUp{&ModeBut::G2Up, &ModeBut::A2Up, &ModeBut::B2Up,  &ModeBut::C3Up,
                                       &ModeBut::D3Up, &ModeBut::E3Up, &ModeBut::G2SUp, &ModeBut::F4Up};

struct SongButton {
  std::string_view handler;
  void (ModeBut::*press)();
  host::Ref<host::Text> ModeBut::*label;
  std::string_view picture;  // the song's picture, as on the song screen
};
// In song-number order, which is the order of the lesson song table.
constexpr std::array<SongButton, 8> kSongButtons{{
    {"kirakira", &ModeBut::kirakira, &ModeBut::MLT01, "SongPic01"},
    {"happy", &ModeBut::happy, &ModeBut::MLT02, "SongPic02"},
    {"jin", &ModeBut::jin, &ModeBut::MLT03, "SongPic04"},
    {"donnguri", &ModeBut::donnguri, &ModeBut::MLT04, "SongPic07"},
    {"Chou", &ModeBut::Chou, &ModeBut::MLT05, "SongPic08"},
    {"kaeru", &ModeBut::kaeru, &ModeBut::MLT06, "SongPic03"},
    {"rondon", &ModeBut::rondon, &ModeBut::MLT07, "SongPic05"},
    {"koburo", &ModeBut::koburo, &ModeBut::MLT08, "SongPic06"},
}};
// Each song button: the song's picture at its left end, the title beside it.
constexpr float kSongPicture = 100;
constexpr float kSongButtonWidth = 400;
constexpr float kPictureLeft = -kSongButtonWidth / 2 + 12;
constexpr float kTitleLeft = kPictureLeft + kSongPicture + 4;
constexpr float kTitleRight = kSongButtonWidth / 2 - 14;

}  // namespace

void build_lesson(Screen& screen) {
  screen.image({.name = "Background",
                .rect = {.size = {2 * kCanvasHalfWidth, 2 * kCanvasHalfHeight}},
                .picture = "Back",
                .raycast = false});

  add_note_player(screen, "piano");
  auto& mode = screen.world().create(screen.unique_name("ModeBut")).add<ModeBut>();
  mode.red_key = Screen::picture("red_key");
  fill_shapes(mode, kModeUp, "Up");

  screen.button({.name = "easyLbutdoun",
                 .rect = {.position = {left_slot_x(0), kNavRowY}, .size = {kMinButton, kMinButton}},
                 .picture = "BtnEasy"},
                &mode, &ModeBut::easyLbutdoun);
  screen.button({.name = "nomalLbutdoun",
                 .rect = {.position = {left_slot_x(1), kNavRowY}, .size = {kMinButton, kMinButton}},
                 .picture = "BtnNormal"},
                &mode, &ModeBut::nomalLbutdoun);
  const float mode_left = left_slot_x(4) - kMinButton / 2;
  const float mode_width = navigation_left(scene_table::kKeyLesson, home_at_top_right()) - kButtonGap - mode_left;
  mode.MLTmode =
      &screen.text({.name = "MLTmode",
                    .rect = {.position = {mode_left + mode_width / 2, kNavRowY}, .size = {mode_width, 70}},
                    .text = "EASY",
                    .color = kInk,
                    .font_size = 44});
  mode.MLText = &screen.text({.name = "MLText",
                              .rect = {.position = {-280, kNavRow2Y}, .size = {1160, 80}},
                              .color = kInk,
                              .font_size = 52});

  // The song panel: shown at the start, so a song can be chosen at once (easy mode is the default).
  host::Object songs = screen.image({.name = "eazyP",
                                     .rect = {.position = {0, 88}, .size = {1740, 264}},
                                     .picture = "Panel",
                                     .type = host::ImageType::Sliced,
                                     .raycast = false});
  mode.eazyP = songs;
  const std::vector<float> xs = row_centred(4, 420);
  for (std::size_t i = 0; i < kSongButtons.size(); ++i) {
    const SongButton& b = kSongButtons[i];
    host::Object o = screen.image(
        {.name = std::string(b.handler),
         .rect = {.position = {xs[i % 4], i < 4 ? 66.0F : -66.0F}, .size = {kSongButtonWidth, kMinButton}},
         .picture = "Pill",
         .type = host::ImageType::Sliced},
        songs);
    screen.wire(o, &mode, b.press);
    // The picture, for a child who cannot read the title yet; a press on it is the button's.
    screen.image(
        {.name = std::string(b.handler) + "Picture",
         .rect = {.position = {kPictureLeft + kSongPicture / 2, 0}, .size = {kSongPicture, kSongPicture}},
         .picture = std::string(b.picture),
         .raycast = false},
        o);
    const LessonSong* song = find_lesson_song(static_cast<std::int32_t>(i) + 1);
    host::Text& label = screen.text(
        {.name = std::string(b.handler) + "Label",
         .rect = {.position = {(kTitleLeft + kTitleRight) / 2, 0}, .size = {kTitleRight - kTitleLeft, 76}},
         .text = song != nullptr ? std::string(song->english_title) : std::string(),
         .color = kInk,
         .font_size = 30},
        o);
    mode.*(b.label) = &label;
  }

  // The parents' songs open from the top row's third place, over the song panel (so after it).
  add_my_songs(screen, MySongsUse::Lesson, {.position = {0, 88}, .size = {1740, 264}},
               {.position = {(left_slot_x(2) + left_slot_x(3)) / 2, kNavRowY},
                .size = {kMinButton * 2 + kButtonGap, kMinButton}});

  // The keyboard: only the red key counts in normal mode.
  const KeyRowDef keys;
  KeyRow row = key_row(screen, keys);
  const auto all = all_keys();
  std::vector<KeyDownL2*> lesson_keys;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const KeyInfo& k = all[i];
    auto& key = row.keys[i].add<KeyDownL2>();
    key.SeName = k.sound;
    key.spriteMae = Screen::picture(std::string(shape_name(k.shape)) + "Up");
    key.spriteAto = Screen::picture(std::string(shape_name(k.shape)) + "Down");
    key.red_key = Screen::picture("red_key");
    fill_shapes(key, kKeyRed, "red");
    screen.wire(row.keys[i], &key, &KeyDownL2::KeyTauch, &KeyDownL2::KeyUp);
    lesson_keys.push_back(&key);
  }

  add_held_marks(screen, row);
  // Easy mode: any touch on the keyboard plays the next note. Shown by a song chosen in easy mode; a
  // little wider than the keyboard, so no key's edge is left out.
  host::Object touch =
      screen.image({.name = "eazyTauchL01",
                    .rect = {.position = {(design::keys::kLeft + design::keys::kRight) / 2,
                                          keys.top - keys.white_height / 2},
                             .size = {design::keys::kRight - design::keys::kLeft + 10, keys.white_height}},
                    .picture = "TouchArea",
                    .type = host::ImageType::Sliced,
                    .active = false});
  auto& easy = touch.add<LEe>();
  fill_shapes(easy, kLEeDown, "Down");
  fill_shapes(easy, kLEeUp, "Up");
  fill_shapes(easy, kLEeRed, "red");
  easy.red_key = Screen::picture("red_key");
  screen.wire(touch, &easy, &LEe::eazyTauchL01, &LEe::eazyTauchL01UP);
  mode.eazytach = touch;

  // The do-re-mi letters on the keys, in the display language.
  host::Object letters =
      screen.image({.name = "DoreButEazy",
                    .rect = {.position = {0, keys.top - keys.white_height + 60}, .size = {1600, 96}},
                    .picture = "MojiE",
                    .raycast = false});
  auto& doremi = letters.add<DoreButEazy>();
  doremi.MojiJ = Screen::picture("MojiJ");
  doremi.MojiE = Screen::picture("MojiE");

  const host::Object panel = add_congratulation(screen, {.position = {0, 106}, .size = kCongratulationSize});
  mode.omedeP = panel;
  easy.omedeP = panel;
  for (KeyDownL2* key : lesson_keys) {
    key->omedeP = panel;
  }

  add_navigation(screen, scene_table::kKeyLesson, home_at_top_right());
}

std::vector<std::string> lesson_clips() { return note_player_and_congratulation_clips("piano"); }

}  // namespace design::scenes
