// The note player: plays each key's sound on the screen's instrument.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/audio_clip.h"
#include "host/audio_source.h"
#include "host/component.h"

// The note player: turns a note value into its recorded sound, played once on the audio source of
// its own object. Callers look up the one live instance in the scene when they need it.
class SoundManager : public host::Behaviour<SoundManager> {
 public:
  // The 23 keys G2..F4 in semitone order (S = sharp) and the congratulation jingle.
  enum class Note : std::int32_t {
    G2 = 0,
    G2S,
    A2,
    A2S,
    B2,
    C3,
    C3S,
    D3,
    D3S,
    E3,
    F3,
    F3S,
    G3,
    G3S,
    A3,
    A3S,
    B3,
    C4,
    C4S,
    D4,
    D4S,
    E4,
    F4 = 22,
    omedeS = 23,
  };
  static constexpr int kNoteCount = 24;

  // The value of a note name ("C3S", "omedeS"); nullopt for any other text.
  static std::optional<Note> NoteFromName(std::string_view name);
  // The name of a note value; empty for a value outside 0..23.
  static std::string_view NoteName(Note note);

  host::ClipRef G2;
  host::ClipRef G2S;
  host::ClipRef A2;
  host::ClipRef A2S;
  host::ClipRef B2;
  host::ClipRef C3;
  host::ClipRef C3S;
  host::ClipRef D3;
  host::ClipRef D3S;
  host::ClipRef E3;
  host::ClipRef F3;
  host::ClipRef F3S;
  host::ClipRef G3;
  host::ClipRef G3S;
  host::ClipRef A3;
  host::ClipRef A3S;
  host::ClipRef B3;
  host::ClipRef C4;
  host::ClipRef C4S;
  host::ClipRef D4;
  host::ClipRef D4S;
  host::ClipRef E4;
  host::ClipRef F4;
  host::ClipRef omedeS;

  // Plays the note's clip once, overlapping what the source already plays. Silent for a value
  // outside 0..23, an empty clip field, or before start (no audio source taken yet).
  void PlayNote(Note note);
  // The same, with the note's first sample at the audio clock `clock` (a past clock: at once).
  void play_note_at(Note note, std::uint64_t clock);

  // The clip field that belongs to a note value, or null outside 0..23.
  const host::ClipRef* clip_for(Note note) const;
  host::ClipRef* clip_for(Note note) {
    return const_cast<host::ClipRef*>(static_cast<const SoundManager*>(this)->clip_for(note));
  }

 protected:
  void start() override;

 private:
  host::Ref<host::AudioSource> audioSource;
};
