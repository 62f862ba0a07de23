/*
 * A press shrinks the pad and asks the drum sound player for its note; a release only restores the
 * scale. The player turns the note into one of its clip fields and plays it on its audio source.
 * Without a player, clip or source the pad still shrinks, silently.
 */
#include "drums/drums_se_maneger.h"

#include "host/world.h"

void DrumsSeManeger::start() { audioSource = object().get<host::AudioSource>(); }

const host::ClipRef* DrumsSeManeger::clip_of(DrNote drnote) const {
  switch (drnote) {
    case DrNote::Bass:
      return &Bass;
    case DrNote::Snare:
      return &Snare;
    case DrNote::FloorTam:
      return &FloorTam;
    case DrNote::LowTam:
      return &LowTam;
    case DrNote::Hitam:
      return &Hitam;
    case DrNote::Hiat:
      return &Hiat;
    case DrNote::Cymbal1:
      return &Cymbal1;
    case DrNote::cymbal2:
      return &cymbal2;
    case DrNote::RideCymbal:
      return &RideCymbal;
  }
  return nullptr;  // a value outside the nine sounds plays nothing
}

void DrumsSeManeger::DromsNote(DrNote drnote) {
  const host::ClipRef* clip = clip_of(drnote);
  if (clip == nullptr || !*clip || !audioSource) {
    return;
  }
  audioSource->play_one_shot(*clip, 1.0F);
}

namespace {

// Press and release move the pad's scale by this step; the depth step is 1, not 0.1.
constexpr host::Vec3 kPressStep{0.1F, 0.1F, 1.0F};

}  // namespace

void DrumsDown::dromsTauch() {
  host::Object pad = object();
  // The step comes off the current scale, so presses and releases must pair up: a width of 1 goes
  // to 0.9 and back, but two presses in a row reach 0.8.
  pad.set_local_scale(pad.local_scale() - kPressStep);
  if (auto* player = world().find_component<DrumsSeManeger>()) {
    player->DromsNote(drnote);
  }
}

void DrumsDown::dromsUp() {
  host::Object pad = object();
  pad.set_local_scale(pad.local_scale() + kPressStep);
}
