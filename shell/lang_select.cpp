/*
 * Stores the display language in the app state and colours two labels to match. The handlers go
 * through set_language(), which writes the code and raises L_flag; start() reads both when a
 * language screen opens, so a choice lasts as long as the app state does. Without a live app state
 * nothing is stored and no label is painted.
 */
#include "shell/lang_select.h"

#include <string>

#include "host/world.h"
#include "shell/scene_move.h"

namespace {

constexpr host::Color kRed{1, 0, 0, 1};
constexpr host::Color kWhite{1, 1, 1, 1};

// An unset label is skipped, so a screen may have either label or none.
void paint(const host::Ref<host::Text>& label, host::Color color) {
  if (host::Text* text = label.get()) {
    text->color = color;
  }
}

}  // namespace

bool Lang_select::set_language(std::int32_t code) {
  SceneMove* state = SceneMove::live(world());
  if (state == nullptr) {
    return false;
  }
  state->New_Lang = code;
  state->L_flag = 1;
  world().log("Lang_select: language " + std::to_string(code));
  return true;
}

void Lang_select::Chinese_Lang() { set_language(lang::kChinese); }

void Lang_select::English_Lang() {
  // The labels change only if the code was stored. Both are painted because the other one may
  // still be red from an earlier choice.
  if (set_language(lang::kEnglish)) {
    paint(English_T, kRed);
    paint(Japanese_T, kWhite);
  }
}

void Lang_select::French_Lang() { set_language(lang::kFrench); }

void Lang_select::Japanese_Lang() {
  if (set_language(lang::kJapanese)) {
    paint(Japanese_T, kRed);
    paint(English_T, kWhite);
  }
}

void Lang_select::Korean_Lang() { set_language(lang::kKorean); }
void Lang_select::Russian_Lang() { set_language(lang::kRussian); }
void Lang_select::Spanish_Lang() { set_language(lang::kSpanish); }

void Lang_select::start() {
  SceneMove* state = SceneMove::live(world());
  if (state == nullptr) {
    return;
  }
  // Both branches below raise the flag to 1, so the device is asked once and later visits go on to
  // the switch.
  if (state->L_flag == 0) {
    // First language screen of the run: the device decides. Only the red label is set here.
    if (world().device().system_language == host::SystemLanguage::Japanese) {
      state->New_Lang = lang::kJapanese;
      state->L_flag = 1;
      paint(Japanese_T, kRed);
    } else {
      state->New_Lang = lang::kEnglish;
      state->L_flag = 1;
      paint(English_T, kRed);
    }
    return;
  }
  if (state->L_flag != 1) {
    return;
  }
  switch (state->New_Lang) {
    case lang::kJapanese:
      paint(Japanese_T, kRed);
      break;
    // These languages have no label here, so the code is kept and neither label turns red.
    case lang::kChinese:
    case lang::kFrench:
    case lang::kKorean:
    case lang::kRussian:
    case lang::kSpanish:
      break;
    // The fallback is also written into the state: a New_Lang of 0 or 9 becomes 2, so code that
    // reads it afterwards finds a listed language.
    default:
      // No code yet, English, or a code no language has: English.
      state->New_Lang = lang::kEnglish;
      paint(English_T, kRed);
      break;
  }
}
