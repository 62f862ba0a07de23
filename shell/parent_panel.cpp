#include "shell/parent_panel.h"

#include <cstddef>

#include "host/world.h"
#include "shell/parent_settings.h"

void ParentPanel::Volume100() { choose(0); }
void ParentPanel::Volume70() { choose(1); }
void ParentPanel::Volume50() { choose(2); }
void ParentPanel::Volume35() { choose(3); }

void ParentPanel::Midi() { parent::ask_midi(world()); }

void ParentPanel::AddSong() { parent::ask_song_file(world()); }

void ParentPanel::Close() { object().set_active(false); }

void ParentPanel::choose(int step) { parent::set_volume_step(world(), step); }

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
}
