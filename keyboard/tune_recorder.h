// The record and play buttons: keep a child's own tune and play it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/component.h"
#include "host/object.h"
#include "host/picture.h"

struct Take;
struct TakeEvent;
struct KeptTake;

// A keyboard screen's record and play buttons. Recording keeps every press and release of the screen's
// keys, with its time, in a new take on the tune shelf, made at the first note; playing sounds the take back
// through the same keys, so each note goes through the note player at its recorded spacing on the audio clock
// (to the sample), its key shows the pressed picture and throws the current effect, on this screen's voice. A
// child's own presses play as usual meanwhile. Without an app state both buttons do nothing.
class TuneRecorder : public host::Behaviour<TuneRecorder> {
 public:
  // A take stops by itself past either limit.
  static constexpr double kMaxSeconds = 60;
  static constexpr std::size_t kMaxPresses = 500;
  // Notes go to the mixer this many audio frames before they sound, beyond the coming frame, so that a
  // front end's audio thread never receives a start it has already rendered.
  static constexpr std::uint64_t kScheduleAhead = 2048;
  // The first note sounds this long after the play press: the press may come most of a frame after the
  // front end last read its audio clock.
  static constexpr std::uint64_t kStartDelay = 3200;

  enum class Mode { Idle, Recording, Playing };

  // Filled by the screen designer.
  std::string voice;           // the screen's voice, kept with a take ("piano")
  host::Object record_button;  // shows record_idle, or record_on while recording
  host::Object play_button;    // shows play_idle, or play_on while playing
  host::PictureRef record_idle;
  host::PictureRef record_on;
  host::PictureRef play_idle;
  host::PictureRef play_on;

  // Wired to the buttons' presses. Record starts recording (the take is made at its first note, so a tap
  // alone erases nothing) or stops it; play starts the newest take on the shelf (none: nothing happens)
  // or stops it. Either one ends what the other does.
  void toggle_recording();
  void toggle_playback();
  // Plays that take of the shelf from its start (the shelf's pictures).
  void play(std::uint64_t take_id);
  // The take being recorded (0 until its first note) or played; 0 when idle.
  std::uint64_t take_id() const { return take_id_; }

  // Told by the free-play keys of each press and release a child makes.
  void key_event(const host::Object& key, std::int32_t note, bool press);

  Mode mode() const { return mode_; }
  // Playing: whether the take holds that key down now (its recorded release is still to come).
  bool holds(std::string_view key_tag) const;
  // Presses handed on by playback since this recorder was made (each may throw an effect, as a child's).
  std::size_t presses_played() const { return presses_played_; }

 protected:
  void update() override;

 private:
  void start_recording();
  void start_playback(std::uint64_t id);
  void stop();
  void play_due(const Take& take);
  void play_event(const TakeEvent& event, std::uint64_t clock);
  void release_held();
  void show_buttons();
  std::uint64_t due(const Take& take, std::size_t i) const;

  Mode mode_ = Mode::Idle;
  std::uint64_t take_id_ = 0;
  // Recording: when the take started. Playing: the audio clock of the take's first note.
  std::uint64_t start_clock_ = 0;
  std::uint64_t start_frame_ = 0;
  double start_time_ = 0;
  std::size_t next_ = 0;           // playing: the next event of the take to hand on
  std::vector<std::string> held_;  // playing: keys the take pressed and has not released yet
  std::size_t presses_played_ = 0;
};
