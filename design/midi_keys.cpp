#include "design/midi_keys.h"

#include <array>
#include <string>
#include <vector>

#include "host/headless.h"
#include "keyboard/sound_manager.h"

namespace design {

namespace {

using DrNote = DrumsSeManeger::DrNote;

// The General MIDI percussion keys the kit answers: each pad's own key (the one its sound was made from)
// and the keys of the same kind of drum beside it, so a drum pad or an electronic kit plays them all.
struct GmDrum {
  int key;
  DrNote pad;
};
constexpr std::array<GmDrum, 21> kGmDrums{{
    {35, DrNote::Bass},        // acoustic bass drum
    {36, DrNote::Bass},        // bass drum 1
    {37, DrNote::Snare},       // side stick
    {38, DrNote::Snare},       // acoustic snare
    {40, DrNote::Snare},       // electric snare
    {41, DrNote::FloorTam},    // low floor tom
    {42, DrNote::Hiat},        // closed hi-hat
    {43, DrNote::FloorTam},    // high floor tom
    {44, DrNote::Hiat},        // pedal hi-hat
    {45, DrNote::LowTam},      // low tom
    {46, DrNote::Hiat},        // open hi-hat
    {47, DrNote::LowTam},      // low-mid tom
    {48, DrNote::Hitam},       // hi-mid tom
    {49, DrNote::Cymbal1},     // crash cymbal 1
    {50, DrNote::Hitam},       // high tom
    {51, DrNote::RideCymbal},  // ride cymbal 1
    {52, DrNote::cymbal2},     // Chinese cymbal
    {53, DrNote::RideCymbal},  // ride bell
    {55, DrNote::Cymbal1},     // splash cymbal
    {57, DrNote::cymbal2},     // crash cymbal 2
    {59, DrNote::RideCymbal},  // ride cymbal 2
}};

constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kController = 0xB0;
constexpr int kSustain = 64;
constexpr int kAllSoundOff = 120;
constexpr int kAllNotesOff = 123;

}  // namespace

std::string_view key_name_of(int midi_note) {
  return SoundManager::NoteName(
      static_cast<SoundManager::Note>(key_range::fold_into_keys(midi_note) - key_range::kLowestNote));
}

float velocity_volume(int velocity) {
  if (velocity <= 0) {
    return 0;
  }
  const float v = static_cast<float>(velocity > 127 ? 127 : velocity) / 64.0F;
  return v <= 1.0F ? v * v : v;
}

std::optional<DrumsSeManeger::DrNote> drum_of_gm_key(int key) {
  for (const GmDrum& d : kGmDrums) {
    if (d.key == key) {
      return d.pad;
    }
  }
  return std::nullopt;
}

std::optional<host::Vec2> MidiKeys::target_of(int channel, int note) const {
  // The drum screen is the one with pads; every active pad of the sound is a candidate, the first wins.
  bool drum_screen = false;
  std::optional<host::Vec2> pad_at;
  const std::optional<DrNote> drum = drum_of_gm_key(note);
  world_.for_each_object([&](host::Object o, int) {
    const DrumsDown* pad = o.get<DrumsDown>();
    if (pad == nullptr || !o.active_in_hierarchy()) {
      return;
    }
    drum_screen = true;
    if (!pad_at && drum && pad->drnote == *drum) {
      pad_at = host::centre_of(o);
    }
  });
  if (drum_screen) {
    return pad_at;
  }
  if (channel == kDrumChannel) {
    return std::nullopt;
  }
  const host::Object key = world_.find_by_tag("Key_" + std::string(key_name_of(note)));
  if (!key) {
    return std::nullopt;
  }
  return host::centre_of(key);
}

void MidiKeys::note_on(int device, int channel, int note, int velocity) {
  if (velocity == 0) {
    note_off(device, channel, note);  // the running-status way of saying note off
    return;
  }
  if (device < 0 || device >= kMaxDevices || channel < 0 || channel > 15 || note < 0 || note > 127) {
    return;
  }
  const std::optional<host::Vec2> at = target_of(channel, note);
  if (!at) {
    return;
  }
  // A note struck again while it is still held (by a finger or the pedal) strikes again: the host lets go
  // of that pointer's press first.
  const int pointer = pointer_of(device, channel, note);
  held_[pointer] = Held{device, channel, false};
  world_.press_world(*at, pointer, velocity_volume(velocity));
}

void MidiKeys::note_off(int device, int channel, int note) {
  if (device < 0 || device >= kMaxDevices || channel < 0 || channel > 15 || note < 0 || note > 127) {
    return;
  }
  const int pointer = pointer_of(device, channel, note);
  const auto it = held_.find(pointer);
  if (it == held_.end()) {
    return;
  }
  if (pedals_.contains({device, channel})) {
    it->second.sustained = true;
    return;
  }
  let_go(pointer);
}

void MidiKeys::pedal(int device, int channel, bool down) {
  if (down) {
    pedals_.insert({device, channel});
    return;
  }
  pedals_.erase({device, channel});
  std::vector<int> lifted;
  for (const auto& [pointer, h] : held_) {
    if (h.device == device && h.channel == channel && h.sustained) {
      lifted.push_back(pointer);
    }
  }
  for (const int pointer : lifted) {
    let_go(pointer);
  }
}

void MidiKeys::device_gone(int device) {
  std::erase_if(pedals_, [device](const std::pair<int, int>& p) { return p.first == device; });
  std::vector<int> gone;
  for (const auto& [pointer, h] : held_) {
    if (h.device == device) {
      gone.push_back(pointer);
    }
  }
  for (const int pointer : gone) {
    let_go(pointer);
  }
}

void MidiKeys::release_all() {
  pedals_.clear();
  while (!held_.empty()) {
    let_go(held_.begin()->first);
  }
}

void MidiKeys::let_go(int pointer) {
  held_.erase(pointer);
  world_.release(pointer);
}

void MidiKeys::message(int device, std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 3 || bytes[0] < 0x80 || bytes[1] >= 0x80 || bytes[2] >= 0x80) {
    return;
  }
  const int type = bytes[0] & 0xF0;
  const int channel = bytes[0] & 0x0F;
  const int a = bytes[1];
  const int b = bytes[2];
  if (type == kNoteOn) {
    note_on(device, channel, a, b);
  } else if (type == kNoteOff) {
    note_off(device, channel, a);
  } else if (type == kController && a == kSustain) {
    pedal(device, channel, b >= 64);
  } else if (type == kController && (a == kAllNotesOff || a == kAllSoundOff)) {
    if (a == kAllSoundOff) {
      pedals_.erase({device, channel});
    }
    std::vector<int> notes;
    for (const auto& [pointer, h] : held_) {
      if (h.device == device && h.channel == channel) {
        notes.push_back(pointer);
      }
    }
    for (const int pointer : notes) {
      if (pedals_.contains({device, channel})) {
        held_[pointer].sustained = true;
      } else {
        let_go(pointer);
      }
    }
  }
}

}  // namespace design
