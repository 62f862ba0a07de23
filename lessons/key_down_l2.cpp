#include "lessons/key_down_l2.h"

#include <cstdint>
#include <limits>
#include <string>

#include "host/ui.h"
#include "host/world.h"
#include "keyboard/key_table.h"
#include "lessons/lesson_songs.h"
#include "lessons/lesson_steps.h"
#include "lessons/omede_p.h"
#include "shell/kept_data.h"
#include "shell/scene_move.h"

namespace {

constexpr int kNormal = 2;
constexpr std::int32_t kSongBase = 200;

const LessonSong* normal_song(const host::World& world, std::int32_t l_no) {
  return l_no > kSongBase ? find_lesson_song(world, l_no - kSongBase) : nullptr;
}

}  // namespace

void KeyDownL2::KeyTauch() {
  SceneMove* state = SceneMove::live(world());
  if (state == nullptr) {
    return;
  }
  if (state->Lmode == kNormal && state->EL_count == 1) {
    expect_first_key(normal_song(world(), state->L_no), L_Key.in(world()));
  }
  auto* player = world().find_component<SoundManager>();
  const std::string tag = object().tag();
  world().log("KeyDownL2: press " + tag + ", expected " + L_Key.in(world()));
  if (find_key(tag) == nullptr || tag != L_Key.in(world())) {
    return;
  }
  auto* image = object().get<host::Image>();
  if (image == nullptr) {
    return;
  }
  image->picture = spriteAto;
  if (player == nullptr) {
    return;
  }
  player->PlayNote(SeName);
  if (state->EL_count < std::numeric_limits<std::int32_t>::max()) {
    ++state->EL_count;
  }
  // The song's last key: a sticker, once (the releases after it congratulate again but finish nothing).
  if (const LessonSong* song = normal_song(world(), state->L_no);
      song != nullptr && state->EL_count - 1 == song->length()) {
    KeptData::of(world()).lesson_finished(LessonKind::KeyNormal, state->L_no - kSongBase);
  }
}

void KeyDownL2::KeyUp() {
  const std::string tag = object().tag();
  world().log("KeyDownL2: release " + tag);
  // A key that shows its pressed picture lifts too when the expected key moved on while it was held
  // (another finger's release, or a new song): it would otherwise stay pressed with no finger on it.
  auto* image = object().get<host::Image>();
  const bool shows_pressed = image != nullptr && spriteAto && image->picture == spriteAto;
  if (find_key(tag) != nullptr && (tag == L_Key.in(world()) || shows_pressed)) {
    if (image == nullptr) {
      return;
    }
    image->picture = spriteMae;
  }
  const SceneMove* state = SceneMove::live(world());
  if (state == nullptr) {
    return;
  }
  const std::int32_t n = state->EL_count;
  const LessonSong* song = normal_song(world(), state->L_no);
  if (song == nullptr) {
    return;
  }
  if (!light_step_key(world(), *song, n, false, L_Key.in(world()), keyobject_L,
                      {&G2red, &A2red, &B2red, &C3red, &D3red, &E3red, &G2Sred, &F4red})) {
    return;
  }
  if (song->is_end_step(n)) {
    L_Key.in(world()) = "nai";
    show_congratulation_panel(world(), omedeP, panelobject_O);
  }
}
