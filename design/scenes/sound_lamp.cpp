/*
 * Reads the audio source beside it once a frame, counts a missing source as silent, and writes the
 * image only when its picture differs.
 */
#include "design/scenes/sound_lamp.h"

#include "host/audio_source.h"
#include "host/ui.h"
#include "host/world.h"

namespace design {

void SoundLamp::update() {
  const auto* source = object().get<host::AudioSource>();
  auto* image = object().get<host::Image>();
  if (image == nullptr) {
    return;
  }
  const host::PictureRef& wanted = source != nullptr && source->is_playing() ? lit : unlit;
  if (image->picture != wanted) {
    image->picture = wanted;
  }
}

}  // namespace design
