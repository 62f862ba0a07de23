#include "app/desktop/render_thread.h"

#include <pthread.h>

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/desktop/draw_change.h"
#include "app/desktop/png_file.h"

namespace desktop {
namespace {

// Whether the current OpenGL context draws in software (Mesa's llvmpipe or softpipe: no GPU driver).
bool opengl_is_software() {
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get != nullptr ? get(kGlRenderer) : nullptr;
  if (name == nullptr) {
    return false;
  }
  const std::string_view n(reinterpret_cast<const char*>(name));
  return n.find("llvmpipe") != std::string_view::npos || n.find("softpipe") != std::string_view::npos ||
         n.find("Software Rasterizer") != std::string_view::npos;
}

// Whether the machine has a GPU device that OpenGL could drive: a kernel render node (/dev/dri/renderD*,
// what Mesa's hardware drivers open) or NVIDIA's own device. Without one, OpenGL can only be a software
// rasteriser, so there is no need to load it (and its driver, some 60 MB resident) to find that out.
bool gpu_device_present() {
  std::error_code ec;
  if (std::filesystem::exists("/dev/nvidia0", ec)) {
    return true;
  }
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) {
      return true;
    }
  }
  return false;
}

SDL_Renderer* software_renderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Renderer* software = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
    return software;
  }
  return SDL_CreateRenderer(window, -1, 0);
}

// SDL's first choice (OpenGL where there is one), unless a driver is asked for by SDL_RENDER_DRIVER. Where
// OpenGL itself runs in software, every present pushes the whole window through it (half a core with a
// car crossing the title): SDL's own software renderer, whose window surface goes straight to the display,
// costs only the pixels that changed.
SDL_Renderer* make_renderer(SDL_Window* window) {
  const bool asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (!asked && !gpu_device_present()) {
    return software_renderer(window);
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_RendererInfo info{};
  if (renderer == nullptr || asked || SDL_GetRendererInfo(renderer, &info) != 0 ||
      std::string_view(info.name).rfind("opengl", 0) != 0 || !opengl_is_software()) {
    return renderer;
  }
  SDL_DestroyRenderer(renderer);
  return software_renderer(window);
}

}  // namespace

RenderThread::RenderThread(SDL_Window* window, TTF_Font* font) : window_(window), font_(font) {
  thread_ = std::thread([this] { run(); });
}

// Stopping wins over a waiting job, which is dropped undrawn; a frame already being drawn is
// finished before the join returns.
RenderThread::~RenderThread() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

bool RenderThread::started(std::string& error) {
  std::unique_lock<std::mutex> lock(mutex_);
  wake_.wait(lock, [this] { return start_ != Start::Pending; });
  error = start_error_;
  return start_ == Start::Ok;
}

void RenderThread::submit(Job job) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // A screenshot asked for with a frame that is replaced before it is drawn goes with the newer frame.
    if (job_ && job.screenshot.empty()) {
      job.screenshot = std::move(job_->screenshot);
    }
    job_ = std::move(job);
  }
  wake_.notify_all();
}

void RenderThread::show_progress(const View& view, float fraction) {
  Job job;
  job.progress = true;
  job.fraction = fraction;
  job.view = view;
  submit(std::move(job));
}

void RenderThread::show(const View& view, host::DrawList list, const std::filesystem::path& screenshot) {
  Job job;
  job.view = view;
  job.list = std::move(list);
  job.screenshot = screenshot;
  submit(std::move(job));
}

void RenderThread::redraw() {
  const std::lock_guard<std::mutex> lock(mutex_);
  redraw_ = true;
}

// Hands each result over once: the exchange leaves nothing behind for the next call.
std::optional<std::string> RenderThread::take_screenshot_result() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(shot_result_, std::nullopt);
}

void RenderThread::run() {
  pthread_setname_np(pthread_self(), "render");  // named for the per-thread figures
  // No vsync: presents pace themselves by the frames handed over.
  SDL_Renderer* sdl = make_renderer(window_);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    start_ = sdl != nullptr ? Start::Ok : Start::Failed;
    start_error_ = sdl != nullptr ? "" : SDL_GetError();
    SDL_RendererInfo info{};
    if (sdl != nullptr && SDL_GetRendererInfo(sdl, &info) == 0) {
      renderer_name_ = info.name;
    }
  }
  wake_.notify_all();
  if (sdl == nullptr) {
    return;
  }
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  {
    Renderer renderer(sdl, font_);
    std::optional<Job> shown;  // what the window shows now (its list, view or progress)
    for (;;) {
      Job job;
      bool redraw = false;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || job_.has_value(); });
        if (stop_) {
          break;
        }
        job = std::move(*job_);
        job_.reset();
        redraw = std::exchange(redraw_, false);
      }
      const bool unchanged =
          !redraw && shown && job.screenshot.empty() && shown->view == job.view &&
          shown->progress == job.progress &&
          (job.progress ? shown->fraction == job.fraction : same_drawing(shown->list, job.list));
      if (unchanged) {
        continue;
      }
      renderer.set_view(job.view);
      if (job.progress) {
        renderer.draw_progress(job.fraction);
      } else {
        renderer.draw(job.list);
      }
      if (!job.screenshot.empty()) {
        int w = 0;
        int h = 0;
        const std::vector<std::uint8_t> pixels = renderer.read_pixels(w, h);
        std::string error;
        write_png(job.screenshot, w, h, pixels, error);
        const std::lock_guard<std::mutex> lock(mutex_);
        shot_result_ = error;
      }
      SDL_RenderPresent(sdl);
      frames_drawn_.fetch_add(1, std::memory_order_relaxed);
      job.screenshot.clear();
      shown = std::move(job);
    }
  }
  SDL_DestroyRenderer(sdl);
}

}  // namespace desktop
