// starkeys: the toy in a window of its own, for family computers, classroom touch screens and kiosk boards.
// Input goes to the host the moment it arrives; the mixer runs in SDL's audio callback with a small buffer.

#include <SDL.h>
#include <SDL_ttf.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/bank/bank_loader.h"
#include "app/desktop/audio_device.h"
#include "app/desktop/bank_loading.h"
#include "app/desktop/input.h"
#include "app/desktop/kept_files.h"
#include "app/desktop/latency_probe.h"
#include "app/desktop/options.h"
#include "app/desktop/parent_file.h"
#include "app/desktop/picture_warmup.h"
#include "app/desktop/render_thread.h"
#include "app/desktop/renderer.h"
#include "app/desktop/song_files.h"
#include "app/desktop/take_send.h"
#include "app/desktop/test_script.h"
#include "app/desktop/thread_cpu.h"
#include "app/desktop/volume_cap.h"
#include "design/art/catalogue.h"
#include "design/install.h"
#include "design/kept_panel.h"
#include "host/world.h"
#include "shell/kept_data.h"
#include "shell/parent_settings.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr Uint32 kCursorIdleMs = 3000;
// Kept takes are written at most this often while a child records (and at the end of the run).
constexpr auto kSaveEvery =
    std::chrono::seconds(1);  // kiosk: the cursor hides after this long without moving
// Tried in order; the first that opens is used.
constexpr const char* kFonts[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

double ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void error_line(const std::string& message) {
  std::fprintf(stderr, "starkeys: error: %s\n", message.c_str());
}

// The language is copied out before the list is freed; an empty result means that SDL reported
// none.
std::string system_language() {
  std::string code;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language != nullptr) {
      code = locales[0].language;
    }
    SDL_free(locales);
  }
  return code;
}

// Everything SDL hands out, closed in the right order on every way out.
struct Sdl {
  // Null until made, so the destructor skips what an early return in run() never reached. Font and
  // window go before the libraries they came from shut down.
  SDL_Window* window = nullptr;
  TTF_Font* font = nullptr;
  ~Sdl() {
    if (font != nullptr) TTF_CloseFont(font);
    if (window != nullptr) SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
  }
};

int run(const desktop::Options& o, const char* argv0) {
  const Clock::time_point launched = Clock::now();
  // Blocks of a megabyte or more (clips) are mapped on their own, so that a clip freed (replaced by its
  // resampled copy) gives its memory back to the system at once; glibc would otherwise raise this
  // threshold after the first such free and keep the memory in its heap.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // Fingers come as finger events only, not also as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // A kiosk stays on the screen when something else takes the focus for a moment.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  Sdl sdl;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error_line(std::string("cannot open a window: ") + SDL_GetError());
    return 1;
  }
  if (TTF_Init() != 0) {
    error_line(std::string("cannot start the font renderer: ") + TTF_GetError());
    return 1;
  }
  for (const char* path : kFonts) {
    if ((sdl.font = TTF_OpenFontIndex(path, 32, 0)) != nullptr) {
      break;
    }
  }
  if (sdl.font == nullptr) {
    error_line("no Noto Sans CJK font (install fonts-noto-cjk)");
    return 1;
  }
  const Uint32 flags =
      SDL_WINDOW_ALLOW_HIGHDPI |
      (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE);
  // Full screen: made at the screen's size at once, so that the drawing surface never has to follow a resize.
  int width = 1280;
  int height = 720;
  if (SDL_DisplayMode mode; o.fullscreen && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  }
  sdl.window =
      SDL_CreateWindow("StarKeys", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (sdl.window == nullptr) {
    error_line(std::string("cannot open a window: ") + SDL_GetError());
    return 1;
  }
  desktop::RenderThread render(sdl.window, sdl.font);
  if (std::string why; !render.started(why)) {
    error_line("cannot draw in the window: " + why);
    return 1;
  }
  std::printf("starkeys: drawing with SDL's %s renderer\n", render.renderer_name().c_str());
  desktop::View view = desktop::fit_view(sdl.window);

  // The bank and the world outlive the sound device, whose callback renders the world's mixer.
  std::optional<desktop::ClipLibrary> bank;
  host::World world;
  desktop::LatencyProbe probe;
  // The parent's cap bounds the master gain (its default keeps 6 dB of headroom) at every panel step.
  desktop::set_volume_cap(world, o.volume);
  desktop::AudioDevice audio(world.audio().mixer(), probe);
  if (std::string why; !audio.open(o.buffer_frames, o.rate, why)) {
    std::printf("starkeys: no sound device (%s): running silent\n", why.c_str());
  } else {
    std::printf("starkeys: sound through %s at %d Hz, buffer %d frames (asked for %d)\n", audio.driver(),
                audio.rate(), audio.buffer_frames(), o.buffer_frames);
  }
  std::fflush(stdout);
  audio.start();

  const std::filesystem::path bank_dir = o.bank.empty() ? app::default_bank_dir(argv0) : o.bank;
  {
    desktop::BankLoading loading(bank_dir, audio.rate());
    while (!loading.done()) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
          return 0;  // the loader's thread is joined on the way out
        }
        if (e.type == SDL_WINDOWEVENT) {
          view = desktop::fit_view(sdl.window);
        }
      }
      render.show_progress(view, loading.progress());
      SDL_Delay(15);
    }
    std::string error;
    bank = loading.take(error);
    if (!bank) {
      error_line("no sound bank at " + bank_dir.string() + " (" + error +
                 "); bake one with ./scripts/bake-bank or pass --bank DIR");
      return 2;
    }
    const app::ClipLoader& clips = bank->loader();
    std::printf("starkeys: sound bank %s at %d Hz%s\n", clips.dir().c_str(), clips.rate(),
                clips.rate() == audio.rate() ? "" : ", resampled as its clips are read");
  }

  world.device().system_language = host::parse_language(o.language.empty() ? system_language() : o.language);
  world.device().random.reseed(static_cast<std::uint64_t>(launched.time_since_epoch().count()));
  world.device().log_sink = [](std::string_view line) {
    std::printf("starkeys: log: %.*s\n", static_cast<int>(line.size()), line.data());
  };
  design::install(world, [&bank](std::string_view name) { return bank->find(name); });
  KeptData& kept = KeptData::of(world);
  desktop::KeptFiles store(desktop::kept_dir());
  if (!store.dir().empty()) {
    store.load(kept);
    const kept::Skipped skipped = kept.skipped_total();
    std::printf(
        "starkeys: kept in %s: %zu takes, %zu stickers, %zu songs%s\n", store.dir().c_str(),
        kept.shelf().takes().size(), kept.stickers().stickers().size(), kept.songs().size(),
        skipped.total() > 0 ? (", " + std::to_string(skipped.total()) + " records unreadable").c_str() : "");
  }
  Clock::time_point last_save = Clock::now();
  std::string shown_problem;
  auto save_kept = [&](bool now) {
    if (store.dir().empty() || !store.owed(kept) || (!now && Clock::now() - last_save < kSaveEvery)) {
      return;
    }
    last_save = Clock::now();
    store.save(kept);
    // The terminal's line is in English, with the system's own words for why.
    std::string problem = KeptPanel::store_line(kept, false);
    if (kept.store_problem() == KeptData::StoreProblem::Full) {
      problem += " (" + kept.store_problem_detail() + ")";
    }
    if (problem != shown_problem) {
      shown_problem = problem;
      std::printf("starkeys: %s\n", shown_problem.empty() ? "kept data saved again" : shown_problem.c_str());
      std::fflush(stdout);
    }
  };
  // The lock, the volume step, the limit and the play time as the last run left them.
  desktop::ParentFile parents_file(desktop::config_dir());
  if (const std::string line = parents_file.load(world); !line.empty()) {
    std::fprintf(stderr, "starkeys: %s\n", line.c_str());
  }
  std::string parents_problem;
  auto save_parents = [&](bool now) {
    std::string why;
    const bool saved = parents_file.save(world, now, why);
    if (!saved && why != parents_problem) {
      std::fprintf(stderr, "starkeys: the parents' settings were not kept: %s\n", why.c_str());
    }
    parents_problem = saved ? "" : why;
  };
  for (const std::filesystem::path& file : o.imports) {
    std::printf("starkeys: %s\n", desktop::import_song_file(world, file).c_str());
  }
  world.camera().screen_width = static_cast<float>(view.w);
  world.camera().screen_height = static_cast<float>(view.h);
  if (!world.load_scene_now(design::kFirstScene)) {
    error_line("the title scene did not load");
    return 1;
  }

  std::unique_ptr<desktop::TestScript> script;
  if (!o.script.empty()) {
    std::string error;
    script = desktop::TestScript::load(o.script, error);
    if (!script) {
      error_line(error);
      return 2;
    }
  }
  desktop::MidiInput midi(world);
  std::printf("starkeys: %s\n", midi.open().c_str());
  Uint32 last_port_check = SDL_GetTicks();
  desktop::TestScript::Context context{world,   view, sdl.window, probe, audio, *bank, o.frame_locked_fps,
                                       &render, &midi};

  desktop::Input input(world, view);
  std::optional<desktop::PictureWarmup> warmup;
  bool warmup_told = false;
  bool screenshot_pending = false;
  bool running = true;
  bool ready = false;
  int status = 0;
  Uint32 last_motion = SDL_GetTicks();
  bool cursor = true;
  Clock::time_point last_step = Clock::now();
  Clock::time_point next_frame = last_step;

  auto handle = [&](const SDL_Event& e) {
    const bool quit = e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_q &&
                                             (e.key.keysym.mod & KMOD_CTRL) != 0);
    if (quit) {
      running = false;
    } else if (midi.handle(e)) {
      // MIDI notes were handed to the keys the moment they woke the loop.
    } else if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.release_all();
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
        render.redraw();  // the window may have lost what it showed
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        view = desktop::fit_view(sdl.window);
        world.camera().screen_width = static_cast<float>(view.w);
        world.camera().screen_height = static_cast<float>(view.h);
      }
    } else if (script && script->is_quiet_request(e)) {
      host::MixCommand stop;
      stop.kind = host::MixCommand::Kind::StopAll;
      world.audio().mixer().push(stop);
    } else {
      if (e.type == SDL_MOUSEMOTION) {
        last_motion = SDL_GetTicks();
        if (!cursor) {
          SDL_ShowCursor(SDL_ENABLE);
          cursor = true;
        }
      }
      const Clock::time_point handled_from = Clock::now();
      input.handle(e);
      // A press may read a sound from the disk (a song track): timed for the figures a script run prints.
      if (script && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN)) {
        std::printf("starkeys: press on %s handled in %.1f ms\n", world.scene_name().c_str(),
                    std::chrono::duration<double, std::milli>(Clock::now() - handled_from).count());
      }
    }
  };

  while (running) {
    const int fps = o.frame_locked_fps > 0 ? o.frame_locked_fps : std::max(1, world.target_frame_rate());
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    SDL_Event e;
    const auto until_frame = std::chrono::duration_cast<std::chrono::milliseconds>(next_frame - Clock::now());
    const int wait_ms = static_cast<int>(std::max<std::int64_t>(0, until_frame.count()));
    if (o.frame_locked_fps == 0) {
      // Each event is handled as soon as it comes, between frames.
      if (SDL_WaitEventTimeout(&e, wait_ms) != 0) {
        handle(e);
        while (running && SDL_PollEvent(&e) != 0) {
          handle(e);
        }
      }
    } else {
      // For comparison only: events wait for the next frame step.
      SDL_Delay(static_cast<Uint32>(wait_ms));
      while (running && Clock::now() >= next_frame && SDL_PollEvent(&e) != 0) {
        handle(e);
      }
    }
    // The parents' panel: here MIDI is on whenever there is a sequencer, and songs come by --import.
    if (parent::take_midi_asks(world) > 0) {
      parent::set_midi_state(world, midi.listening() ? parent::MidiState::On : parent::MidiState::Missing);
    }
    if (parent::take_song_file_asks(world) > 0) {
      parent::set_song_line(world, "曲は --import FILE で  Songs come with --import FILE");
    }
    if (SDL_GetTicks() - last_port_check >= 1000) {
      last_port_check = SDL_GetTicks();
      midi.follow_ports();  // devices plugged in or out
    }
    if (screenshot_pending) {
      if (std::optional<std::string> result = render.take_screenshot_result()) {
        script->screenshot_saved(*result);
        screenshot_pending = false;
      }
    }
    if (script && ready && running) {
      const desktop::TestScript::Status s = script->tick(context);
      if (s == desktop::TestScript::Status::Failed) {
        error_line(script->error());
        status = 1;
        running = false;
      }
    }
    const Clock::time_point now = Clock::now();
    if (!running || now < next_frame) {
      continue;
    }
    const double dt = std::min(0.1, std::chrono::duration<double>(now - last_step).count());
    last_step = now;
    next_frame += period;
    if (next_frame < now) {
      next_frame = now + period;  // fell behind: no burst of catch-up frames
    }
    // A screen's first step builds it: timed for the figures a script run prints.
    const bool changing = world.pending_scene().has_value();
    const bool entering = script && changing;
    const Clock::time_point step_start = Clock::now();
    desktop::ClipLibrary::PrefetchFigures clips;
    if (changing) {
      clips = bank->prefetch(design::scene_clips(*world.pending_scene()));  // read side by side
    }
    const Clock::time_point build_start = Clock::now();
    const design::DrawingFigures drawn_before = design::drawn_on_this_thread();
    world.step(dt);
    const Clock::time_point build_end = Clock::now();
    if (changing) {
      // The screen that closed lets go of its sounds (beyond a few kept for a quick way back), and what
      // it left behind goes back to the system rather than to the heap's free lists.
      bank->let_go_unused();
      malloc_trim(0);
    }
    if (entering) {
      const design::DrawingFigures drawn = design::drawn_on_this_thread();
      std::printf(
          "starkeys: entered %s in %.1f ms (clips %.1f ms: %zu read on %u threads, reading %.1f ms, "
          "resampling %.1f ms; build %.1f ms, of it %zu pictures drawn in %.1f ms; letting go %.1f ms)\n",
          world.scene_name().c_str(), ms_between(step_start, Clock::now()),
          ms_between(step_start, build_start), clips.clips, clips.threads, clips.read_ms, clips.resample_ms,
          ms_between(build_start, build_end), drawn.textures - drawn_before.textures,
          drawn.ms - drawn_before.ms, ms_between(build_end, Clock::now()));
    }
    audio.run_silent(dt);
    save_kept(false);
    save_parents(false);
    for (const std::uint64_t id : kept.take_sends()) {
      if (const KeptTake* take = kept.find_take(id)) {
        std::string why;
        const std::filesystem::path saved = desktop::send_take(
            *take, [&bank](std::string_view name) { return bank->find(name); }, desktop::music_dir(), why);
        const bool japanese = KeptPanel::japanese(world);
        kept.set_send_note(
            saved.empty() ? KeptPanel::send_line(KeptPanel::SendResult::NotSaved, why, japanese)
                          : KeptPanel::send_line(KeptPanel::SendResult::Saved, saved.string(), japanese));
        std::printf("starkeys: %s\n", kept.send_note().c_str());
        std::fflush(stdout);
      }
    }
    std::filesystem::path screenshot;
    if (script && !screenshot_pending && !script->screenshot_wanted().empty()) {
      screenshot = script->screenshot_wanted();
      screenshot_pending = true;
    }
    render.show(view, world.draw_list(), screenshot);
    if (script) {
      script->frame_done();
    }
    if (!ready) {
      ready = true;
      warmup.emplace();  // the title takes clicks: the other screens' pictures are drawn behind it
      const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
      const desktop::Resident memory = desktop::resident_memory();
      std::printf(
          "starkeys: title ready in %.0f ms, %zu clips loaded, resident memory %.0f MB (peak %.0f MB)\n", ms,
          bank->loads(), memory.now_mb, memory.peak_mb);
      std::fflush(stdout);
    }
    if (warmup && !warmup_told && warmup->done()) {
      warmup_told = true;
      std::printf("starkeys: %zu pictures drawn ahead, done %.0f ms after the start\n", warmup->drawn(),
                  std::chrono::duration<double, std::milli>(Clock::now() - launched).count());
      std::fflush(stdout);
    }
    if (o.fullscreen && cursor && SDL_GetTicks() - last_motion > kCursorIdleMs) {
      SDL_ShowCursor(SDL_DISABLE);
      cursor = false;
    }
  }
  if (script) {
    const desktop::Resident memory = desktop::resident_memory();
    std::printf("starkeys: resident memory at the end %.0f MB (peak %.0f MB)\n", memory.now_mb,
                memory.peak_mb);
  }
  save_kept(true);
  save_parents(true);
  return status;
}

}  // namespace

// The exit status is 2 for a bad command line, a bank that does not load or a script that cannot
// be read, 1 when starting up or a running script fails, and 0 otherwise.
int main(int argc, char** argv) {
  std::string error;
  const std::optional<desktop::Options> options = desktop::parse_options(argc, argv, error);
  if (!options) {
    error_line(error);
    std::fputs(desktop::kUsage, stderr);
    return 2;
  }
  if (options->help) {
    std::fputs(desktop::kUsage, stdout);
    return 0;
  }
  return run(*options, argv[0]);
}
