/*
 * Maps note values to names and clips, and plays a clip on the audio source that start takes from
 * the component's own object. PlayNote goes through play_note_at, so both share the same silent
 * exits.
 */
#include "keyboard/sound_manager.h"

#include <array>

#include "host/world.h"

namespace {

// The position is the note's value: "C3" stands at index 5, as Note::C3 does, so a reordered entry
// would give wrong names both ways.
constexpr std::array<std::string_view, SoundManager::kNoteCount> kNames = {
    "G2", "G2S", "A2", "A2S", "B2", "C3", "C3S", "D3", "D3S", "E3", "F3", "F3S",
    "G3", "G3S", "A3", "A3S", "B3", "C4", "C4S", "D4", "D4S", "E4", "F4", "omedeS",
};

}  // namespace

std::optional<SoundManager::Note> SoundManager::NoteFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) {
      return static_cast<Note>(i);
    }
  }
  return std::nullopt;
}

std::string_view SoundManager::NoteName(Note note) {
  const auto i = static_cast<std::int32_t>(note);
  return i >= 0 && i < kNoteCount ? kNames[static_cast<std::size_t>(i)] : std::string_view{};
}

// The pointer leads into this component, so it is good only while the component lives.
const host::ClipRef* SoundManager::clip_for(Note note) const {
  // Field order follows the note values.
  const std::array<const host::ClipRef*, kNoteCount> fields = {
      &G2, &G2S, &A2, &A2S, &B2, &C3, &C3S, &D3, &D3S, &E3, &F3, &F3S,
      &G3, &G3S, &A3, &A3S, &B3, &C4, &C4S, &D4, &D4S, &E4, &F4, &omedeS,
  };
  const auto i = static_cast<std::int32_t>(note);
  return i >= 0 && i < kNoteCount ? fields[static_cast<std::size_t>(i)] : nullptr;
}

void SoundManager::start() { audioSource = object().get<host::AudioSource>(); }

void SoundManager::PlayNote(Note note) { play_note_at(note, 0); }

void SoundManager::play_note_at(Note note, std::uint64_t clock) {
  const host::ClipRef* clip = clip_for(note);
  if (clip == nullptr || !*clip) {
    return;
  }
  if (host::AudioSource* source = audioSource.get()) {
    source->play_one_shot_at(*clip, clock);
  }
}
