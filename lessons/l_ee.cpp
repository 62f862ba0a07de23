#include "lessons/l_ee.h"

#include <cstdint>
#include <limits>
#include <string>

#include "host/ui.h"
#include "host/world.h"
#include "keyboard/key_table.h"
#include "lessons/lesson_songs.h"
#include "lessons/lesson_steps.h"
#include "lessons/omede_p.h"
#include "shell/scene_move.h"

namespace {

constexpr int kEasy = 1;
constexpr int kNormal = 2;

}  // namespace

void LEe::eazyTauchL01() {
  auto* player = world().find_component<SoundManager>();
  if (player == nullptr) {
    return;
  }
  const SceneMove* state = SceneMove::live(world());
  if (state == nullptr) {
    return;
  }
  if (state->EL_count == 1) {
    if (state->Lmode == kEasy) {
      expect_first_key(find_lesson_song(world(), state->L_no), L_Key);
    } else if (state->Lmode == kNormal && state->L_no == 203) {
      L_Key = "Key_E3";
    }
  }
  world().log("LEe: touch, expected " + L_Key + " at step " + std::to_string(state->EL_count));
  const KeyInfo* key = find_key(L_Key);
  if (key == nullptr) {
    return;
  }
  keyobject_L = world().find_by_tag(key->tag);
  auto* image = keyobject_L.get<host::Image>();
  if (image == nullptr) {
    return;
  }
  image->picture =
      shape_picture(key->shape, {&G2Down, &A2Down, &B2Down, &C3Down, &D3Down, &E3Down, &G2SDown, &F4Down});
  SeName = key->sound;
  player->PlayNote(SeName);
}

void LEe::eazyTauchL01UP() {
  if (const KeyInfo* key = find_key(L_Key)) {
    auto* image = keyobject_L.get<host::Image>();
    if (image == nullptr) {
      return;
    }
    image->picture = shape_picture(key->shape, {&G2Up, &A2Up, &B2Up, &C3Up, &D3Up, &E3Up, &G2SUp, &F4Up});
  }
  SceneMove* state = SceneMove::live(world());
  if (state == nullptr || state->EL_count == std::numeric_limits<std::int32_t>::max()) {
    return;
  }
  const std::int32_t n = ++state->EL_count;
  const LessonSong* song = find_lesson_song(world(), state->L_no);
  if (song == nullptr) {
    return;
  }
  if (!light_step_key(world(), *song, n, true, L_Key, keyobject_L,
                      {&G2red, &A2red, &B2red, &C3red, &D3red, &E3red, &G2Sred, &F4red})) {
    return;
  }
  if (song->is_end_step(n)) {
    end_of_song();
  }
}

void LEe::end_of_song() {
  L_Key = "nai";
  if (!show_congratulation_panel(world(), omedeP, panelobject_O)) {
    return;
  }
  auto* player = world().find_component<SoundManager>();
  if (player == nullptr) {
    return;
  }
  SeName = SoundManager::Note::omedeS;
  player->PlayNote(SeName);
}
