/*
 * Carries MIDI messages from RtMidi's callback threads to the thread that runs the SDL event loop.
 * A callback copies its message into a queue under a mutex and wakes the loop with a registered
 * SDL event; handling that event drains the queue into the keys. Ports are followed by polling:
 * each call to follow_ports compares the sequencer's present port names with the open ones, closes
 * those that vanished and opens the new ones. Without a sequencer the program goes on, and
 * following ports does nothing.
 */
#include "app/desktop/midi_input.h"

#include <RtMidi.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace desktop {

namespace {
constexpr const char* kClientName = "StarKeys";
}

MidiInput::MidiInput(host::World& world) : world_(world), keys_(world) {
  // SDL returns the value (Uint32)-1 when no event number is left; push checks for it before
  // sending.
  wake_event_ = SDL_RegisterEvents(1);
}

MidiInput::~MidiInput() {
  // Close the ports first: their callbacks must not run into a half-destroyed queue.
  ports_.clear();
  listing_.reset();
}

std::string MidiInput::open() {
  std::error_code ec;
  if (!std::filesystem::exists("/dev/snd/seq", ec)) {
    return "no MIDI input: there is no ALSA sequencer (/dev/snd/seq); playing on without it";
  }
  try {
    // This input is never opened as a port; it serves to list the ports of others.
    listing_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, std::string(kClientName) + " ports");
  } catch (const RtMidiError& e) {
    return "no MIDI input: the ALSA sequencer did not open (" + e.getMessage() + "); playing on without it";
  }
  follow_ports();
  return "MIDI input: " + std::to_string(ports_.size()) + " port(s) open; devices plugged in later are taken";
}

void MidiInput::follow_ports() {
  if (!listing_) {
    return;
  }
  std::vector<std::string> names;
  try {
    const unsigned int count = listing_->getPortCount();
    for (unsigned int i = 0; i < count; ++i) {
      names.push_back(listing_->getPortName(i));
    }
  } catch (const RtMidiError&) {
    return;  // the sequencer is busy changing: next time
  }
  // Ports gone: their devices let go of every key they hold.
  for (auto it = ports_.begin(); it != ports_.end();) {
    if (std::find(names.begin(), names.end(), (*it)->name) == names.end()) {
      // Copied first, because erasing destroys the Port that holds the number.
      const int device = (*it)->device;
      it = ports_.erase(it);
      keys_.device_gone(device);
    } else {
      ++it;
    }
  }
  for (unsigned int i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    // A prefix test: the program's own client names begin with this text, so it does not connect
    // to itself.
    const bool ours = name.rfind(kClientName, 0) == 0;
    const bool open =
        std::any_of(ports_.begin(), ports_.end(), [&](const auto& p) { return p->name == name; });
    if (ours || open || next_device_ >= design::MidiKeys::kMaxDevices) {
      continue;
    }
    auto port = std::make_unique<Port>();
    port->name = name;
    port->device = next_device_++;
    port->owner = this;
    try {
      port->in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, kClientName);
      port->in->ignoreTypes(true, true, true);  // system exclusive, timing, active sensing
      // The callback keeps this raw pointer. Moving the unique_ptr into the list later leaves the
      // Port at the same address, so it stays valid.
      port->in->setCallback(&MidiInput::on_message, port.get());
      port->in->openPort(i, std::string(kClientName) + " in");
    } catch (const RtMidiError& e) {
      world_.log("MIDI: port " + name + " did not open: " + e.getMessage());
      continue;
    }
    world_.log("MIDI: port " + name + " open");
    ports_.push_back(std::move(port));
  }
}

void MidiInput::on_message(double /*stamp*/, std::vector<unsigned char>* message, void* user) {
  const auto* port = static_cast<const Port*>(user);
  if (message != nullptr) {
    port->owner->feed(port->device, message->data(), message->size());
  }
}

void MidiInput::feed(int device, const std::uint8_t* bytes, std::size_t size) {
  Message m;
  m.device = device;
  // Keeps at most three bytes, enough for a note or controller message. They are copied because
  // RtMidi's buffer is not ours after the callback returns.
  m.size = std::min<std::size_t>(size, 3);
  std::copy(bytes, bytes + m.size, m.bytes);
  push(m);
}

// Goes through the queue like a note, so the keys are let go only after the messages queued before
// it.
void MidiInput::unplug(int device) {
  Message m;
  m.device = device;
  m.gone = true;
  push(m);
}

void MidiInput::push(const Message& m) {
  bool was_empty = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Read under the lock, together with the insertion. If three notes arrive before a drain, the
    // first finds the queue empty and sends the event; the other two ride along with it.
    was_empty = queue_.empty();
    queue_.push_back(m);
  }
  // One wake-up for a burst (a chord comes as several messages at once).
  if (was_empty && wake_event_ != static_cast<Uint32>(-1)) {
    SDL_Event e{};
    e.type = wake_event_;
    SDL_PushEvent(&e);
  }
}

bool MidiInput::handle(const SDL_Event& event) {
  if (event.type != wake_event_) {
    return false;
  }
  drain();
  return true;
}

void MidiInput::drain() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // The swap keeps the lock short: callbacks can queue new messages while the keys work through
    // the taken ones. It relies on taken_ being empty here, which the clear at the end ensures, so
    // queue_ comes out empty and the next push wakes the loop again.
    taken_.swap(queue_);
  }
  for (const Message& m : taken_) {
    if (m.gone) {
      keys_.device_gone(m.device);
    } else {
      keys_.message(m.device, std::span<const std::uint8_t>(m.bytes, m.size));
    }
  }
  taken_.clear();
}

}  // namespace desktop
