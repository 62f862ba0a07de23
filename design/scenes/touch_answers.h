#pragma once

// The little answers the screens give to a touch, beside what the touched thing does: a button held by
// the child lock wiggles and gives a soft sound, a drum pad lights up and sends out a ripple, a held key
// wears a golden rim.

#include "host/audio_clip.h"
#include "host/component.h"
#include "host/object.h"

namespace design {

// A button the child lock holds. Pressed while the lock is on, the press does not act (the lock swallows
// it); this makes the button wiggle for a moment and play a soft sound, so the touch is not lost on the
// child.
class LockedNudge : public host::Behaviour<LockedNudge> {
 public:
  static constexpr double kSeconds = 0.6;  // two and a half swings
  static constexpr float kDegrees = 10;
  static constexpr float kVolume = 0.35F;  // soft, under the toy's own sounds

  host::ClipRef sound;  // played on the button's own audio source

  void nudge();
  bool nudging() const { return left_ > 0; }

 protected:
  void update() override;

 private:
  double left_ = 0;  // seconds of the wiggle still to go
};

// A drum pad's light and ripple, wired to the pad's press beside its own handler. The light rises at most
// three times a second, however fast the child drums: a hit within a third of a second of the last rise
// renews only the ripple.
class PadFlash : public host::Behaviour<PadFlash> {
 public:
  static constexpr double kRiseGap = 1.0 / 3.0;  // seconds between two rises of the light, at the least
  static constexpr double kLight = 0.3;          // seconds the light takes to fade
  static constexpr double kRipple = 0.45;        // seconds the ripple takes to spread and fade
  static constexpr float kRippleGrowth = 0.5F;   // the ripple ends this much wider than the pad

  host::Object light;   // over the pad
  host::Object ripple;  // around the pad
  float light_peak = 1;
  float ripple_scale = 1;  // how far the ripple spreads: smaller for a calm screen

  void Hit();
  // How many times the light has risen; what the browser tests see as flashes.
  int rises() const { return rises_; }

 protected:
  void start() override;
  void update() override;

 private:
  void show();

  double since_rise_ = 1e9;
  double since_hit_ = 1e9;
  int rises_ = 0;
};

// A key held down shows a golden rim until the last finger on it lets go. Wired to the key's press and
// release beside the key's own handlers.
class KeyHeldMark : public host::Behaviour<KeyHeldMark> {
 public:
  host::Object mark;

  void Down();
  void Up();

 private:
  int fingers_ = 0;
};

}  // namespace design
