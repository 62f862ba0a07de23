/*
 * Places one star per call for the note that StaerCount points at, and ends the lesson one count
 * past the last star. Nothing here changes StaerCount: its writers set it first and then call
 * lsnote or lsnote1.
 */
#include "lessons/lesson_maneger.h"

#include <array>
#include <string_view>

#include "host/world.h"
#include "lessons/omede_p.h"
#include "shell/kept_data.h"

namespace {

// Star columns: the launch columns of the key effects, so the right key's bubble flies into it.
enum class Col { G2, A2, B2, C3, D3, E3, F3, G3, A3 };
// Indexed by Col, so the order must match the enumerators.
constexpr std::array<float, 9> kColumnX = {-7.4F, -6.1F, -5.0F, -3.9F, -2.7F, -1.6F, -0.5F, 0.6F, 1.8F};
constexpr float kStarHeight = 3.0F;

using enum Col;
// Six phrases of seven stars. A missing entry would still compile and become G2, the enumerator
// with value 0.
constexpr std::array<Col, LessonManeger::kTwinkleStars> kTwinkle = {
    C3, C3, G3, G3, A3, A3, G3,  //
    F3, F3, E3, E3, D3, D3, C3,  //
    G3, G3, F3, F3, E3, E3, D3,  //
    G3, G3, F3, F3, E3, E3, D3,  //
    C3, C3, G3, G3, A3, A3, G3,  //
    F3, F3, E3, E3, D3, D3, C3,
};
constexpr std::array<Col, LessonManeger::kBirthdayStars> kBirthday = {
    G2, A2, G2, C3, B2,      //
    G2, A2, G2, D3, C3,      //
    G2, G3, E3, C3, B2, A2,  //
    F3, E3, C3, D3, C3,
};

float column_x(Col c) { return kColumnX[static_cast<std::size_t>(c)]; }

}  // namespace

void LessonManeger::start() { world().log("LessonManeger: ready"); }

// Without a template or Canvas no star appears, and the count stays as it was.
void LessonManeger::place(host::Object tmpl, float x) {
  if (!tmpl || !Canvas) {
    return;
  }
  host::Object star = world().clone(tmpl, Canvas);
  star.set_position({x, kStarHeight, 0});
}

// Count 9 gives p = 2, so StarB goes to the F3 column at -0.5; count 14 gives p = 7, so StarC goes
// to C3 at -3.9. Counts below 1 or above 43 do nothing.
void LessonManeger::lsnote() {
  const std::int32_t k = StaerCount;
  if (k >= 1 && k <= kTwinkleStars) {
    // Places 1, 3, 5 of each seven-note phrase: StarA; 2, 4, 6: StarB; the phrase's last: StarC.
    const std::int32_t p = ((k - 1) % 7) + 1;
    const host::Object tmpl = p == 7 ? StarC : (p % 2 == 1 ? StarA : StarB);
    place(tmpl, column_x(kTwinkle[static_cast<std::size_t>(k - 1)]));
  } else if (k == kTwinkleStars + 1) {
    KeptData::of(world()).lesson_finished(LessonKind::Star, kTwinkleSong);
    show_congratulation_panel(world(), omedeP, panelobject_O);
  }
}

void LessonManeger::lsnote1() {
  const std::int32_t k = StaerCount;
  if (k == 1) {
    world().log("LessonManeger: Happy birthday starts");
  }
  if (k >= 1 && k <= kBirthdayStars) {
    place(HpbA, column_x(kBirthday[static_cast<std::size_t>(k - 1)]));
  } else if (k == kBirthdayStars + 1) {
    KeptData::of(world()).lesson_finished(LessonKind::Star, kBirthdaySong);
    show_congratulation_panel(world(), omedeP, panelobject_O);
  }
}
