// A drum button on its own: plays one drum sound.
#pragma once

#include "host/audio_clip.h"
#include "host/audio_source.h"
#include "host/component.h"

// A stand-alone drum button: plays its own clip on its own audio source, without the drum sound player.
class doramuA : public host::Behaviour<doramuA> {
 public:
  host::ClipRef doramu;
  host::Ref<host::AudioSource> audioSource;

  void OnClickD();

 protected:
  void start() override;
};
