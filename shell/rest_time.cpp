/*
 * Advances the play clock by the frame's time on each update, stops the playing sources in the
 * step where the fade ends, and keeps the rest picture in line with the clock.
 */
#include "shell/rest_time.h"

#include "host/audio_source.h"
#include "host/world.h"
#include "shell/parent_settings.h"

void RestTime::start() { show(); }

void RestTime::update() {
  if (parent::advance_play_clock(world(), world().delta_time())) {
    stop_sounds();
  }
  show();
}

void RestTime::show() {
  const bool resting = parent::play_clock(world()).resting;
  if (rest && rest.active_self() != resting) {
    rest.set_active(resting);
  }
}

void RestTime::stop_sounds() {
  world().for_each_object([](host::Object o, int) {
    auto* source = o.get<host::AudioSource>();
    if (source != nullptr && source->is_playing()) {
      source->stop();
    }
  });
}
