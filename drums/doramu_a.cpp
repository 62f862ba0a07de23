#include "drums/doramu_a.h"

#include "host/world.h"

void doramuA::start() { audioSource = object().get<host::AudioSource>(); }

void doramuA::OnClickD() {
  world().log("doramuA: drum button pressed");
  // Taken afresh: the button may have gained its source after it started.
  audioSource = object().get<host::AudioSource>();
  if (audioSource && doramu) {
    audioSource->play_one_shot(doramu, 1.0F);
  }
}
