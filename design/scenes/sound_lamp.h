#pragma once

#include "host/component.h"
#include "host/picture.h"

namespace design {

// A button that lights up while its own sound plays: each frame its image shows `lit` while the audio
// source on its object is playing and `unlit` otherwise, so it goes dark again when the sound ends by
// itself, however it was started.
class SoundLamp : public host::Behaviour<SoundLamp> {
 public:
  host::PictureRef lit;
  host::PictureRef unlit;

 protected:
  void update() override;
};

}  // namespace design
