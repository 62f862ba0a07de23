/*
 * Plays a text script against the running program: load() parses and checks it, then each tick()
 * carries the commands on as far as they can go. Input goes in as SDL events or MIDI bytes, and
 * results are read back from the world, the latency probe and the sound output. run() is a state
 * machine that returns false to be called again for the same command, with step_, started_ms_ and
 * frames_mark_ holding its progress between calls. The two measure commands hand their presses to
 * a thread, which reports back through measured_. A failure ends the script.
 */
#include "app/desktop/test_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "host/headless.h"

namespace desktop {
namespace {

constexpr Uint32 kWaitMs = 10000;
constexpr double kNoteMatch = 0.99;  // correlation of the output with the clip's first samples

constexpr int kTestFeedDevice = 0;  // the MIDI device the script's messages come from

struct Arity {
  const char* verb;
  std::size_t args;
};
// load() accepts a verb only with exactly this many arguments, and run() indexes c.args without
// checking because of it. A new command needs both an entry here and a branch in run().
constexpr Arity kCommands[] = {
    {"wait-scene", 1},     {"click", 1},        {"touch", 2},       {"slide", 2},      {"lift", 1},
    {"expect-pressed", 2}, {"quiet", 0},        {"expect-note", 1}, {"screenshot", 1}, {"frames", 1},
    {"measure", 2},        {"quit", 0},         {"cpu", 2},         {"go", 1},         {"midi", 3},
    {"midi-unplug", 0},    {"measure-midi", 2}, {"memory", 1}};

// Text that does not start with a number reads as 0.
int number(const std::string& s) { return std::atoi(s.c_str()); }

// Takes its own copy because it sorts. With four values it averages the second and third; with
// none it returns 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : (n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

}  // namespace

std::unique_ptr<TestScript> TestScript::load(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path.string() + ": cannot read";
    return nullptr;
  }
  auto script = std::make_unique<TestScript>();
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    // Everything from a # on is dropped before the words are split, so an argument cannot contain
    // one.
    if (const std::size_t hash = text.find('#'); hash != std::string::npos) {
      text.erase(hash);
    }
    std::istringstream words(text);
    Command c;
    c.line = line;
    // Blank and comment-only lines are skipped but still counted, so the numbers in error messages
    // match the file.
    if (!(words >> c.verb)) {
      continue;
    }
    for (std::string w; words >> w;) {
      c.args.push_back(w);
    }
    const auto* known = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [&](const Arity& a) { return c.verb == a.verb; });
    if (known == std::end(kCommands) || known->args != c.args.size()) {
      error = path.string() + ":" + std::to_string(line) + ": unknown command or wrong arguments: " + text;
      return nullptr;
    }
    script->commands_.push_back(std::move(c));
  }
  // Reserves an SDL event type of the script's own, which push_quiet() posts.
  script->quiet_event_ = SDL_RegisterEvents(1);
  return script;
}

// Destroying a std::thread that is still joinable ends the program. The join also waits out a
// measurement in progress, since that thread uses this object's members.
TestScript::~TestScript() {
  if (measurer_.joinable()) {
    measurer_.join();
  }
}

// Returns true so that run() can return it directly: the command counts as over, and failed_ then
// stops the loop in tick().
bool TestScript::fail(const Command& c, const std::string& message) {
  error_ = "script line " + std::to_string(c.line) + " (" + c.verb + "): " + message;
  failed_ = true;
  return true;
}

// Looks for an object by name first and by tag second. The view gives output pixels while mouse
// events use window coordinates, hence the division: at a pixel_ratio of 2, pixel 640 is window
// position 320.
std::optional<SDL_FPoint> TestScript::window_point(const Context& ctx, const std::string& name) const {
  host::Object o = ctx.world.find_by_name(name);
  if (!o) {
    o = ctx.world.find_by_tag(name);
  }
  if (!o) {
    return std::nullopt;
  }
  const SDL_FPoint px = ctx.view.to_pixels(host::centre_of(o));
  return SDL_FPoint{px.x / ctx.view.pixel_ratio, px.y / ctx.view.pixel_ratio};
}

// Motion and button events use different members of the SDL_Event union, so the type decides which
// one is filled. The measuring thread calls this too, which works because SDL_PushEvent may be
// called from any thread.
void TestScript::push_mouse(const Context& ctx, Uint32 type, SDL_FPoint p) const {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = SDL_GetWindowID(ctx.window);
    e.motion.x = static_cast<Sint32>(std::lround(p.x));
    e.motion.y = static_cast<Sint32>(std::lround(p.y));
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.windowID = SDL_GetWindowID(ctx.window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(std::lround(p.x));
    e.button.y = static_cast<Sint32>(std::lround(p.y));
  }
  SDL_PushEvent(&e);
}

void TestScript::push_finger(const Context& ctx, Uint32 type, int finger, SDL_FPoint p) const {
  int w = 1;
  int h = 1;
  SDL_GetWindowSize(ctx.window, &w, &h);
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  // SDL gives finger positions as fractions of the window: x = 320 in a window 1280 wide is sent
  // as 0.25.
  e.tfinger.x = p.x / static_cast<float>(w);
  e.tfinger.y = p.y / static_cast<float>(h);
  e.tfinger.pressure = 1;
  e.tfinger.windowID = SDL_GetWindowID(ctx.window);
  SDL_PushEvent(&e);
}

void TestScript::push_quiet() const {
  SDL_Event e{};
  e.type = quiet_event_;
  SDL_PushEvent(&e);
}

// Ends the wait of the `screenshot` command, which leaves its path in screenshot_ and returns
// false until screenshot_done_ is set. An error makes the next tick() report failure.
void TestScript::screenshot_saved(const std::string& error) {
  screenshot_.clear();
  screenshot_done_ = true;
  if (!error.empty()) {
    error_ = error;
    failed_ = true;
  }
}

// Commands that finish in one call run one after another within the same tick; the first one that
// has to wait ends it with Running.
TestScript::Status TestScript::tick(Context& c) {
  while (!failed_ && next_ < commands_.size()) {
    // The clock and frame mark are taken while step_ is 0. A command that waits over several ticks
    // must leave step_ non-zero, or its start would move along with it.
    if (step_ == 0) {
      started_ms_ = SDL_GetTicks();
      frames_mark_ = frames_;
    }
    if (!run(commands_[next_], c)) {
      return Status::Running;
    }
    ++next_;
    step_ = 0;
  }
  return failed_ ? Status::Failed : next_ < commands_.size() ? Status::Running : Status::Finished;
}

bool TestScript::run(const Command& c, Context& ctx) {
  const Uint32 waited = SDL_GetTicks() - started_ms_;
  const std::uint64_t frames = frames_ - frames_mark_;
  // Objects are looked up when the command runs, not when the script is loaded, so an earlier
  // command may have created or moved them.
  auto point = [&](const std::string& name) { return window_point(ctx, name); };

  if (c.verb == "wait-scene") {
    if (ctx.world.scene_name() == c.args[0]) {
      return true;
    }
    // Keeps started_ms_ from being taken again on the next tick, so the time limit can run out.
    step_ = 1;
    return waited > kWaitMs ? fail(c, "the scene is still " + ctx.world.scene_name()) : false;
  }
  if (c.verb == "click") {
    if (step_ == 0) {
      const auto p = point(c.args[0]);
      if (!p) {
        return fail(c, "no active object named or tagged " + c.args[0]);
      }
      // The point is remembered so that the release lands where the press did, even if the object
      // has moved since.
      fingers_.assign(1, *p);
      ctx.probe.disarm();
      // The probe is armed before the event is pushed, so time spent in the event queue is part of
      // the latency that expect-note prints.
      ctx.probe.arm(LatencyProbe::Clock::now());
      push_mouse(ctx, SDL_MOUSEBUTTONDOWN, *p);
      step_ = 1;
      return false;
    }
    if (step_ == 1 && frames >= 1) {
      push_mouse(ctx, SDL_MOUSEBUTTONUP, fingers_[0]);
      // A new mark makes the last step wait for a frame after the release, not the one that
      // followed the press.
      frames_mark_ = frames_;
      step_ = 2;
      return false;
    }
    return step_ == 2 && frames >= 1;
  }
  if (c.verb == "touch" || c.verb == "slide" || c.verb == "lift") {
    if (step_ == 1) {
      return frames >= 1;  // handled, and a frame has seen it
    }
    const int finger = number(c.args[0]);
    SDL_FPoint p{};
    // A lift names no object, so its event carries the point (0, 0); the finger number tells which
    // touch ends.
    if (c.verb != "lift") {
      const auto found = point(c.args[1]);
      if (!found) {
        return fail(c, "no active object named or tagged " + c.args[1]);
      }
      p = *found;
    }
    const Uint32 type = c.verb == "touch"   ? SDL_FINGERDOWN
                        : c.verb == "slide" ? SDL_FINGERMOTION
                                            : SDL_FINGERUP;
    push_finger(ctx, type, finger, p);
    step_ = 1;
    return false;
  }
  if (c.verb == "midi" || c.verb == "midi-unplug") {
    if (step_ == 1) {
      return frames >= 1;  // handled, and a frame has seen it
    }
    if (ctx.midi == nullptr) {
      return fail(c, "no MIDI input layer");
    }
    if (c.verb == "midi-unplug") {
      ctx.midi->unplug(kTestFeedDevice);
    } else {
      std::uint8_t bytes[3]{};
      for (std::size_t i = 0; i < 3; ++i) {
        // The arguments are hexadecimal: `midi 90 3c 40` feeds the bytes 144, 60 and 64.
        bytes[i] = static_cast<std::uint8_t>(std::strtoul(c.args[i].c_str(), nullptr, 16));
      }
      ctx.midi->feed(kTestFeedDevice, bytes, 3);
    }
    frames_mark_ = frames_;
    step_ = 1;
    return false;
  }
  if (c.verb == "expect-pressed") {
    // The events of the lines before are handled by now: each waits for a frame after its event.
    const std::string held = ctx.world.pressed_object(number(c.args[0])).name();
    // A dash in the script stands for the empty name, that is, for nothing held.
    const std::string want = c.args[1] == "-" ? std::string() : c.args[1];
    return held == want ? true
                        : fail(c, "pointer " + c.args[0] + " holds '" + held + "', not '" + want + "'");
  }
  if (c.verb == "quiet") {
    if (step_ == 0) {
      push_quiet();
      step_ = 1;
      return false;
    }
    // With no open device there is nothing to wait for, so the command passes at once.
    if (!ctx.audio.is_open() || ctx.probe.silent_buffers() >= 3) {
      return true;
    }
    return waited > kWaitMs ? fail(c, "the output never fell silent") : false;
  }
  if (c.verb == "expect-note") {
    const host::ClipRef clip = ctx.bank.read(c.args[0]);
    if (!clip || clip->pcm.empty()) {
      return fail(c, "no clip " + c.args[0] + " in the bank");
    }
    if (!ctx.audio.is_open()) {
      return fail(c, "no sound device to listen to");
    }
    if (!ctx.probe.ready()) {
      return waited > 3000 ? fail(c, "nothing sounded after the click") : false;
    }
    // The clip's first samples from its first non-zero one (its left channel), against the output.
    const auto stride = static_cast<std::size_t>(clip->channels);
    std::size_t start = 0;
    // `start` counts frames, so it is multiplied by the channel count to index the interleaved
    // samples.
    while (start < clip->frames() && clip->pcm[start * stride] == 0) {
      ++start;
    }
    const auto& out = ctx.probe.capture();
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = 0; i < out.size() && start + i < clip->frames(); ++i) {
      const double x = clip->sample((start + i) * stride);
      const double y = out[i];
      xy += x * y, xx += x * x, yy += y * y;
    }
    // Normalised correlation, which ignores loudness but not shape or a shift in time. For x = (1,
    // 2) and y = (0.5, 1), xy is 2.5, xx 5 and yy 1.25: the match is 1 and the printed gain, xy /
    // xx, is 0.5. If either side is all zeros the match is 0, which avoids dividing by zero and
    // fails the command.
    const double match = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    if (match < kNoteMatch) {
      return fail(
          c, "the output after the click is not " + c.args[0] + " (match " + std::to_string(match) + ")");
    }
    std::printf("script: %s sounds (match %.4f, gain %.3f), %.1f ms after the press\n", c.args[0].c_str(),
                match, xy / xx, ctx.probe.latency_seconds() * 1000);
    std::fflush(stdout);
    return true;
  }
  if (c.verb == "screenshot") {
    if (step_ == 0) {
      screenshot_ = c.args[0];
      screenshot_done_ = false;
      step_ = 1;
      return false;
    }
    return screenshot_done_;
  }
  if (c.verb == "frames") {
    step_ = 1;
    // The max() stops a negative count from turning into a huge unsigned one; 0 passes at once.
    return frames >= static_cast<std::uint64_t>(std::max(0, number(c.args[0])));
  }
  if (c.verb == "measure" || c.verb == "measure-midi") {
    if (step_ == 0) {
      const bool midi = c.verb == "measure-midi";
      // measure-midi has no target on screen, so an unused point stands in for the lookup and
      // passes the check below.
      const auto p = midi ? std::optional<SDL_FPoint>(SDL_FPoint{}) : point(c.args[0]);
      if (!p) {
        return fail(c, "no active object named or tagged " + c.args[0]);
      }
      if (!ctx.audio.is_open()) {
        return fail(c, "no sound device to measure");
      }
      if (midi && ctx.midi == nullptr) {
        return fail(c, "no MIDI input layer");
      }
      // A note of -1 tells the thread to press the mouse instead. MIDI data bytes have seven bits,
      // hence the clamp to 127.
      measure_note_ = midi ? std::clamp(number(c.args[0]), 0, 127) : -1;
      measure(*p, std::max(1, number(c.args[1])), ctx);
      step_ = 1;
      return false;
    }
    // Pairs with the release store at the end of the thread: once true is seen here, latencies_
    // and measure_error_ are completely written and may be read.
    if (!measured_.load(std::memory_order_acquire)) {
      return false;
    }
    measurer_.join();
    if (!measure_error_.empty()) {
      return fail(c, measure_error_);
    }
    std::vector<double> sorted = latencies_;
    std::sort(sorted.begin(), sorted.end());
    const double rate = ctx.audio.rate();
    const double mid = median(sorted);
    // Not empty here: at least one press is made, and each one without an error adds a latency.
    // With 40 presses the index is 38, the 39th smallest; the min() keeps the index inside the
    // list.
    const double p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    const double worst = sorted.back();
    // Seconds per buffer, as `rate` is a double: 480 frames at 48000 Hz give 0.01.
    const double buffer = ctx.audio.buffer_frames() / rate;
    const auto within = std::count_if(sorted.begin(), sorted.end(), [&](double v) { return v <= buffer; });
    const auto within_ms =
        std::count_if(sorted.begin(), sorted.end(), [&](double v) { return v <= buffer + 0.001; });
    const std::string input = ctx.frame_locked_fps > 0
                                  ? "at frame steps of " + std::to_string(ctx.frame_locked_fps) + " fps"
                                  : std::string("on arrival");
    std::printf(
        "latency: %s, %d Hz, buffer %d frames (%.1f ms), input %s: %s to first sample over %zu presses: "
        "median %.0f frames (%.1f ms), 95th percentile %.0f frames (%.1f ms), worst %.0f frames (%.1f ms); "
        "%ld within one buffer, %ld within one buffer + 1 ms\n",
        ctx.audio.driver(), ctx.audio.rate(), ctx.audio.buffer_frames(), buffer * 1000, input.c_str(),
        measure_note_ >= 0 ? "MIDI note on (queued as the sequencer queues it)" : "press", sorted.size(),
        mid * rate, mid * 1000, p95 * rate, p95 * 1000, worst * rate, worst * 1000, static_cast<long>(within),
        static_cast<long>(within_ms));
    std::fflush(stdout);
    return true;
  }
  if (c.verb == "go") {
    if (step_ == 0) {
      ctx.world.load_scene(c.args[0]);
      step_ = 1;
      return false;
    }
    if (ctx.world.scene_name() == c.args[0]) {
      return true;
    }
    return waited > kWaitMs ? fail(c, "the scene is still " + ctx.world.scene_name()) : false;
  }
  if (c.verb == "cpu") {
    if (step_ == 0) {
      cpu_before_ = thread_cpu();
      drawn_before_ = ctx.render != nullptr ? ctx.render->frames_drawn() : 0;
      step_ = 1;
      return false;
    }
    const double seconds = std::max(0, number(c.args[0]));
    if (waited < seconds * 1000) {
      return false;
    }
    // The time that really passed, not the time asked for, since a tick may come late; the summary
    // is worked out over this span.
    const double took = waited / 1000.0;
    const std::uint64_t drawn = ctx.render != nullptr ? ctx.render->frames_drawn() - drawn_before_ : 0;
    std::printf("cpu: %s: %s over %.1f s, %llu frames drawn\n", c.args[1].c_str(),
                cpu_summary(cpu_before_, thread_cpu(), took).c_str(), took,
                static_cast<unsigned long long>(drawn));
    std::fflush(stdout);
    return true;
  }
  if (c.verb == "memory") {
    const Resident memory = resident_memory();
    std::printf("memory: %s: resident %.0f MB (peak %.0f MB)\n", c.args[0].c_str(), memory.now_mb,
                memory.peak_mb);
    std::fflush(stdout);
    return true;
  }
  if (c.verb == "quit") {
    SDL_Event e{};
    e.type = SDL_QUIT;
    // Only asks for the end: the event waits in the queue, and the command itself is finished at
    // once.
    SDL_PushEvent(&e);
    return true;
  }
  return fail(c, "unknown command");
}

// Presses from a thread of its own, so they arrive while the main loop waits, as a child's would: each one
// on a silent output, at a random moment, the probe armed just before the event is pushed. Silence is seen
// right after a buffer, so the pause spans two buffers and two frames: a press may land anywhere in either.
void TestScript::measure(SDL_FPoint p, int presses, const Context& ctx) {
  // The shared results are reset before the thread exists, so this needs no lock.
  measured_.store(false);
  latencies_.clear();
  measure_error_.clear();
  LatencyProbe& probe = ctx.probe;
  // The thread runs on after this call returns, so it holds its own copy of the context instead of
  // a reference to the caller's.
  const Context copy = ctx;
  const int note = measure_note_;
  measurer_ = std::thread([this, p, presses, &probe, copy, note] {
    auto strike = [&](bool down) {
      if (note < 0) {
        push_mouse(copy, down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, p);
        return;
      }
      // Note on and note off for the first MIDI channel, with a velocity of 64 for the press.
      const std::uint8_t on[3]{0x90, static_cast<std::uint8_t>(note), 64};
      const std::uint8_t off[3]{0x80, static_cast<std::uint8_t>(note), 0};
      copy.midi->feed(kTestFeedDevice, down ? on : off, 3);
    };
    // The fixed seed gives the same raw random sequence on every run.
    std::mt19937 random(17);
    const int buffer_ms = 1000 * copy.audio.buffer_frames() / std::max(1, copy.audio.rate());
    const int frame_ms = 1000 / (copy.frame_locked_fps > 0 ? copy.frame_locked_fps : 30);
    // With a 10 ms buffer and no frame lock, a frame counts as 1000 / 30 = 33 ms, so the pause is
    // 0 to 86 ms.
    std::uniform_int_distribution<int> pause_ms(0, 2 * (buffer_ms + frame_ms));
    for (int i = 0; i < presses && measure_error_.empty(); ++i) {
      push_quiet();
      const Uint32 start = SDL_GetTicks();
      while (probe.silent_buffers() < 3) {
        if (SDL_GetTicks() - start > kWaitMs) {
          measure_error_ = "the output never fell silent";
          break;
        }
        SDL_Delay(1);
      }
      SDL_Delay(static_cast<Uint32>(pause_ms(random)));
      probe.disarm();
      probe.arm(LatencyProbe::Clock::now());
      strike(true);
      const Uint32 pressed = SDL_GetTicks();
      while (!probe.ready() && measure_error_.empty()) {
        if (SDL_GetTicks() - pressed > 3000) {
          // Setting the error ends this wait as well as the loop over the presses.
          measure_error_ = "press " + std::to_string(i + 1) + " made no sound";
        }
        SDL_Delay(1);
      }
      if (measure_error_.empty()) {
        latencies_.push_back(probe.latency_seconds());
      }
      probe.disarm();
      // The release is sent after a failed press too, so no button or note stays down.
      strike(false);
      SDL_Delay(10);
    }
    measured_.store(true, std::memory_order_release);
  });
}

}  // namespace desktop
