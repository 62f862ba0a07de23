#pragma once

#include <cstdint>
#include <vector>

#include "host/component.h"

namespace design {

// The congratulation panel's entrance: each time the panel is shown, also while it still shows from the
// last time (a keyboard screen keeps it after a star lesson), it grows in from a speck with a
// bounce, and a ring of stars and confetti bursts out around it, flies, fades and hides again. It watches
// the panel rather than being called, so the lessons show the panel exactly as before. It runs after the
// frame's updates (a star lesson shows the panel from a star's update), so the panel never shows a frame
// at full size before its bounce begins.
class CongratulationMotion : public host::Behaviour<CongratulationMotion> {
 public:
  host::Object panel;
  // Siblings of the panel that take no presses; hidden between bursts.
  std::vector<host::Object> pieces;
  // A glow of rays behind the panel, sized to the whole screen while it shows; takes no presses, so the
  // keys under it still play. It opens with the panel, stays kGlowSeconds, fades and hides.
  host::Object glow;

  static constexpr double kGrowSeconds = 0.5;
  static constexpr double kBurstSeconds = 1.2;
  static constexpr double kGlowOpenSeconds = 0.3;
  static constexpr double kGlowSeconds = 2.0;  // at full strength until then
  static constexpr double kGlowFadeSeconds = 0.5;
  // On a calm screen (reduced motion) the pieces fly this share of the way and do not spin.
  static constexpr float kCalmReach = 0.55F;
  // The panel's scale this long after it was shown.
  static float panel_scale(double seconds);

 protected:
  void start() override;

 private:
  void watch();
  void begin();
  void place(double seconds);
  void hide_pieces();
  void place_glow(double seconds);

  bool observed_ = false;  // the first look only learns the panel's state
  bool shown_ = false;
  std::uint32_t showings_ = 0;  // the panel's OmedeP showings at the last look
  bool moving_ = false;
  bool glowing_ = false;
  bool calm_ = false;
  double elapsed_ = 0;
};

}  // namespace design
