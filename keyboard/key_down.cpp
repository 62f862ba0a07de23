/*
 * Runs a key from press to release for both key variants. A child's press goes to the recorder
 * first and then into `press`, which sounds the note, throws the effect and changes the picture; a
 * played-back press enters `press` directly with its audio clock. Both kinds count in the same
 * `holds_` and end in `KeyUp`, so a finger and a playing take can hold one key together.
 */
#include "keyboard/key_down.h"

#include <optional>
#include <string>

#include "host/ui.h"
#include "host/world.h"
#include "keyboard/key_table.h"
#include "keyboard/tune_recorder.h"

namespace {

// Steps 1 and 2 of a press, shared by both key variants: false when the press must end here. A child's
// press sounds the note at once; a played-back one names the audio clock of its first sample.
bool sound_and_throw(host::World& world, SoundManager::Note sound, BulleteGenerator::Note column,
                     std::optional<std::uint64_t> clock) {
  auto* player = world.find_component<SoundManager>();
  if (player == nullptr) {
    return false;
  }
  if (clock) {
    player->play_note_at(sound, *clock);
  } else {
    player->PlayNote(sound);
  }
  // Without a spawner the note has already sounded, but the caller stops before its picture and
  // `KeyAtari` steps.
  auto* spawner = world.find_component<BulleteGenerator>();
  if (spawner == nullptr) {
    return false;
  }
  spawner->PlayNote(column);
  return true;
}

void show(const host::Object& key, const host::PictureRef& picture) {
  if (auto* image = key.get<host::Image>()) {
    image->picture = picture;
  }
}

// A child's press or release goes into the tune being recorded, if this screen records one.
void tell_recorder(host::World& world, const host::Object& key, SoundManager::Note note, bool press) {
  if (auto* recorder = world.find_component<TuneRecorder>()) {
    recorder->key_event(key, static_cast<std::int32_t>(note), press);
  }
}

}  // namespace

// The list must keep the order of `KeyShape`, since the shape's value is the index; a value
// outside 0..7 falls back to `G2Down`.
host::PictureRef& KeyDown::shape_slot(int shape) {
  std::array<host::PictureRef*, kKeyShapeCount> slots = {&G2Down, &A2Down, &B2Down,  &C3Down,
                                                         &D3Down, &E3Down, &G2SDown, &F4Down};
  return *slots[static_cast<std::size_t>(shape >= 0 && shape < kKeyShapeCount ? shape : 0)];
}

void KeyDown::KeyTauch() {
  tell_recorder(world(), object(), SeName, true);
  press(std::nullopt);
}

void KeyDown::play_back_press(std::uint64_t clock) { press(clock); }

void KeyDown::press(std::optional<std::uint64_t> clock) {
  // Counted before anything can end the press, so its later `KeyUp` finds a matching hold.
  ++holds_;
  if (!sound_and_throw(world(), SeName, BulletName, clock)) {
    return;
  }
  host::PictureLibrary& pictures = world().pictures();
  // `KeyUp` leaves a released picture in its slot, so the pressed pictures are loaded again on
  // each press.
  for (int s = 0; s < kKeyShapeCount; ++s) {
    shape_slot(s) = pictures.load(pressed_picture(static_cast<KeyShape>(s)));
  }
  const host::Object key = object();
  const KeyInfo* info = find_key(key.tag());
  if (info == nullptr) {
    return;
  }
  show(key, shape_slot(static_cast<int>(info->shape)));
  if (info->sets_atari) {
    KeyAtari.in(world()) = std::string(info->note_name);
  }
}

void KeyDown::KeyUp() {
  // Also reached when playback lets a key go; the recorder is in its Playing mode then and ignores
  // the event.
  tell_recorder(world(), object(), SeName, false);
  // With two holds the first release leaves 1 and the pressed picture stays; the second passes
  // here and restores the key.
  if (holds_ > 1) {
    --holds_;  // another finger still holds the key
    return;
  }
  // Set rather than decremented, so a release without a press cannot take the count to -1.
  holds_ = 0;
  const host::Object key = object();
  const KeyInfo* info = find_key(key.tag());
  if (info == nullptr) {
    return;
  }
  host::PictureRef& slot = shape_slot(static_cast<int>(info->shape));
  slot = world().pictures().load(info->released_picture);
  show(key, slot);
}

void KeyDown::Anima() { world().log("KeyDown: Anima " + object().tag()); }

void KeyDown2::KeyTauch() {
  tell_recorder(world(), object(), SeName, true);
  press(std::nullopt);
}

void KeyDown2::play_back_press(std::uint64_t clock) { press(clock); }

void KeyDown2::press(std::optional<std::uint64_t> clock) {
  ++holds_;
  if (!sound_and_throw(world(), SeName, BulletName, clock)) {
    return;
  }
  const host::Object key = object();
  const KeyInfo* info = find_key(key.tag());
  if (info == nullptr) {
    return;
  }
  // The tag only decides whether the key reacts; the picture is the designer's, whatever the key's
  // shape.
  show(key, spriteAto);
  if (info->sets_atari) {
    KeyAtari.in(world()) = std::string(info->note_name);
  }
}

void KeyDown2::KeyUp() {
  tell_recorder(world(), object(), SeName, false);
  if (holds_ > 1) {
    --holds_;  // another finger still holds the key
    return;
  }
  holds_ = 0;
  const host::Object key = object();
  if (find_key(key.tag()) != nullptr) {
    show(key, spriteMae);
  }
}

void KeyDown2::Anima() { world().log("KeyDown2: Anima " + object().tag()); }
