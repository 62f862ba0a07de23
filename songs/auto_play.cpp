#include "songs/auto_play.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

#include "host/world.h"

namespace {

struct PhraseStep {
  SoundManager::Note AOTO_BGM::*field;
  double pause;  // seconds before the next step
};

// C3 C3 G3 G3 A3 A3 G3, F3 F3 E3 E3 D3 D3 C3, with a longer pause after each half.
constexpr std::array<PhraseStep, 14> kPhrase{{
    {&AOTO_BGM::C3, 0.5},
    {&AOTO_BGM::C3, 0.5},
    {&AOTO_BGM::G3, 0.5},
    {&AOTO_BGM::G3, 0.5},
    {&AOTO_BGM::A3, 0.5},
    {&AOTO_BGM::A3, 0.5},
    {&AOTO_BGM::G3, 1.0},
    {&AOTO_BGM::F3, 0.5},
    {&AOTO_BGM::F3, 0.5},
    {&AOTO_BGM::E3, 0.5},
    {&AOTO_BGM::E3, 0.5},
    {&AOTO_BGM::D3, 0.5},
    {&AOTO_BGM::D3, 0.5},
    {&AOTO_BGM::C3, 1.0},
}};

}  // namespace

void AOTO_BGM::Aoto_kira() {
  // One run: a small step machine. The note player is found at step 0 and kept for the run. The
  // state sits behind a shared pointer because the host may copy the step function between calls.
  // The routine belongs to this component, so `this` outlives every step.
  struct Run {
    std::size_t step = 0;
    host::Ref<SoundManager> player;
  };
  auto run = std::make_shared<Run>();
  start_routine([this, run]() -> std::optional<double> {
    if (run->step == 0) {
      run->player = world().find_component<SoundManager>();
    }
    SoundManager* notes = run->player.get();
    if (notes == nullptr || run->step >= kPhrase.size()) {
      return std::nullopt;
    }
    const PhraseStep& now = kPhrase[run->step++];
    notes->PlayNote(this->*now.field);
    return now.pause;
  });
}

void ThisM::TM() {
  auto* source = object().get<host::AudioSource>();
  audioSourceDR = source;
  if (source != nullptr) {
    source->play();
  }
}
