#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "design/midi_keys.h"
#include "host/world.h"

class RtMidiIn;

namespace desktop {

// MIDI in: every input port of the ALSA sequencer (through RtMidi), opened at start and followed as devices
// are plugged in and out; their notes play the keys (design::MidiKeys). Messages arrive on RtMidi's thread,
// wait in a queue and are handed to the toy on the main thread the moment an SDL event wakes it. A test
// feed puts messages into the same queue. Without a sequencer the program runs on without MIDI.
class MidiInput {
 public:
  explicit MidiInput(host::World& world);
  ~MidiInput();
  MidiInput(const MidiInput&) = delete;
  MidiInput& operator=(const MidiInput&) = delete;

  // Opens the sequencer and its ports; one line for the log either way.
  std::string open();
  // Main thread, now and then (once a second): opens ports that appeared, drops those gone (releasing
  // whatever their notes held).
  void follow_ports();
  // Any thread: one message of `device`, as it came.
  void feed(int device, const std::uint8_t* bytes, std::size_t size);
  // Any thread: the device is gone (the test feed's unplug).
  void unplug(int device);
  // Main thread: hands the queued messages on. True for the wake-up event.
  bool handle(const SDL_Event& event);
  void drain();
  Uint32 wake_event() const { return wake_event_; }
  // The sequencer opened: ports are followed.
  bool listening() const { return listing_ != nullptr; }

 private:
  struct Message {
    int device = 0;
    std::uint8_t bytes[3]{};
    std::size_t size = 0;
    bool gone = false;
  };
  struct Port {
    std::string name;
    int device = 0;
    std::unique_ptr<RtMidiIn> in;
    MidiInput* owner = nullptr;
  };
  static void on_message(double stamp, std::vector<unsigned char>* message, void* user);
  void push(const Message& m);

  host::World& world_;
  design::MidiKeys keys_;
  Uint32 wake_event_ = 0;
  std::mutex mutex_;
  std::vector<Message> queue_;
  std::vector<Message> taken_;
  std::unique_ptr<RtMidiIn> listing_;  // lists the ports; never opens one
  std::vector<std::unique_ptr<Port>> ports_;
  int next_device_ = 1;  // 0 is the test feed's
};

}  // namespace desktop
