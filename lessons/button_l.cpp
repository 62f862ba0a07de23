/*
 * Opens and closes the star lesson menu and starts a star lesson from it. Whether the menu is open
 * is kept in the spawner's PanelA, which ActiveMenu toggles and a song button clears. The song
 * buttons also set the keeper's counter and the spawner's BulletType before the keeper places the
 * first star.
 */
#include "lessons/button_l.h"

#include "host/world.h"
#include "keyboard/bullete_generator.h"
#include "lessons/lesson_maneger.h"
#include "songs/song_catalogue.h"

namespace {

constexpr std::int32_t kTwinkleLesson = 11;
constexpr std::int32_t kBirthdayLesson = 12;

}  // namespace

void ButtonL::ActiveMenu() {
  auto* spawner = world().find_component<BulleteGenerator>();
  if (spawner == nullptr) {
    return;
  }
  // Read afresh on each press, because the spawner's flag decides and this button's copy may be
  // out of date. Only 1 counts as open.
  PanelA = spawner->PanelA;
  if (PanelA == 1) {
    menuLessonAPanel.set_active(false);
    PanelA = 0;
    spawner->BulletType = 0;
    spawner->PanelA = 0;
  } else {
    menuLessonAPanel.set_active(true);
    PanelA = 1;
    omedeP.set_active(false);
    auto* keeper = world().find_component<LessonManeger>();
    if (keeper == nullptr) {
      return;
    }
    keeper->StaerCount = 0;  // cancels a running star lesson
    spawner->BulletType = 0;
    spawner->PanelA = 1;
  }
  if (title) {
    title->text.clear();
  }
}

void ButtonL::ButtonB01Down() { start_star_lesson(kTwinkleLesson); }
void ButtonL::ButtonB02Down() { start_star_lesson(kBirthdayLesson); }

void ButtonL::start_star_lesson(std::int32_t value) {
  auto* spawner = world().find_component<BulleteGenerator>();
  if (spawner == nullptr) {
    return;
  }
  PanelA = spawner->PanelA;
  if (StaerCount > 0) {
    world().destroy(object());  // gone at the end of the frame; this press still runs
    StaerCount = 0;
    PanelA = 0;
    spawner->PanelA = 0;
  }
  PanelA = 0;
  menuLessonAPanel.set_active(false);
  auto* keeper = world().find_component<LessonManeger>();
  if (keeper == nullptr) {
    return;
  }
  // The counter must be 1 before lsnote or lsnote1 runs, since both pick the star from it and
  // place nothing at 0.
  keeper->StaerCount = 1;
  spawner->BulletType = value;
  spawner->PanelA = 0;
  if (value == kTwinkleLesson) {
    keeper->lsnote();
  } else {
    keeper->lsnote1();
  }
  if (title) {
    // The song's title in every display language: the catalogue's Japanese title of the key lesson.
    const CatalogueSong* song = find_song_by_lesson(value == kTwinkleLesson ? 1 : 2);
    title->text = song != nullptr ? std::string(song->lesson_japanese_title) : std::string();
  }
}
