/*
 * Carries out parsed script commands one by one on a headless host and has the tracer compare the
 * world after presses, releases and frames. Until a scene has loaded, only language, seed and
 * scene commands are accepted. The first failing command ends the run, and whatever ran before it
 * stays in the world and the trace.
 */
#include "app/runner/session.h"

#include "design/install.h"

namespace app {

// The tracer keeps a reference to the host's world, so host_ must stay declared before tracer_: it
// is then built first and destroyed last.
Session::Session(ClipSource clips, std::ostream& trace) : tracer_(host_.world(), trace) {
  design::install(host_.world(), std::move(clips));
}

host::Object Session::target(const std::string& word) const {
  auto& world = const_cast<host::HeadlessHost&>(host_).world();  // NOLINT: lookups only
  host::Object o = world.find_by_name(word);
  return o ? o : world.find_by_tag(word);
}

void Session::frames(long long count) {
  for (long long i = 0; i < count; ++i) {
    // Observing after each step, not once at the end, gives every change the number of its own
    // frame.
    host_.step();
    tracer_.observe();
  }
}

bool Session::run_one(const ScriptCommand& c, ScriptError& error) {
  auto fail = [&](const std::string& message) {
    error = {c.line, message};
    return false;
  };
  using Kind = ScriptCommand::Kind;
  if (!scene_loaded_ && c.kind != Kind::Language && c.kind != Kind::Seed && c.kind != Kind::Scene) {
    return fail("load a scene first (scene NAME)");
  }
  switch (c.kind) {
    case Kind::Language:
      if (scene_loaded_) {
        return fail("language must come before the first scene");
      }
      host_.set_language(host::parse_language(c.word));
      return true;
    case Kind::Seed:
      // A negative seed wraps modulo 2^64, so -1 becomes the largest 64-bit value.
      host_.set_seed(static_cast<std::uint64_t>(c.count));
      return true;
    case Kind::Scene:
      if (!host_->load_scene_now(c.word)) {
        return fail("no scene named '" + c.word + "'");
      }
      scene_loaded_ = true;
      // Observed before the first frame so that the loaded objects become the baseline; changes
      // made by that frame then get their own lines.
      tracer_.observe();
      frames(1);  // the scene's components start, as they would before a child's first touch
      return true;
    case Kind::Tap:
    case Kind::Press: {
      const host::Object o = target(c.word);
      if (!o) {
        return fail("no active object named or tagged '" + c.word + "'");
      }
      host_.press(o, c.pointer);
      tracer_.observe();
      // A press stays down until a release with the same pointer number; a tap holds for one
      // frame, then runs another after letting go.
      if (c.kind == Kind::Tap) {
        frames(1);
        host_.release(c.pointer);
        tracer_.observe();
        frames(1);
      }
      return true;
    }
    case Kind::PressAt:
      host_.press_at({c.x, c.y}, c.pointer);
      tracer_.observe();
      return true;
    case Kind::Release:
      host_.release(c.pointer);
      tracer_.observe();
      return true;
    case Kind::Space:
      host_.press_space();
      return true;
    case Kind::Frames:
      frames(c.count);
      return true;
    case Kind::Seconds:
      // Adding 0.5 before the cast rounds to the nearest frame: with 1/30 second frames, 0.06 s is
      // 1.8 frames and runs 2.
      frames(static_cast<long long>(c.seconds / host::HeadlessHost::kFrame + 0.5));
      return true;
  }
  return fail("unknown command");
}

bool Session::run(const std::vector<ScriptCommand>& commands, ScriptError& error) {
  for (const ScriptCommand& c : commands) {
    if (!run_one(c, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace app
