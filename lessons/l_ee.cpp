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
#include "shell/kept_data.h"
#include "shell/scene_move.h"

namespace {

constexpr int kEasy = 1;
constexpr int kNormal = 2;

}  // namespace

// Fingers are told apart: a release lifts the key its own finger pressed. A touch that comes while an
// earlier one still holds the current step finishes that step first, so overlapping fingers play each
// note once, in order; a finger held across a mode or song change only lifts its key when it goes.
void LEe::eazyTauchL01() {
  const int finger = world().input_pointer();
  for (auto& [pointer, touch] : touches_) {
    if (pointer != finger && touch.current && is_current(touch)) {
      lift(touch);
      finish_step();
    }
    touch.current = false;
  }
  play_expected_key();
}

void LEe::play_expected_key() {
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
  Touch& touch = touches_[world().input_pointer()];
  touch = {.key = {},
           .tag = {},
           .step = state->EL_count,
           .l_no = state->L_no,
           .mode = state->Lmode,
           .current = true};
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
  touch.key = keyobject_L;
  touch.tag = key->tag;
  SeName = key->sound;
  player->PlayNote(SeName);
}

void LEe::eazyTauchL01UP() {
  const auto it = touches_.find(world().input_pointer());
  if (it == touches_.end()) {
    // A release with no press before it: the current key lifts and the step passes.
    if (const KeyInfo* key = find_key(L_Key)) {
      auto* image = keyobject_L.get<host::Image>();
      if (image == nullptr) {
        return;
      }
      image->picture = shape_picture(key->shape, {&G2Up, &A2Up, &B2Up, &C3Up, &D3Up, &E3Up, &G2SUp, &F4Up});
    }
    finish_step();
    return;
  }
  Touch touch = it->second;
  touches_.erase(it);
  const bool moves_on = touch.current && is_current(touch);
  lift(touch);
  if (moves_on) {
    finish_step();
  }
}

bool LEe::is_current(const Touch& touch) const {
  const SceneMove* state = SceneMove::live(world());
  return state != nullptr && state->EL_count == touch.step && state->L_no == touch.l_no &&
         state->Lmode == touch.mode;
}

// Shows the released picture on the key a finger pressed, unless another finger still holds it; a key
// the lesson now expects at a step the lesson already lit shows red again.
void LEe::lift(Touch& touch) {
  const host::Object key = touch.key;
  touch.key = {};
  auto* image = key.get<host::Image>();
  const KeyInfo* info = find_key(touch.tag);
  if (image == nullptr || info == nullptr) {
    return;
  }
  for (const auto& [pointer, other] : touches_) {
    if (&other != &touch && other.key == key) {
      return;
    }
  }
  image->picture = shape_picture(info->shape, {&G2Up, &A2Up, &B2Up, &C3Up, &D3Up, &E3Up, &G2SUp, &F4Up});
  if (touch.current && is_current(touch)) {
    return;  // the step it holds finishes next and lights the following key
  }
  const SceneMove* state = SceneMove::live(world());
  const bool easy = state != nullptr && state->L_no >= 1 && state->L_no <= 8;
  const LessonSong* song =
      state == nullptr ? nullptr : find_lesson_song(easy ? state->L_no : state->L_no - 200);
  const KeyInfo* expected = song != nullptr ? song->key_at(state->EL_count) : nullptr;
  if (expected == nullptr || expected->tag != info->tag) {
    return;
  }
  if (state->EL_count == 1) {
    image->picture = red_key;  // as the song's choice painted it
  } else {
    image->picture = shape_picture(song->red_shape(state->EL_count, easy),
                                   {&G2red, &A2red, &B2red, &C3red, &D3red, &E3red, &G2Sred, &F4red});
  }
}

void LEe::finish_step() {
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
    if (n - 1 == song->length()) {  // the first time through the end, not each repeat after it
      KeptData::of(world()).lesson_finished(LessonKind::KeyEasy, state->L_no);
    }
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
