#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/desktop/renderer.h"
#include "host/draw_list.h"

namespace desktop {

// Draws and presents on a thread of its own, so that the main thread, which steps the world and takes the
// input, is never held up by a slow present (a software renderer takes tens of milliseconds per frame):
// a press that arrives while a frame is being drawn is handled at once. The main thread hands over each
// frame's draw list; a frame not yet drawn is replaced by the next one, and a frame that would draw what the
// window shows already is not drawn at all, so a still screen costs nothing.
class RenderThread {
 public:
  RenderThread(SDL_Window* window, TTF_Font* font);
  ~RenderThread();
  RenderThread(const RenderThread&) = delete;
  RenderThread& operator=(const RenderThread&) = delete;

  // Waits until the thread has its renderer; false with `error` set when it could not make one.
  bool started(std::string& error);
  // Once started: the SDL renderer drawing ("opengl", "software", ...).
  const std::string& renderer_name() const { return renderer_name_; }
  void show_progress(const View& view, float fraction);
  // `screenshot`: also save that frame as PNG (the result comes from take_screenshot_result).
  void show(const View& view, host::DrawList list, const std::filesystem::path& screenshot = {});
  // The outcome of the last screenshot once it is written: empty on success, else the error.
  std::optional<std::string> take_screenshot_result();
  // The window lost what it showed (uncovered, restored): the next frame is drawn whatever it holds.
  void redraw();
  // Frames drawn and presented so far, for figures.
  std::uint64_t frames_drawn() const { return frames_drawn_.load(std::memory_order_relaxed); }

 private:
  struct Job {
    bool progress = false;
    float fraction = 0;
    View view;
    host::DrawList list;
    std::filesystem::path screenshot;
  };
  enum class Start { Pending, Ok, Failed };

  void run();
  void submit(Job job);

  SDL_Window* window_;
  TTF_Font* font_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Job> job_;
  bool stop_ = false;
  bool redraw_ = false;
  std::atomic<std::uint64_t> frames_drawn_{0};
  Start start_ = Start::Pending;
  std::string start_error_;
  std::string renderer_name_;
  std::optional<std::string> shot_result_;
  std::thread thread_;
};

}  // namespace desktop
