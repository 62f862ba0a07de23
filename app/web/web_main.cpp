// The web build's main module: the core and the scenes behind a small C API that the page (app/web/static/)
// drives. The page owns the clock, the canvas, the pointers and the AudioWorklet; this side runs the world,
// exports the draw list into a flat buffer, and records the mixer commands for the page to post on.
//
// Strings go in through one scratch buffer (page → module). What comes out as a block of bytes or records
// comes as a Block (address and length side by side), each export keeping its own.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/web/wire_format.h"
#include "design/art/catalogue.h"
#include "design/install.h"
#include "design/kept_panel.h"
#include "design/midi_keys.h"
#include "design/pictures_ahead.h"
#include "design/scenes/motion_preference.h"
#include "design/scenes/scenes.h"
#include "host/audio_source.h"
#include "host/audio_system.h"
#include "host/draw_list.h"
#include "host/text_fit.h"
#include "host/ui.h"
#include "host/world.h"
#include "keyboard/tune_recorder.h"
#include "shell/kept_data.h"
#include "shell/parent_settings.h"
#include "shell/scene_move.h"
#include "shell/scene_table.h"
#include "shell/take.h"
#include "shell/take_midi.h"
#include "songs/add_song.h"

// The page's canvas measures a line for the text fit, in the font the page set for the text's designed size.
// clang-format off
EM_JS(float, page_measure_line, (const char* line, int length), {
  return Module.measureLine(UTF8ToString(line, length));
});
// clang-format on

namespace {

// Mixer commands go to the page instead of an in-process mixer; the page posts them to the worklet.
class WebOutput : public host::AudioOutput {
 public:
  std::unordered_map<const host::AudioClip*, std::uint32_t> ids;
  std::vector<float> records;
  std::uint64_t frames = 0;  // the worklet's clock, set by the page

  bool push(const host::MixCommand& command) override {
    float clip = -1;
    if (command.kind == host::MixCommand::Kind::Play) {
      const auto it = ids.find(command.clip);
      if (it == ids.end()) {
        return false;  // not a bank clip: the worklet cannot have its samples
      }
      clip = static_cast<float>(it->second);
      if (command.start_at != 0) {
        std::array<float, wire::kCommandFloats> at{};
        at[wire::kCommandKind] = static_cast<float>(wire::kStartAtKind);
        at[wire::kCommandSource] = static_cast<float>(command.source);
        at[wire::kCommandClip] = static_cast<float>(command.start_at & 0xFFFFFFU);
        at[wire::kCommandVolume] = static_cast<float>(command.start_at >> 24U);
        records.insert(records.end(), at.begin(), at.end());
      }
    }
    std::array<float, wire::kCommandFloats> rec{};
    rec[wire::kCommandKind] = static_cast<float>(command.kind);
    // Source ids are small counters; a float carries them exactly below 2^24.
    rec[wire::kCommandSource] = static_cast<float>(command.source);
    rec[wire::kCommandClip] = clip;
    rec[wire::kCommandVolume] = command.volume;
    records.insert(records.end(), rec.begin(), rec.end());
    return true;
  }
  std::uint64_t clock() const override { return frames; }
};

struct App {
  host::World world;
  WebOutput output;
  std::vector<host::ClipRef> clips;  // by id, in the order the page registered them
  std::vector<bool> clip_ready;      // samples are in the worklet
  std::unordered_map<std::string, std::uint32_t> clip_by_name;

  std::unordered_map<const host::Picture*, int> picture_ids;
  std::vector<host::PictureRef> pictures;
  std::unordered_map<const host::Texture*, int> texture_ids;
  std::vector<std::shared_ptr<const host::Texture>> textures;

  host::DrawList list;
  std::vector<float> draw;
  std::string texts;
  std::vector<std::uint32_t> ids_out;
  std::vector<float> commands_out;  // the mixer commands handed to the page by the last sk_commands
  float info[12] = {};
  float fitted_size = 0;               // of the last sk_fit_text
  bool show_log = false;               // the host log goes to the page's console only when the page asks
  std::vector<std::uint8_t> kept_in;   // a stored record on its way in
  std::vector<std::uint8_t> kept_out;  // the store's owed writes on their way out
  std::vector<std::uint8_t> midi_out;  // a take's MIDI file on its way out
  std::vector<float> score;            // a take's mixer commands on their way to the worklet's render
  bool started = false;
  design::MidiKeys midi{world};             // notes from the page's Web MIDI inputs
  std::optional<std::string> told_waiting;  // the scene the page was last told waits at the gate
  std::string told_shown;                   // the scene the page was last told is on the screen
  design::PicturesAhead ahead;              // the pictures the page draws ahead in slices
};

App* g_app = nullptr;
char g_scratch[4096];

App& app() {
  if (g_app == nullptr) {
    g_app = new App();
    g_app->world.audio().set_output(&g_app->output);
  }
  return *g_app;
}

std::string_view scratch(int length) {
  if (length < 0 || length > static_cast<int>(sizeof g_scratch)) {
    return {};
  }
  return {g_scratch, static_cast<std::size_t>(length)};
}

int picture_id(App& a, const host::PictureRef& picture) {
  if (!picture || !picture->texture) {
    return -1;
  }
  const auto it = a.picture_ids.find(picture.get());
  if (it != a.picture_ids.end()) {
    return it->second;
  }
  // Keep the picture alive so its address (the key) is never reused by another one.
  const int id = static_cast<int>(a.pictures.size());
  a.pictures.push_back(picture);
  a.picture_ids.emplace(picture.get(), id);
  if (a.texture_ids.find(picture->texture.get()) == a.texture_ids.end()) {
    a.texture_ids.emplace(picture->texture.get(), static_cast<int>(a.textures.size()));
    a.textures.push_back(picture->texture);
  }
  return id;
}

// What an export that answers with bytes or records returns: where they are and how many (bytes, or
// records, as the export says), side by side in the module's memory. Each export has a block of its own, so
// its answer does not depend on what is called after it: a text answer stays until its export is called
// again, a list of records until the core next runs.
struct Block {
  std::uint32_t data;
  std::int32_t length;
};

const Block* give(Block& block, const void* data, std::size_t length) {
  block = {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data)),
           static_cast<std::int32_t>(length)};
  return &block;
}

// One export's text answer and its block.
struct TextAnswer {
  std::string text;
  Block block{};
  const Block* give(std::string s) {
    text = std::move(s);
    return ::give(block, text.data(), text.size());
  }
};

void append_json_string(std::string& out, std::string_view s) {
  out += '"';
  for (const char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += ' ';
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(v));
  return buf;
}

}  // namespace

namespace {

// Records mixer commands, each stamped with the mixer frame before whose render it applies.
class ScoreOutput : public host::AudioOutput {
 public:
  explicit ScoreOutput(WebOutput& ids) : ids_(ids) {}
  std::vector<float> records;  // frame, then a command record as WebOutput writes it
  std::uint64_t frames = 0;

  bool push(const host::MixCommand& command) override {
    ids_.records.clear();
    if (!ids_.push(command)) {
      return false;
    }
    for (std::size_t i = 0; i < ids_.records.size(); i += wire::kCommandFloats) {
      records.push_back(static_cast<float>(frames));
      records.insert(records.end(), ids_.records.begin() + static_cast<std::ptrdiff_t>(i),
                     ids_.records.begin() + static_cast<std::ptrdiff_t>(i + wire::kCommandFloats));
    }
    ids_.records.clear();
    return true;
  }
  std::uint64_t clock() const override { return frames; }

 private:
  WebOutput& ids_;
};

const KeptTake* take_by_key(std::string_view key) {
  for (const KeptTake& t : KeptData::of(app().world).shelf().takes()) {
    if (take_key(t.id) == key) {
      return &t;
    }
  }
  return nullptr;
}

}  // namespace

extern "C" {

// The page writes UTF-8 arguments here before a call that takes a length.
EMSCRIPTEN_KEEPALIVE char* sk_scratch() { return g_scratch; }

// Registers a bank clip (name in scratch) whose samples will live in the worklet; returns its id.
EMSCRIPTEN_KEEPALIVE int sk_add_clip(int name_length, int channels, int frames) {
  App& a = app();
  const std::string name(scratch(name_length));
  if (name.empty() || frames <= 0 || a.clip_by_name.count(name) != 0) {
    return -1;
  }
  auto clip = std::make_shared<host::AudioClip>();
  clip->name = name;
  clip->channels = channels == 2 ? 2 : 1;
  clip->external_frames = static_cast<std::size_t>(frames);
  const auto id = static_cast<std::uint32_t>(a.clips.size());
  a.output.ids.emplace(clip.get(), id);
  a.clips.push_back(std::move(clip));
  a.clip_ready.push_back(false);
  a.clip_by_name.emplace(name, id);
  return static_cast<int>(id);
}

// The device asks for reduced motion (1) or not (0): the celebration's burst is then smaller and calm.
EMSCRIPTEN_KEEPALIVE void sk_set_calm_motion(int calm) { design::set_calm_motion(app().world, calm != 0); }

// The worklet has the samples of clip `id`: scenes that use it may load.
EMSCRIPTEN_KEEPALIVE void sk_clip_ready(int id) {
  App& a = app();
  if (id >= 0 && id < static_cast<int>(a.clip_ready.size())) {
    a.clip_ready[static_cast<std::size_t>(id)] = true;
  }
}

// The worklet is letting clip `id` go: a scene that uses it has to load it again.
EMSCRIPTEN_KEEPALIVE void sk_clip_unready(int id) {
  App& a = app();
  if (id >= 0 && id < static_cast<int>(a.clip_ready.size())) {
    a.clip_ready[static_cast<std::size_t>(id)] = false;
  }
}

// The scene the app starts on (text answer).
EMSCRIPTEN_KEEPALIVE const Block* sk_first_scene() {
  static TextAnswer answer;
  return answer.give(std::string(design::kFirstScene));
}

// Every scene's name, one a line (text answer).
EMSCRIPTEN_KEEPALIVE const Block* sk_scene_names() {
  static TextAnswer answer;
  std::string out;
  for (const std::string& name : design::scene_names()) {
    out += name;
    out += '\n';
  }
  return answer.give(std::move(out));
}

// The keyboard screens, the piano first, one a line (text answer).
EMSCRIPTEN_KEEPALIVE const Block* sk_keyboard_scenes() {
  static TextAnswer answer;
  std::string out;
  for (const scene_table::Scene& scene : scene_table::kScenes) {
    if (scene.role == scene_table::Role::Keyboard) {
      out += scene.name;
      out += '\n';
    }
  }
  return answer.give(std::move(out));
}

// Ids of the bank clips a scene (name in scratch) needs, as uint32s; unknown names are skipped.
EMSCRIPTEN_KEEPALIVE const Block* sk_scene_clips(int name_length) {
  static Block block;
  App& a = app();
  a.ids_out.clear();
  for (const std::string& name : design::scene_clips(scratch(name_length))) {
    const auto it = a.clip_by_name.find(name);
    if (it != a.clip_by_name.end()) {
      a.ids_out.push_back(it->second);
    }
  }
  return give(block, a.ids_out.data(), a.ids_out.size());
}

// Language code in scratch ("ja-JP", "en"...), random seed, viewport size in pixels. Builds the scenes and
// loads the first one: the page has loaded its clips before.
EMSCRIPTEN_KEEPALIVE int sk_init(int lang_length, int seed, float width, float height) {
  App& a = app();
  if (a.started) {
    return 0;
  }
  a.started = true;
  a.world.device().system_language = host::parse_language(scratch(lang_length));
  a.world.device().random.reseed(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
  a.world.camera().screen_width = width;
  a.world.camera().screen_height = height;
  a.world.device().log_sink = [&a](std::string_view line) {
    if (a.show_log) {
      const std::string s(line);
      emscripten_log(EM_LOG_CONSOLE, "%s", s.c_str());
    }
  };
  design::install(a.world, [&a](std::string_view name) -> host::ClipRef {
    const auto it = a.clip_by_name.find(std::string(name));
    return it == a.clip_by_name.end() ? host::ClipRef{} : a.clips[it->second];
  });
  // A requested scene waits until every clip it names is in the worklet and the pictures it opens with are
  // drawn ahead (sk_draw_pictures), so that opening it is never one long task of drawing.
  a.world.set_scene_gate([&a](std::string_view scene) {
    if (a.ahead.left_for(scene) > 0) {
      return false;
    }
    for (const std::string& name : design::scene_clips(scene)) {
      const auto it = a.clip_by_name.find(name);
      if (it != a.clip_by_name.end() && !a.clip_ready[it->second]) {
        return false;
      }
    }
    return true;
  });
  return a.world.load_scene_now(std::string(design::kFirstScene)) ? 1 : 0;
}

// Draws pictures ahead, in the order of design/pictures_ahead.h, until `budget_ms` has passed (a picture is
// never split, so one slow picture overruns it); returns how many are left. Callable before sk_init: the
// page draws the title's pictures while the start screen loads.
EMSCRIPTEN_KEEPALIVE int sk_draw_pictures(double budget_ms) {
  return static_cast<int>(app().ahead.draw(budget_ms));
}

// How many of the pictures the scene named in scratch opens with are not drawn ahead yet.
EMSCRIPTEN_KEEPALIVE int sk_scene_pictures_left(int name_length) {
  return static_cast<int>(app().ahead.left_for(scratch(name_length)));
}

// The figures of the drawing ahead, as JSON: drawn, total, the catalogue's textures the screens drew
// themselves (byScreens: a screen opened before its pictures were in), ms in all, the slowest single picture,
// and the pictures that alone overran their slice's budget as [name, ms].
EMSCRIPTEN_KEEPALIVE const Block* sk_pictures_ahead() {
  static TextAnswer answer;
  const design::PicturesAhead& ahead = app().ahead;
  std::array<char, 128> numbers{};
  const std::size_t by_screens = design::drawn_on_this_thread().textures - ahead.textures_drawn();
  std::snprintf(numbers.data(), numbers.size(),
                R"({"drawn":%zu,"total":%zu,"byScreens":%zu,"ms":%.1f,"longestMs":%.2f,"longest":)",
                ahead.total() - ahead.left(), ahead.total(), by_screens, ahead.ms(), ahead.longest_ms());
  std::string out = numbers.data();
  append_json_string(out, ahead.longest());
  out += R"(,"overruns":[)";
  for (const design::PicturesAhead::Overrun& o : ahead.overruns()) {
    out += out.back() == '[' ? "[" : ",[";
    append_json_string(out, o.name);
    std::snprintf(numbers.data(), numbers.size(), ",%.2f]", o.ms);
    out += numbers.data();
  }
  return answer.give(out + "]}");
}

// Whether the host log (components' diagnostic lines, for people) reaches the page's console.
EMSCRIPTEN_KEEPALIVE void sk_show_log(int on) { app().show_log = on != 0; }

// The parents' settings for the page to keep: bit 0 the child lock, bits 1-3 the volume step, bits 4-5 the
// play-time limit's step.
EMSCRIPTEN_KEEPALIVE int sk_parent_settings() {
  const parent::Settings& s = parent::settings(app().world);
  return (s.locked ? 1 : 0) | (s.volume_step << 1) | (s.play_limit_step << 4);
}

// Restores what the page kept (after sk_init); a step outside the caps falls back to the loudest, a limit
// outside the steps to none. The same limit again leaves the play time running.
EMSCRIPTEN_KEEPALIVE void sk_set_parent_settings(int locked, int volume_step, int limit_step) {
  if (g_app == nullptr || !g_app->started) {
    return;
  }
  parent::set_locked(g_app->world, locked != 0);
  parent::set_volume_step(g_app->world, volume_step);
  if (limit_step != parent::settings(g_app->world).play_limit_step) {
    parent::set_play_limit_step(g_app->world, limit_step);
  }
}

// The play time for the page to keep, so that a reload neither restarts it nor ends a rest: seconds played
// since the limit was set or the last rest ended, whether the toy rests, and the share of the volume left
// while a rest begins (1 while playing).
EMSCRIPTEN_KEEPALIVE double sk_play_seconds() { return parent::play_clock(app().world).played; }
EMSCRIPTEN_KEEPALIVE int sk_resting() { return parent::play_clock(app().world).resting ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE double sk_rest_fade() {
  const parent::PlayClock& clock = parent::play_clock(app().world);
  return clock.resting ? clock.fade : 1.0;
}

// Restores the kept play time, after sk_set_parent_settings has set the limit.
EMSCRIPTEN_KEEPALIVE void sk_set_play_clock(double played, int resting) {
  if (g_app == nullptr || !g_app->started) {
    return;
  }
  parent::restore_play_clock(g_app->world, played, resting != 0);
}

EMSCRIPTEN_KEEPALIVE void sk_resize(float width, float height) {
  App& a = app();
  a.world.camera().screen_width = width;
  a.world.camera().screen_height = height;
}

EMSCRIPTEN_KEEPALIVE void sk_set_audio_clock(double frames) {
  app().output.frames = frames > 0 ? static_cast<std::uint64_t>(frames) : 0;
}

// The page made its audio context again: every voice sounding or scheduled then is gone.
EMSCRIPTEN_KEEPALIVE void sk_audio_cut() { app().world.audio().voices_cut(); }

// One step of the world. Returns the wire::FrameEvent bits of what changed for the page: the page looks at
// the waiting scene and the shown one only when told.
EMSCRIPTEN_KEEPALIVE int sk_frame(double dt) {
  if (g_app == nullptr || !g_app->started) {
    return 0;
  }
  App& a = *g_app;
  a.world.step(dt);
  int events = 0;
  const std::optional<std::string>& waiting = a.world.pending_scene();
  if (waiting && a.told_waiting != waiting) {
    events |= wire::kSceneWaiting;
  }
  a.told_waiting = waiting;
  if (a.world.scene_name() != a.told_shown) {
    a.told_shown = a.world.scene_name();
    events |= wire::kSceneShown;
  }
  return events;
}

EMSCRIPTEN_KEEPALIVE int sk_target_frame_rate() { return app().world.target_frame_rate(); }

// Input, handled at once. Points are viewport pixels, origin at the lower left, y up.
EMSCRIPTEN_KEEPALIVE void sk_pointer_down(int pointer, float x, float y) {
  if (g_app != nullptr && g_app->started) {
    g_app->world.press_screen({x, y}, pointer);
  }
}

// Returns 1 when the pointer was down (its release went to the world), 0 for a pointer not down.
EMSCRIPTEN_KEEPALIVE int sk_pointer_up(int pointer) {
  if (g_app == nullptr || !g_app->started || !g_app->world.pointer_is_down(pointer)) {
    return 0;
  }
  g_app->world.release(pointer);
  return 1;
}

// A finger that slides off what it pressed releases it (it does not press what it slides onto).
// Returns 1 when the pointer is down (the move went to the world), 0 otherwise.
EMSCRIPTEN_KEEPALIVE int sk_pointer_move(int pointer, float x, float y) {
  if (g_app == nullptr || !g_app->started || !g_app->world.pointer_is_down(pointer)) {
    return 0;
  }
  g_app->world.slide_screen({x, y}, pointer);
  return 1;
}

// How many pointers are down now.
EMSCRIPTEN_KEEPALIVE int sk_pointers_down() {
  return g_app != nullptr ? static_cast<int>(g_app->world.pointers_down()) : 0;
}

// One complete MIDI message (its `length` bytes in the scratch buffer) from the page's input `device`.
EMSCRIPTEN_KEEPALIVE void sk_midi(int device, int length) {
  if (g_app == nullptr || !g_app->started || length <= 0 || length > static_cast<int>(sizeof g_scratch) ||
      device < 0 || device >= design::MidiKeys::kMaxDevices) {
    return;
  }
  g_app->midi.message(device,
                      {reinterpret_cast<const std::uint8_t*>(g_scratch), static_cast<std::size_t>(length)});
}

// The input went away (unplugged, access lost): its keys let go.
EMSCRIPTEN_KEEPALIVE void sk_midi_gone(int device) {
  if (g_app != nullptr && g_app->started && device >= 0 && device < design::MidiKeys::kMaxDevices) {
    g_app->midi.device_gone(device);
  }
}

// How many notes hold a key now (for tests).
EMSCRIPTEN_KEEPALIVE int sk_midi_held() {
  return g_app != nullptr ? static_cast<int>(g_app->midi.held()) : 0;
}

// Presses of the parents' panel's MIDI button since the last call: the page asks the browser for access.
EMSCRIPTEN_KEEPALIVE int sk_midi_asks() {
  return g_app != nullptr ? parent::take_midi_asks(g_app->world) : 0;
}

// Presses of the parents' panel's song-file button since the last call: the page opens its file picker.
EMSCRIPTEN_KEEPALIVE int sk_song_file_asks() {
  return g_app != nullptr ? parent::take_song_file_asks(g_app->world) : 0;
}

// Where the page's MIDI access stands (0 not asked, 1 on, 2 refused, 3 missing in this browser).
EMSCRIPTEN_KEEPALIVE void sk_set_midi_state(int state) {
  if (g_app != nullptr && state >= 0 && state <= static_cast<int>(parent::MidiState::Missing)) {
    parent::set_midi_state(g_app->world, static_cast<parent::MidiState>(state));
  }
}

// A Standard MIDI File (`length` bytes at `bytes`, from malloc) becomes a song; its name is the scratch's
// first `name_length` bytes. The result is 1 when added; the one line for the parent goes to the songs page.
EMSCRIPTEN_KEEPALIVE int sk_import_song(const std::uint8_t* bytes, int length, int name_length) {
  if (g_app == nullptr || !g_app->started || bytes == nullptr || length < 0) {
    return 0;
  }
  const songs::AddedSong added = songs::add_song_from_file(
      g_app->world, {bytes, static_cast<std::size_t>(length)}, std::string(scratch(name_length)));
  parent::set_song_line(g_app->world, added.line);
  return added.added ? 1 : 0;
}

// The name of the object a press at that screen point would go to, or an empty string (for tests: the
// press mapping without pressing anything).
EMSCRIPTEN_KEEPALIVE const Block* sk_hit_name(float x, float y) {
  static TextAnswer answer;
  std::string name;
  if (g_app != nullptr && g_app->started) {
    host::World& w = g_app->world;
    name = w.press_target(w.camera().screen_to_world({x, y})).name();
  }
  return answer.give(std::move(name));
}

// The name of the object that pointer's press went to, or an empty string (for tests).
EMSCRIPTEN_KEEPALIVE const Block* sk_pressed_name(int pointer) {
  static TextAnswer answer;
  return answer.give(app().world.pressed_object(pointer).name());
}

// The names of what the pointers down hold, one a line, lowest pointer first (a pointer on nothing adds
// none).
EMSCRIPTEN_KEEPALIVE const Block* sk_held_names() {
  static TextAnswer answer;
  const host::World& world = app().world;
  std::string out;
  for (const int pointer : world.pointers_held()) {
    const std::string name = world.pressed_object(pointer).name();
    if (!name.empty()) {
      out += name;
      out += '\n';
    }
  }
  return answer.give(std::move(out));
}

// The page is going away from the screen: every sound stops as if its source had been stopped, so a song
// that was playing ends and its button flips back on the next frame.
EMSCRIPTEN_KEEPALIVE void sk_stop_sounds() {
  if (g_app == nullptr || !g_app->started) {
    return;
  }
  g_app->world.for_each_object([](host::Object o, int) {
    auto* source = o.get<host::AudioSource>();
    if (source != nullptr && source->is_playing()) {
      source->stop();
    }
  });
}

EMSCRIPTEN_KEEPALIVE void sk_space() {
  if (g_app != nullptr && g_app->started) {
    g_app->world.press_space();
  }
}

// The mixer commands recorded since the last call, taken: one wire::kCommandFloats record each (the
// length counts records).
EMSCRIPTEN_KEEPALIVE const Block* sk_commands() {
  static Block block;
  App& a = app();
  a.commands_out.swap(a.output.records);
  a.output.records.clear();
  return give(block, a.commands_out.data(), a.commands_out.size() / wire::kCommandFloats);
}

// The scene waiting at the gate, or an empty string.
EMSCRIPTEN_KEEPALIVE const Block* sk_pending_scene() {
  static TextAnswer answer;
  const auto& pending = app().world.pending_scene();
  return answer.give(pending ? *pending : std::string());
}

// Asks for a scene by name (in scratch) as a navigation button would; it passes the same scene gate. For
// tests and tools; false for an unknown name.
EMSCRIPTEN_KEEPALIVE int sk_load_scene(int name_length) {
  App& a = app();
  const std::string name(scratch(name_length));
  if (!a.started || !a.world.has_scene(name)) {
    return 0;
  }
  a.world.load_scene(name);
  return 1;
}

EMSCRIPTEN_KEEPALIVE const Block* sk_scene_name() {
  static TextAnswer answer;
  return answer.give(app().world.scene_name());
}

// The layouts and kinds of the command and draw records (text answer, JSON): the page reads them at start.
EMSCRIPTEN_KEEPALIVE const Block* sk_wire() {
  static TextAnswer answer;
  return answer.give(wire::describe());
}

// The draw list as one wire::kDrawFloats record per item (the length counts records); texts are bytes of
// sk_draw_texts.
EMSCRIPTEN_KEEPALIVE const Block* sk_draw() {
  static Block block;
  App& a = app();
  a.world.draw_list(a.list);
  a.draw.clear();
  a.texts.clear();
  for (const host::DrawItem& item : a.list) {
    const host::Affine& t = item.transform;
    const bool text = item.kind == host::DrawItem::Kind::Text;
    std::array<float, wire::kDrawFloats> rec{};
    rec[wire::kDrawKind] = static_cast<float>(item.kind);
    rec[wire::kA] = t.ax.x;
    rec[wire::kB] = t.ax.y;
    rec[wire::kC] = t.ay.x;
    rec[wire::kD] = t.ay.y;
    rec[wire::kE] = t.t.x;
    rec[wire::kF] = t.t.y;
    rec[wire::kWidth] = item.size.x;
    rec[wire::kHeight] = item.size.y;
    rec[wire::kPivotX] = item.pivot.x;
    rec[wire::kPivotY] = item.pivot.y;
    rec[wire::kRed] = item.color.r;
    rec[wire::kGreen] = item.color.g;
    rec[wire::kBlue] = item.color.b;
    rec[wire::kAlpha] = item.color.a;
    rec[wire::kPicture] = text ? -1.0F : static_cast<float>(picture_id(a, item.picture));
    rec[wire::kImageType] = static_cast<float>(item.image_type);
    rec[wire::kTextOffset] = static_cast<float>(a.texts.size());
    rec[wire::kTextLength] = static_cast<float>(item.text.size());
    rec[wire::kFontSize] = item.font_size;
    a.draw.insert(a.draw.end(), rec.begin(), rec.end());
    a.texts += item.text;
  }
  return give(block, a.draw.data(), a.list.size());
}
EMSCRIPTEN_KEEPALIVE const char* sk_draw_texts() { return app().texts.data(); }

// Fits text item `index` of the last sk_draw to its rectangle (host/text_fit.h), measured by the page's
// Module.measureLine: the lines joined by '\n'; sk_fitted_size gives the size
// to draw them at.
EMSCRIPTEN_KEEPALIVE const Block* sk_fit_text(int index) {
  static TextAnswer answer;
  App& a = app();
  a.fitted_size = 0;
  if (index < 0 || index >= static_cast<int>(a.list.size())) {
    return answer.give(std::string());
  }
  const host::DrawItem& item = a.list[static_cast<std::size_t>(index)];
  const host::FittedText fit = host::fit_text(
      item.text, item.size.x, item.size.y, item.font_size,
      [](std::string_view line) { return page_measure_line(line.data(), static_cast<int>(line.size())); });
  a.fitted_size = fit.size;
  std::string joined;
  for (std::size_t k = 0; k < fit.lines.size(); ++k) {
    joined += (k > 0 ? "\n" : "") + fit.lines[k];
  }
  return answer.give(std::move(joined));
}
EMSCRIPTEN_KEEPALIVE float sk_fitted_size() { return app().fitted_size; }

// A picture's placement: one wire::PictureField record (texture pixels; rows bottom-up).
EMSCRIPTEN_KEEPALIVE const float* sk_picture(int id) {
  App& a = app();
  if (id < 0 || id >= static_cast<int>(a.pictures.size())) {
    return nullptr;
  }
  const host::Picture& p = *a.pictures[static_cast<std::size_t>(id)];
  static_assert(wire::kPictureFloats <= sizeof a.info / sizeof a.info[0],
                "the picture record fits the info block");
  a.info[wire::kPictureTexture] = static_cast<float>(a.texture_ids[p.texture.get()]);
  a.info[wire::kPictureX] = p.rect.x;
  a.info[wire::kPictureY] = p.rect.y;
  a.info[wire::kPictureWidth] = p.rect.width;
  a.info[wire::kPictureHeight] = p.rect.height;
  a.info[wire::kBorderLeft] = p.border.left;
  a.info[wire::kBorderBottom] = p.border.bottom;
  a.info[wire::kBorderRight] = p.border.right;
  a.info[wire::kBorderTop] = p.border.top;
  return a.info;
}

// A texture's RGBA8 rows, bottom-up; width and height go to `size` (two ints).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* sk_texture(int id, int* size) {
  App& a = app();
  if (id < 0 || id >= static_cast<int>(a.textures.size())) {
    return nullptr;
  }
  const host::Texture& t = *a.textures[static_cast<std::size_t>(id)];
  if (t.rgba.size() != static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4) {
    return nullptr;
  }
  size[0] = t.width;
  size[1] = t.height;
  return t.rgba.data();
}

// For tests and tools: the items of the last sk_draw as JSON, with object names, tags, picture names,
// texts and their world-space corners.
EMSCRIPTEN_KEEPALIVE const Block* sk_describe() {
  static TextAnswer answer;
  App& a = app();
  std::string out = "[";
  for (const host::DrawItem& item : a.list) {
    if (out.size() > 1) {
      out += ',';
    }
    const host::Affine& t = item.transform;
    const float x0 = -item.pivot.x * item.size.x;
    const float y0 = -item.pivot.y * item.size.y;
    const float x1 = x0 + item.size.x;
    const float y1 = y0 + item.size.y;
    float min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
    for (const host::Vec2 c : {host::Vec2{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
      const host::Vec3 p = t.apply({c.x, c.y, 0});
      min_x = std::fmin(min_x, p.x);
      min_y = std::fmin(min_y, p.y);
      max_x = std::fmax(max_x, p.x);
      max_y = std::fmax(max_y, p.y);
    }
    out += "{\"name\":";
    append_json_string(out, item.object.name());
    out += ",\"tag\":";
    append_json_string(out, item.object.tag());
    out += ",\"pressable\":";
    out += a.world.has_press_wiring(item.object) ? "true" : "false";
    out += ",\"kind\":\"";
    out += item.kind == host::DrawItem::Kind::Text ? "text" : "picture";
    out += "\",\"picture\":";
    append_json_string(out, item.picture ? item.picture->name : std::string());
    out += ",\"text\":";
    append_json_string(out, item.text);
    out += ",\"color\":[" + number(item.color.r) + "," + number(item.color.g) + "," + number(item.color.b) +
           "," + number(item.color.a) + "]";
    out +=
        ",\"box\":[" + number(min_x) + "," + number(min_y) + "," + number(max_x) + "," + number(max_y) + "]}";
  }
  out += "]";
  return answer.give(std::move(out));
}

// ---- what the family keeps: the page's IndexedDB holds the records, the core reads and makes them ----

// A buffer of `size` bytes for one record the page hands in (valid until the next call).
EMSCRIPTEN_KEEPALIVE std::uint8_t* sk_kept_buffer(int size) {
  App& a = app();
  a.kept_in.assign(static_cast<std::size_t>(std::max(size, 0)), 0);
  return a.kept_in.data();
}

// One stored record of kind `kind` (1 takes, 2 stickers, 3 songs), its bytes in sk_kept_buffer; a stored
// value that is not bytes at all comes as an empty buffer and is counted as another program's.
EMSCRIPTEN_KEEPALIVE void sk_kept_load(int kind) {
  App& a = app();
  KeptData::of(a.world).load_record(static_cast<kept::KeptKind>(kind), a.kept_in);
}

// The writes the store owes since the last call (bytes), each: kind (1 byte), key length (2), key, record
// length (4; 0: delete the key), record. Little-endian.
EMSCRIPTEN_KEEPALIVE const Block* sk_kept_changes() {
  static Block block;
  App& a = app();
  kept::ByteWriter w;
  for (const KeptChange& c : KeptData::of(a.world).take_changes()) {
    w.u8(static_cast<std::uint8_t>(c.kind));
    w.u16(static_cast<std::uint16_t>(c.key.size()));
    w.raw({reinterpret_cast<const std::uint8_t*>(c.key.data()), c.key.size()});
    w.u32(static_cast<std::uint32_t>(c.record.size()));
    w.raw(c.record);
  }
  a.kept_out = w.take();
  return give(block, a.kept_out.data(), a.kept_out.size());
}

// The store refused a write: 1 full, 2 another failure named by the text in scratch; 0 all kept again.
EMSCRIPTEN_KEEPALIVE void sk_kept_problem(int problem, int length) {
  using P = KeptData::StoreProblem;
  const P kind = problem == 1 ? P::Full : problem == 2 ? P::Failed : P::None;
  KeptData::of(app().world).set_store_problem(kind, std::string(scratch(length)));
}

// What is kept, for the page's tests and tools (JSON text answer).
EMSCRIPTEN_KEEPALIVE const Block* sk_kept_summary() {
  static TextAnswer answer;
  const KeptData& d = KeptData::of(app().world);
  std::string out = "{\"takes\":[";
  for (const KeptTake& t : d.shelf().takes()) {
    out += (out.back() == '[' ? "" : ",");
    out += "{\"key\":\"" + take_key(t.id) + "\",\"made\":" + std::to_string(t.made) +
           ",\"colour\":" + std::to_string(t.look.colour) + ",\"figure\":" + std::to_string(t.look.figure) +
           ",\"voice\":";
    append_json_string(out, t.take.voice);
    out += ",\"presses\":" + std::to_string(t.take.presses()) +
           ",\"events\":" + std::to_string(t.take.events.size()) + ",\"pressClocks\":[";
    // Each press's audio clock since the take began: what a playback must keep to the sample.
    bool first = true;
    for (const TakeEvent& e : t.take.events) {
      if (e.press) {
        out += (first ? "" : ",") + std::to_string(e.clock);
        first = false;
      }
    }
    out += "]}";
  }
  out += "],\"stickers\":[";
  for (const Sticker& s : d.stickers().stickers()) {
    out += (out.back() == '[' ? "" : ",");
    out += "{\"key\":\"" + s.key() + "\",\"first\":" + std::to_string(s.first) +
           ",\"last\":" + std::to_string(s.last) + ",\"times\":" + std::to_string(s.times) + "}";
  }
  out += "],\"songs\":[";
  for (const ImportedSong& s : d.songs()) {
    out += (out.back() == '[' ? "" : ",");
    out += "{\"key\":\"" + song_key(s.id) + "\",\"added\":" + std::to_string(s.added) + ",\"title\":";
    append_json_string(out, s.title);
    out += ",\"notes\":" + std::to_string(s.notes.size()) + "}";
  }
  const kept::Skipped k = d.skipped_total();
  out += "],\"skipped\":{\"corrupt\":" + std::to_string(k.corrupt) + ",\"newer\":" + std::to_string(k.newer) +
         ",\"foreign\":" + std::to_string(k.foreign) + "},\"problem\":";
  append_json_string(out, KeptPanel::store_line(d, KeptPanel::japanese(app().world)));
  out += "}";
  return answer.give(std::move(out));
}

// Whether the parents' panel is open now (the page then asks the browser to keep its storage).
EMSCRIPTEN_KEEPALIVE int sk_parent_panel_open() {
  return g_app != nullptr && g_app->started && g_app->world.find_by_name("ParentPanel") ? 1 : 0;
}

// ---- sending a take: the page shares or downloads its MIDI file and its WAV (rendered by the worklet) ----

// The keys of the takes a parent asked to send since the last call, one a line (text answer).
EMSCRIPTEN_KEEPALIVE const Block* sk_take_sends() {
  static TextAnswer answer;
  std::string out;
  for (const std::uint64_t id : KeptData::of(app().world).take_sends()) {
    out += take_key(id) + "\n";
  }
  return answer.give(std::move(out));
}

// The take's file name without extension (key in scratch; text answer, empty for no such take).
EMSCRIPTEN_KEEPALIVE const Block* sk_take_file_name(int key_length) {
  static TextAnswer answer;
  const KeptTake* take = take_by_key(scratch(key_length));
  std::string out;
  if (take != nullptr) {
    out = std::string("starkeys-") + std::to_string(take->made) + "-" +
          std::string(take_colour_names()[take->look.colour % kTakeColours]) + "-" +
          std::string(take_figure_names()[take->look.figure % kTakeFigures]);
  }
  return answer.give(std::move(out));
}

// The take as a Standard MIDI File (key in scratch; bytes, none for no such take).
EMSCRIPTEN_KEEPALIVE const Block* sk_take_midi(int key_length) {
  static Block block;
  App& a = app();
  const KeptTake* take = take_by_key(scratch(key_length));
  a.midi_out = take != nullptr ? take_to_midi(take->take) : kept::Bytes{};
  return give(block, a.midi_out.data(), a.midi_out.size());
}

// The take's score for the worklet's offline render (key in scratch): the take played on its own keyboard
// screen in a world of its own, stepped as the headless host steps (1/30 s, 128-frame renders), its mixer
// commands recorded with their frames from the world's start, as the desktop's mixer receives them. Records
// of 1 + wire::kCommandFloats floats (frame, command); the first record's frame field alone is the first
// note's frame (where the sound starts), the rest of it zero. The length counts floats, none for no such
// take.
EMSCRIPTEN_KEEPALIVE const Block* sk_take_score(int key_length) {
  static Block block;
  App& a = app();
  a.score.clear();
  const KeptTake* take = take_by_key(scratch(key_length));
  if (take == nullptr || take->take.presses() == 0) {
    return give(block, a.score.data(), 0);
  }
  WebOutput ids;
  ids.ids = a.output.ids;
  ScoreOutput out(ids);
  host::World world;
  world.audio().set_output(&out);
  world.camera().screen_width = a.world.camera().screen_width;
  world.camera().screen_height = a.world.camera().screen_height;
  design::install(world, [&a](std::string_view name) -> host::ClipRef {
    const auto it = a.clip_by_name.find(std::string(name));
    return it == a.clip_by_name.end() ? host::ClipRef{} : a.clips[it->second];
  });
  KeptData::of(world).load_record(kept::KeptKind::Takes,
                                  kept::frame(kept::KeptKind::Takes, kTakeVersion, encode_take(*take)));
  if (!world.load_scene_now(std::string(design::scenes::keyboard_scene_of_voice(take->take.voice)))) {
    return give(block, a.score.data(), 0);
  }
  constexpr double kStep = 1.0 / 30.0;
  double pending = 0;
  const auto advance = [&] {
    world.step(kStep);
    pending += kStep * host::kMixRate;
    while (pending >= host::kRenderQuantum) {
      out.frames += host::kRenderQuantum;
      pending -= host::kRenderQuantum;
    }
  };
  advance();
  auto* recorder = world.find_component<TuneRecorder>();
  if (recorder == nullptr) {
    return give(block, a.score.data(), 0);
  }
  recorder->play(take->id);
  const std::uint64_t first = out.frames + TuneRecorder::kStartDelay;
  const double length =
      static_cast<double>(take->take.events.back().clock - take->take.events.front().clock) /
      static_cast<double>(host::kMixRate);
  double played = 0;
  advance();
  while (recorder->mode() == TuneRecorder::Mode::Playing && played < length + 10.0) {
    advance();
    played += kStep;
  }
  a.score.assign(1 + wire::kCommandFloats, 0.0F);
  a.score[0] = static_cast<float>(first);
  a.score.insert(a.score.end(), out.records.begin(), out.records.end());
  return give(block, a.score.data(), a.score.size());
}

// What became of a send, for the parents' page's line in the toy's language (in scratch: the file name, or
// why not).
static void take_sent(KeptPanel::SendResult result, int length) {
  host::World& world = app().world;
  KeptData::of(world).set_send_note(
      KeptPanel::send_line(result, scratch(length), KeptPanel::japanese(world)));
}
EMSCRIPTEN_KEEPALIVE void sk_take_shared(int length) { take_sent(KeptPanel::SendResult::Shared, length); }
EMSCRIPTEN_KEEPALIVE void sk_take_downloaded(int length) {
  take_sent(KeptPanel::SendResult::Downloaded, length);
}
EMSCRIPTEN_KEEPALIVE void sk_take_cancelled() { take_sent(KeptPanel::SendResult::Cancelled, 0); }
EMSCRIPTEN_KEEPALIVE void sk_take_not_sent(int length) { take_sent(KeptPanel::SendResult::NotSent, length); }

}  // extern "C"
