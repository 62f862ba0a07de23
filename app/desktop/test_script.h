#pragma once

#include <SDL.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/audio_device.h"
#include "app/desktop/clip_library.h"
#include "app/desktop/latency_probe.h"
#include "app/desktop/midi_input.h"
#include "app/desktop/render_thread.h"
#include "app/desktop/renderer.h"
#include "app/desktop/thread_cpu.h"
#include "host/world.h"

namespace desktop {

// A test control channel: a script of commands, one a line ('#' starts a comment), that drives the running
// window through real SDL events (pushed mouse and finger events), checks what it shows and sounds, and
// measures the time from a press to its first sample. Commands:
//   wait-scene NAME        wait (up to 10 s) until the scene NAME is up
//   click NAME             mouse press at the centre of the active object named or tagged NAME, a frame,
//                          release, a frame; the latency probe listens for the next sound
//   touch F NAME | slide F NAME | lift F    finger F goes down on, moves onto, leaves the screen
//   expect-pressed P NAME  the host's pointer P holds a press on NAME ('-': on nothing)
//   quiet                  stop every sound and wait until the output is silent
//   expect-note CLIP       the sound that followed the last click is the bank clip CLIP
//   screenshot FILE        save the next drawn frame as PNG
//   frames N               let N frames pass
//   measure NAME N         N presses on NAME: press to first sample at the output, median and worst
//   go NAME                load the scene NAME straight away (as a button leading there would) and wait for
//   it cpu SECONDS LABEL      each thread's CPU over SECONDS (from /proc), and the frames drawn meanwhile
//   memory LABEL           resident memory now and its peak so far
//   midi B1 B2 B3          a MIDI message (hex bytes, "90 30 64") from the test feed's device, through the
//                          same queue as the sequencer's; its press holds pointer -(1 + channel * 128 + note)
//   midi-unplug            the test feed's device goes away
//   measure-midi NOTE N    N note ons of NOTE from the test feed: MIDI message to first sample
//   quit                   push a quit event (the program must then end cleanly)
class TestScript {
 public:
  struct Command {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
  };
  struct Context {
    host::World& world;
    const View& view;
    SDL_Window* window;
    LatencyProbe& probe;
    const AudioDevice& audio;
    ClipLibrary& bank;
    int frame_locked_fps;
    const RenderThread* render = nullptr;
    MidiInput* midi = nullptr;
  };
  enum class Status { Running, Finished, Failed };

  // The script, or nullopt with `error` naming the line.
  static std::unique_ptr<TestScript> load(const std::filesystem::path& path, std::string& error);
  TestScript() = default;
  ~TestScript();
  TestScript(const TestScript&) = delete;
  TestScript& operator=(const TestScript&) = delete;

  // Once per pass of the main loop, after the events were handled.
  Status tick(Context& c);
  // A frame was stepped and drawn.
  void frame_done() { ++frames_; }
  // The screenshot file wanted after the next draw, or empty.
  const std::filesystem::path& screenshot_wanted() const { return screenshot_; }
  void screenshot_saved(const std::string& error);
  // The event the script sends to stop every sound; the main loop answers it (the mixer's ring has one
  // producer, the main thread).
  bool is_quiet_request(const SDL_Event& e) const { return e.type == quiet_event_; }
  const std::string& error() const { return error_; }

 private:
  bool run(const Command& c, Context& ctx);  // false: not finished yet, look again next pass
  bool fail(const Command& c, const std::string& message);
  std::optional<SDL_FPoint> window_point(const Context& ctx, const std::string& name) const;
  void push_mouse(const Context& ctx, Uint32 type, SDL_FPoint p) const;
  void push_finger(const Context& ctx, Uint32 type, int finger, SDL_FPoint p) const;
  void push_quiet() const;
  void measure(SDL_FPoint p, int presses, const Context& ctx);

  std::vector<Command> commands_;
  std::size_t next_ = 0;
  int step_ = 0;  // progress inside a command that spans passes
  std::uint64_t frames_ = 0;
  std::uint64_t frames_mark_ = 0;
  Uint32 started_ms_ = 0;
  std::filesystem::path screenshot_;
  bool screenshot_done_ = false;
  std::string error_;
  bool failed_ = false;
  Uint32 quiet_event_ = 0;
  std::vector<SDL_FPoint> fingers_;
  std::thread measurer_;
  std::atomic<bool> measured_{false};
  std::string measure_error_;
  int measure_note_ = -1;  // measure-midi: the note fed; -1: mouse presses
  std::vector<double> latencies_;
  std::vector<ThreadCpu> cpu_before_;
  std::uint64_t drawn_before_ = 0;
};

}  // namespace desktop
