/*
 * Deals the digits 1 to 5 over five targets, draws three of them to tap and runs the requested
 * action once they are tapped in order. open() resets the state and activates the object, choose()
 * judges each tap, and update() watches for extra fingers and idle time. Both end in close() on
 * failure, while success goes through pass().
 */
#include "shell/adult_gate.h"

#include <algorithm>
#include <string>

#include "host/world.h"
#include "shell/parent_settings.h"
#include "shell/scene_move.h"

namespace {

constexpr std::array<const char*, AdultGate::kTargets> kEnglish{"one", "two", "three", "four", "five"};
constexpr std::array<const char*, AdultGate::kTargets> kJapanese{"いち", "に", "さん", "よん", "ご"};

}  // namespace

void AdultGate::open(Action action) {
  action_ = action;
  progress_ = 0;
  idle_ = 0;
  // A new order of the digits on the targets, and three different digits to tap.
  host::Random& random = world().device().random;
  for (int i = 0; i < kTargets; ++i) {
    digit_at_[static_cast<std::size_t>(i)] = i + 1;
  }
  // Shuffles from the last place down. The bound i + 1 lets a digit also stay where it is.
  for (int i = kTargets - 1; i > 0; --i) {
    std::swap(digit_at_[static_cast<std::size_t>(i)],
              digit_at_[static_cast<std::size_t>(random.range(0, i + 1))]);
  }
  std::array<int, kTargets> pool{1, 2, 3, 4, 5};
  // Each draw starts at i, so a digit already taken cannot come again. With picks 3, 1 and 4 the
  // sequence becomes 4, 2, 5.
  for (int i = 0; i < kSequence; ++i) {
    const int pick = random.range(i, kTargets);
    std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(pick)]);
    sequence_[static_cast<std::size_t>(i)] = pool[static_cast<std::size_t>(i)];
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (targets[i] && waiting) {
      targets[i]->picture = waiting;
    }
    if (digits[i]) {
      digits[i]->text = std::to_string(digit_at_[i]);
    }
  }
  show_prompt();
  fingers_before_ = world().pointers_down();
  object().set_active(true);
}

bool AdultGate::is_open() const { return object().active_self(); }

void AdultGate::show_prompt() {
  if (!prompt) {
    return;
  }
  const SceneMove* state = SceneMove::live(world());
  // Any other language, or no live state, gives the English prompt.
  const bool japanese = state != nullptr && state->New_Lang == 4;
  std::string line = japanese ? "じゅんに タッチ: " : "Tap in turn: ";
  for (int i = 0; i < kSequence; ++i) {
    if (i > 0) {
      line += japanese ? "、" : ", ";
    }
    // Digits start at 1 and the word tables at 0.
    const auto digit = static_cast<std::size_t>(sequence_[static_cast<std::size_t>(i)] - 1);
    line += japanese ? kJapanese[digit] : kEnglish[digit];
  }
  prompt->text = line;
}

void AdultGate::Target1() { choose(0); }
void AdultGate::Target2() { choose(1); }
void AdultGate::Target3() { choose(2); }
void AdultGate::Target4() { choose(3); }
void AdultGate::Target5() { choose(4); }

void AdultGate::Miss() { close(); }

// With the sequence 4, 2, 5 and progress_ at 1, only the target showing 2 is accepted.
void AdultGate::choose(std::size_t slot) {
  // A palm or a second hand reaches the targets with more than one finger at once.
  if (world().pointers_down() > fingers_before_ + 1 ||
      digit_at_[slot] != sequence_[static_cast<std::size_t>(progress_)]) {
    close();
    return;
  }
  if (targets[slot] && tapped) {
    targets[slot]->picture = tapped;
  }
  // Each correct tap restarts the patience time.
  idle_ = 0;
  if (++progress_ == kSequence) {
    pass();
  }
}

void AdultGate::update() {
  // The hold's finger lifting after the gate opened leaves no finger to allow for.
  fingers_before_ = std::min(fingers_before_, world().pointers_down());
  idle_ += world().delta_time();
  if (world().pointers_down() > fingers_before_ + 1 || idle_ >= kPatience) {
    close();
  }
}

void AdultGate::close() {
  action_ = Action::None;
  progress_ = 0;
  object().set_active(false);
}

void AdultGate::pass() {
  // Copied first because close() resets action_ to None. The gate is therefore already hidden when
  // the action runs.
  const Action action = action_;
  close();
  switch (action) {
    case Action::ToggleLock:
      parent::set_locked(world(), !parent::settings(world()).locked);
      break;
    case Action::OpenPanel:
      if (panel) {
        panel.set_active(true);
      }
      break;
    case Action::EndRest:
      parent::end_rest(world());
      break;
    case Action::None:
      break;
  }
}
