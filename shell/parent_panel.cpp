/*
 * Passes presses on the parents' panel to the run's parent settings and redraws the panel from
 * those settings on each update. The press handlers keep nothing here: a press stores a step or
 * leaves an ask, and the next update reads the result back. A setting changed from elsewhere
 * therefore shows up on the panel too.
 */
#include "shell/parent_panel.h"

#include <cstddef>

#include "host/world.h"
#include "shell/parent_settings.h"

// The argument is an index into kVolumeCaps, so the order must match that array: Volume35 passes
// 3, and kVolumeCaps[3] is 0.35.
void ParentPanel::Volume100() { choose(0); }
void ParentPanel::Volume70() { choose(1); }
void ParentPanel::Volume50() { choose(2); }
void ParentPanel::Volume35() { choose(3); }
void ParentPanel::Volume20() { choose(4); }
void ParentPanel::Volume10() { choose(5); }
// The limit's buttons read 10, 20, 30 minutes and none; the settings count none as step 0.
void ParentPanel::Time10() { choose_limit(1); }
void ParentPanel::Time20() { choose_limit(2); }
void ParentPanel::Time30() { choose_limit(3); }
void ParentPanel::TimeOff() { choose_limit(0); }

// This only adds to a count in the settings; the ask waits there until take_midi_asks collects it.
void ParentPanel::Midi() { parent::ask_midi(world()); }

void ParentPanel::AddSong() { parent::ask_song_file(world()); }

void ParentPanel::Close() { object().set_active(false); }

void ParentPanel::choose(int step) { parent::set_volume_step(world(), step); }

void ParentPanel::choose_limit(int step) { parent::set_play_limit_step(world(), step); }

void ParentPanel::update() {
  if (midi_line) {
    const char* line = parent::midi_line(parent::settings(world()).midi);
    if (midi_line->text != line) {
      midi_line->text = line;
    }
  }
  if (song_line && song_line->text != parent::settings(world()).song_line) {
    song_line->text = parent::settings(world()).song_line;
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const host::PictureRef& want =
        static_cast<int>(i) == parent::settings(world()).volume_step ? chosen : other;
    if (steps[i] && want && steps[i]->picture != want) {
      steps[i]->picture = want;
    }
  }
  // limits[0..2] are steps 1..3, limits[3] is step 0 (none).
  const int limit = parent::settings(world()).play_limit_step;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    const int step = i + 1 < limits.size() ? static_cast<int>(i) + 1 : 0;
    const host::PictureRef& want = step == limit ? chosen : other;
    if (limits[i] && want && limits[i]->picture != want) {
      limits[i]->picture = want;
    }
  }
}
