/*
 * Turns presses on the mode and song buttons into lesson state on the live SceneMove object. A
 * mode press stores Lmode and opens the song panel; a song press needs that mode, then repaints
 * the keys, stores L_no, lights the song's first key red and closes the panel. The steps run in a
 * fixed sequence and stop at the first missing reference, so whatever was done before that point
 * stays done.
 */
#include "lessons/mode_but.h"

#include <array>
#include <string>

#include "host/world.h"
#include "keyboard/key_table.h"
#include "lessons/lesson_songs.h"
#include "shell/scene_move.h"

namespace {

constexpr int kEasy = 1;
constexpr int kNormal = 2;
constexpr int kEnglish = 2;
constexpr int kJapanese = 4;

// Sets a text; false when the designer left the reference empty.
bool set_text(const host::Ref<host::Text>& text, std::string_view value) {
  if (!text) {
    return false;
  }
  text->text = std::string(value);
  return true;
}

}  // namespace

// Any language other than the two known codes leaves the texts as the screen design set them.
void ModeBut::start() {
  const SceneMove* state = SceneMove::live(world());
  if (state == nullptr) {
    return;
  }
  const int lang = state->New_Lang;
  if (lang != kEnglish && lang != kJapanese) {
    return;
  }
  if (!set_text(MLTmode, lang == kEnglish ? "EASY" : "簡単モード")) {
    return;
  }
  const std::array<const host::Ref<host::Text>*, 8> labels = {&MLT01, &MLT02, &MLT03, &MLT04,
                                                              &MLT05, &MLT06, &MLT07, &MLT08};
  for (const LessonSong& song : lesson_songs()) {
    // The song number picks the label, so song 1 writes MLT01 and song 8 writes MLT08. The table's
    // numbers must stay within 1..8 to fit this array.
    const auto& label = *labels[static_cast<std::size_t>(song.number - 1)];
    if (!set_text(label, lang == kEnglish ? song.english_title : song.japanese_label)) {
      return;
    }
  }
}

void ModeBut::easyLbutdoun() { choose_mode(kEasy, "EASY", "簡単モード"); }
void ModeBut::nomalLbutdoun() { choose_mode(kNormal, "NORMAL", "ノーマルモード"); }

void ModeBut::choose_mode(int mode, const char* english, const char* japanese) {
  SceneMove* state = SceneMove::live(world());
  if (state == nullptr) {
    return;
  }
  // Stored before the panel checks, so the chosen mode counts even when a panel reference is
  // empty.
  state->Lmode = mode;
  if (!omedeP) {
    return;
  }
  omedeP.set_active(false);
  if (!eazyP) {
    return;
  }
  eazyP.set_active(true);
  if (state->New_Lang == kEnglish || state->New_Lang == kJapanese) {
    if (!set_text(MLTmode, state->New_Lang == kEnglish ? english : japanese)) {
      return;
    }
  }
  state->EL_count = 1;
}

void ModeBut::kirakira() { choose_song(1); }
void ModeBut::happy() { choose_song(2); }
void ModeBut::jin() { choose_song(3); }
void ModeBut::donnguri() { choose_song(4); }
void ModeBut::Chou() { choose_song(5); }
void ModeBut::kaeru() { choose_song(6); }
void ModeBut::rondon() { choose_song(7); }
void ModeBut::koburo() { choose_song(8); }

void ModeBut::choose_song(int number) {
  const LessonSong* song = find_lesson_song(world(), number);
  SceneMove* state = SceneMove::live(world());
  if (song == nullptr || state == nullptr) {
    return;
  }
  const int mode = state->Lmode;
  // Without a chosen mode the press only closes the song panel; the lesson state and the keys stay
  // as they are.
  if (mode != kEasy && mode != kNormal) {
    eazyP.set_active(false);
    return;
  }
  if (mode == kEasy && song->hides_panel_in_easy) {
    if (!omedeP) {
      return;
    }
    omedeP.set_active(false);
  }
  if (state->New_Lang == kEnglish || state->New_Lang == kJapanese) {
    if (!set_text(MLText, state->New_Lang == kEnglish ? song->english_title : song->japanese_title)) {
      return;
    }
  }
  state->EL_count = 1;
  // Must come before the first key is lit: it repaints all the keys as released, which would wipe
  // the red picture, and it reuses keyobject_L for its own lookups.
  if (!reset_keys()) {
    return;
  }
  // Song 3 becomes lesson 3 in easy mode and 203 in normal mode.
  state->L_no = mode == kEasy ? song->number : 200 + song->number;
  const KeyInfo* first = song->key_at(1);
  // A song with no step 1 empties keyobject_L, so it does not keep the last key that reset_keys()
  // looked up.
  keyobject_L = first != nullptr ? world().find_by_tag(first->tag) : host::Object{};
  auto* image = keyobject_L.get<host::Image>();
  if (image == nullptr) {
    return;
  }
  image->picture = red_key;
  if (!eazytach) {
    return;
  }
  eazytach.set_active(mode == kEasy);
  eazyP.set_active(false);
}

void ModeBut::key_syokika() { reset_keys(); }

bool ModeBut::reset_keys() {
  // The order must match KeyShape, because shape_picture() picks by it.
  const ShapePictures released = {&G2Up, &A2Up, &B2Up, &C3Up, &D3Up, &E3Up, &G2SUp, &F4Up};
  for (const KeyInfo& key : all_keys()) {
    keyobject_L = world().find_by_tag(key.tag);
    auto* image = keyobject_L.get<host::Image>();
    // Keys handled before the failing one keep their released picture, and choose_song() then
    // stops before it changes L_no.
    if (image == nullptr) {
      return false;
    }
    image->picture = shape_picture(key.shape, released);
  }
  return true;
}
