#include "app/desktop/render_thread.h"

#include <pthread.h>

#include <utility>
#include <vector>

#include "app/desktop/draw_change.h"
#include "app/desktop/png_file.h"

namespace desktop {

RenderThread::RenderThread(SDL_Window* window, TTF_Font* font) : window_(window), font_(font) {
  thread_ = std::thread([this] { run(); });
}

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

std::optional<std::string> RenderThread::take_screenshot_result() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(shot_result_, std::nullopt);
}

void RenderThread::run() {
  pthread_setname_np(pthread_self(), "render");  // named for the per-thread figures
  // No vsync: presents pace themselves by the frames handed over.
  SDL_Renderer* sdl = SDL_CreateRenderer(window_, -1, 0);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    start_ = sdl != nullptr ? Start::Ok : Start::Failed;
    start_error_ = sdl != nullptr ? "" : SDL_GetError();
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
      const bool unchanged = !redraw && shown && job.screenshot.empty() && shown->view == job.view &&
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
