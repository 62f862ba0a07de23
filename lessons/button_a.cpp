#include "lessons/button_a.h"

#include <array>
#include <string>
#include <string_view>

#include "host/ui.h"
#include "host/world.h"
#include "keyboard/bullete_generator.h"
#include "lessons/lesson_maneger.h"
#include "lessons/reward_star.h"

namespace {

constexpr std::int32_t kTwinkleLesson = 11;
constexpr std::int32_t kBirthdayLesson = 12;
constexpr std::array<std::string_view, 5> kEffectButtons = {"ButtonA00", "ButtonA01", "ButtonA02",
                                                            "ButtonA03", "ButtonA04"};

template <class Star>
void remove_all(host::World& w) {
  // Marked objects drop out of lookups at once, so this visits each star once.
  while (Star* star = w.find_component<Star>()) {
    w.destroy(star->object());
  }
}

}  // namespace

void ButtonA::changeSprite() {
  auto* image = object().get<host::Image>();
  if (image == nullptr) {
    return;
  }
  const host::PictureRef& next = chFlg ? spriteMae : spriteAto;
  if (next) {
    image->picture = next;
  }
  chFlg = !chFlg;
}

void ButtonA::ActiveMenu() { menuLessonAPanel.set_active(true); }
void ButtonA::MenuButtonADown() { menuLessonAPanel.set_active(true); }

void ButtonA::ButtonA00Down() { select_effect(0); }
void ButtonA::ButtonA01Down() { select_effect(1); }
void ButtonA::ButtonA02Down() { select_effect(2); }
void ButtonA::ButtonA03Down() { select_effect(3); }
void ButtonA::ButtonA04Down() { select_effect(4); }
void ButtonA::ButtonB01Down() { start_star_lesson(kTwinkleLesson); }
void ButtonA::ButtonB02Down() { start_star_lesson(kBirthdayLesson); }

bool ButtonA::toggle_back(std::int32_t previous) {
  std::string_view name;
  if (previous >= 0 && previous < static_cast<std::int32_t>(kEffectButtons.size())) {
    name = kEffectButtons[static_cast<std::size_t>(previous)];
  } else if (previous == kTwinkleLesson) {
    name = "ButtonB01";
  } else {
    return true;  // nothing to turn back
  }
  buttonobject = world().find_by_name(name);
  auto* other = buttonobject.get<ButtonA>();
  if (other == nullptr) {
    return false;
  }
  other->changeSprite();
  return true;
}

void ButtonA::select_effect(std::int32_t value) {
  auto* spawner = world().find_component<BulleteGenerator>();
  if (spawner == nullptr) {
    return;
  }
  const std::int32_t previous = spawner->BulletType;
  spawner->BulletType = value;
  world().log("ButtonA: effect kind " + std::to_string(previous) + " -> " + std::to_string(value));
  if (previous == value) {
    return;
  }
  changeSprite();
  if (!toggle_back(previous) || previous != kTwinkleLesson) {
    return;
  }
  // Leaving the star lesson cancels it: its star removes itself in its next frame step.
  if (auto* keeper = world().find_component<LessonManeger>()) {
    keeper->StaerCount = 0;
  }
}

void ButtonA::start_star_lesson(std::int32_t value) {
  auto* keeper = world().find_component<LessonManeger>();
  if (keeper == nullptr) {
    return;
  }
  keeper->StaerCount = 1;
  auto* spawner = world().find_component<BulleteGenerator>();
  if (spawner == nullptr) {
    return;
  }
  const std::int32_t previous = spawner->BulletType;
  spawner->BulletType = value;
  if (previous == value) {
    return;
  }
  changeSprite();
  // Switching straight from the other star lesson: its stars go now, before the new first star
  // is placed, so only the new lesson is left on the screen.
  if (value == kBirthdayLesson && previous == kTwinkleLesson) {
    remove_all<StarA>(world());
    remove_all<StarB>(world());
    remove_all<StarC>(world());
  } else if (value == kTwinkleLesson && previous == kBirthdayLesson) {
    remove_all<HpbA>(world());
  }
  if (value == kTwinkleLesson) {
    keeper->lsnote();
  } else {
    keeper->lsnote1();
  }
  // The effect buttons turn back; of the lesson buttons only "ButtonB01" has a known object.
  const bool effect_before = previous >= 0 && previous <= 4;
  if (effect_before || (value == kBirthdayLesson && previous == kTwinkleLesson)) {
    toggle_back(previous);
  }
}
