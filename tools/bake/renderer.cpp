/*
 * Turns a list of timed notes into interleaved stereo float samples with one FluidSynth synth,
 * kept for the Renderer's whole life so that the SoundFont is loaded once. A render first silences
 * and resets the synth, then selects the programs, sorts the notes into on and off events, and
 * alternates between rendering up to an event and sending it. The tail follows the last event.
 * Renders share the synth and its two block buffers, so calls on one Renderer must not overlap.
 */
#include "tools/bake/renderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bake {

namespace {

constexpr float kSilence = 1e-5F;  // absolute level below which a block counts as silent
// Frames per synth call and the size of Impl's buffers; write() splits longer stretches, so
// neither buffer is overrun.
constexpr int kBlock = 1024;

struct Event {
  long frame;
  bool on;
  int channel;
  int key;
  int velocity;
};

// Warnings and errors go to stderr; the synth's chatter at lower levels is dropped.
void log_to_stderr(int level, const char* message, void*) {
  std::fprintf(stderr, "fluidsynth: %s (level %d)\n", message, level);
}
void log_nothing(int, const char*, void*) {}

}  // namespace

// Owns the FluidSynth handles. They start null, so a half-built Impl can be destroyed when
// create() gives up early.
struct Renderer::Impl {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  int sfont = -1;
  int rate = 48000;
  std::vector<float> left = std::vector<float>(kBlock);
  std::vector<float> right = std::vector<float>(kBlock);

  ~Impl() {
    // The synth goes before the settings it was created from.
    if (synth != nullptr) delete_fluid_synth(synth);
    if (settings != nullptr) delete_fluid_settings(settings);
  }

  // Renders `frames` frames, appending them to `out` (or dropping them when `out` is null).
  // Returns the block peak.
  float write(long frames, std::vector<float>* out) {
    float block_peak = 0.0F;
    while (frames > 0) {
      const int n = static_cast<int>(std::min<long>(frames, kBlock));
      std::fill_n(left.begin(), n, 0.0F);
      std::fill_n(right.begin(), n, 0.0F);
      // Each call also moves the synth's clock on by n frames, even when the samples are dropped.
      fluid_synth_write_float(synth, n, left.data(), 0, 1, right.data(), 0, 1);
      for (int i = 0; i < n; ++i) {
        block_peak = std::max({block_peak, std::abs(left[static_cast<std::size_t>(i)]),
                               std::abs(right[static_cast<std::size_t>(i)])});
        if (out != nullptr) {
          out->push_back(left[static_cast<std::size_t>(i)]);
          out->push_back(right[static_cast<std::size_t>(i)]);
        }
      }
      frames -= n;
    }
    return block_peak;
  }

  // Ends every sound and lets the reverb die out, so the next clip starts from silence.
  void settle() {
    fluid_synth_all_sounds_off(synth, -1);
    // At most about 10 s: at 48000 Hz, 480000 / 1024 gives 468 blocks.
    for (int i = 0; i < 10 * rate / kBlock; ++i) {
      if (write(kBlock, nullptr) < 1e-7F) break;
    }
    // The reset also undoes channel programs, which is why render() selects them after settling.
    fluid_synth_system_reset(synth);
  }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create(const std::filesystem::path& soundfont, int sample_rate,
                                           std::string& error) {
  // Log handlers belong to the whole library, not to one synth, so they are set before the first
  // FluidSynth object exists.
  fluid_set_log_function(FLUID_PANIC, log_to_stderr, nullptr);
  fluid_set_log_function(FLUID_ERR, log_to_stderr, nullptr);
  fluid_set_log_function(FLUID_WARN, log_to_stderr, nullptr);
  fluid_set_log_function(FLUID_INFO, log_nothing, nullptr);
  fluid_set_log_function(FLUID_DBG, log_nothing, nullptr);

  auto impl = std::make_unique<Impl>();
  impl->rate = sample_rate;
  impl->settings = new_fluid_settings();
  if (impl->settings == nullptr) {
    error = "fluidsynth: cannot create settings";
    return nullptr;
  }
  // The synth takes these values when it is created, so they must be set before new_fluid_synth.
  fluid_settings_setnum(impl->settings, "synth.sample-rate", static_cast<double>(sample_rate));
  fluid_settings_setint(impl->settings, "synth.chorus.active", 0);
  fluid_settings_setint(impl->settings, "synth.reverb.active", 1);
  fluid_settings_setint(impl->settings, "synth.polyphony", 256);
  impl->synth = new_fluid_synth(impl->settings);
  if (impl->synth == nullptr) {
    error = "fluidsynth: cannot create a synth";
    return nullptr;
  }
  impl->sfont = fluid_synth_sfload(impl->synth, soundfont.c_str(), 1);
  if (impl->sfont == FLUID_FAILED) {
    error = soundfont.string() + ": cannot load SoundFont";
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::vector<float> Renderer::render(const Performance& performance, double max_tail, std::string& error) {
  Impl& m = *impl_;
  m.settle();
  for (const ProgramSetup& p : performance.programs) {
    if (fluid_synth_program_select(m.synth, p.channel, m.sfont, p.bank, p.program) != FLUID_OK) {
      error = "no GM program " + std::to_string(p.program) + " (bank " + std::to_string(p.bank) +
              ") in the SoundFont";
      return {};
    }
  }

  std::vector<Event> events;
  // Each time is rounded from the start of the clip, so rounding errors do not add up over a long
  // song.
  auto frame_of = [&](double seconds) { return std::lround(seconds * m.rate); };
  for (const NoteEvent& n : performance.notes) {
    events.push_back({frame_of(n.start), true, n.channel, n.key, n.velocity});
    events.push_back({frame_of(n.start + n.length), false, n.channel, n.key, 0});
  }
  // In time order; at the same frame a note-off comes first, so a repeated key is struck again.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
  });

  std::vector<float> out;
  long frame = 0;
  for (const Event& e : events) {
    // Rendering stops exactly at the event's frame before the event is sent. Events at frame 0
    // render nothing first, so their sound begins with the first sample.
    if (e.frame > frame) {
      m.write(e.frame - frame, &out);
      frame = e.frame;
    }
    if (e.on) {
      fluid_synth_noteon(m.synth, e.channel, e.key, e.velocity);
    } else {
      fluid_synth_noteoff(m.synth, e.channel, e.key);
    }
  }
  // The limit is rounded to whole blocks: 2 s at 48000 Hz is 93.75 blocks, so 94. The first tail
  // block cannot end the loop, and the silent block that does is already in the output.
  const long tail_blocks = std::lround(max_tail * m.rate / kBlock);
  for (long i = 0; i < tail_blocks; ++i) {
    if (m.write(kBlock, &out) < kSilence && i > 0) break;
  }
  return out;
}

}  // namespace bake
