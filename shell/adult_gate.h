// The grown-ups' gate: after the long hold, tap the numbers named in words (a small child cannot read them).
#pragma once

#include <array>
#include <cstddef>

#include "host/component.h"
#include "host/object.h"
#include "host/picture.h"
#include "host/ui.h"

// The grown-ups' gate, the second step after a clean hold: numbered targets appear (in a new order each
// time) and the numbers to tap show as words, which a child who cannot read yet cannot follow. The three
// numbers in their order let the parent through. A wrong number, a touch beside the targets, a second
// finger or a long pause closes the gate, and the way in starts again with the hold.
class AdultGate : public host::Behaviour<AdultGate> {
 public:
  static constexpr int kTargets = 5;         // the digits 1 to 5
  static constexpr int kSequence = 3;        // three different digits to tap in order
  static constexpr double kPatience = 20.0;  // seconds without a correct tap before the gate closes
  enum class Action { None, ToggleLock, OpenPanel, EndRest };

  std::array<host::Ref<host::Image>, kTargets> targets;  // the target buttons, in their places
  std::array<host::Ref<host::Text>, kTargets> digits;    // the digit drawn on each target
  host::Ref<host::Text> prompt;                          // the numbers to tap, in words
  host::PictureRef waiting;                              // a target still to tap
  host::PictureRef tapped;                               // a target tapped in turn
  host::Object panel;                                    // OpenPanel: the parents' panel

  // Shows the gate with a new order; once passed it does `action`.
  void open(Action action);
  bool is_open() const;
  Action pending() const { return action_; }

  void Target1();
  void Target2();
  void Target3();
  void Target4();
  void Target5();
  void Miss();  // a press on the gate's back, beside the targets

 protected:
  void update() override;

 private:
  void choose(std::size_t slot);
  void close();
  void pass();
  void show_prompt();

  Action action_ = Action::None;
  std::array<int, kTargets> digit_at_{};  // the digit of each target place
  std::array<int, kSequence> sequence_{};
  int progress_ = 0;
  double idle_ = 0;
  std::size_t fingers_before_ = 0;  // fingers already down when it opened (the hold's own finger)
};
