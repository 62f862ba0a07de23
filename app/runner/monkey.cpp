#include "app/runner/monkey.h"

#include <array>
#include <cmath>
#include <deque>
#include <set>
#include <sstream>

#include "app/runner/monkey_checks.h"
#include "app/runner/monkey_event.h"
#include "app/runner/monkey_targets.h"
#include "design/install.h"
#include "host/headless.h"
#include "shell/scene_navigation.h"
#include "shell/scene_table.h"

namespace app {

namespace {

// Generated pointers run from 0 to 9, and each has its own slot in EventMaker's last_.
constexpr int kFingers = 10;
constexpr int kMostPointers = 64;  // a replay file may name any pointer below this

using scene_table::kSceneC01Routes;
using scene_table::kSceneCRoutes;

// One run of the toy with its checks: events go in, the first failed check comes out.
class Run {
 public:
  // The order matters: checks_ registers for scene loads, the seed is set and the clip source
  // installed, and only then does the first scene load.
  Run(std::uint64_t seed, const MonkeyClips& clips) : checks_(h_) {
    h_.set_seed(seed);
    h_->device().log_sink = nullptr;  // a long run would only fill memory with diagnostics
    // The source keeps a pointer to this Run, so a Run must stay where it was built. Each clip
    // found has its length noted, from which the checks work out how long a play may sound.
    design::install(h_.world(), [clips, this](std::string_view name) {
      host::ClipRef clip = clips(name);
      if (clip) {
        checks_.note_clip(clip->name, clip->frames());
      }
      return clip;
    });
    h_->load_scene_now(design::kFirstScene);
    // apply notes the scene only after an event, so the first scene is counted here.
    scenes_.insert(h_->scene_name());
  }

  host::HeadlessHost& host() { return h_; }

  std::string apply(const MonkeyEvent& e) {
    using Kind = MonkeyEvent::Kind;
    switch (e.kind) {
      case Kind::Press:
        h_.press_at({e.x, e.y}, e.pointer);
        break;
      case Kind::Release:
        h_.release(e.pointer);
        break;
      case Kind::ReleaseAll:
      case Kind::Settle:
        // Covers every pointer a replay may name, not just the ten that EventMaker uses; one left
        // down would make the release checks report a key that is really held.
        for (int p = 0; p < kMostPointers; ++p) {
          h_.release(p);
        }
        if (e.kind == Kind::Settle) {
          // One frame more than an effect may live. after_event adds the same 101 frames to its
          // own count, so the two must change together.
          h_.step(MonkeyChecks::kEffectFrames + 1);
        }
        break;
      case Kind::Slide:
        h_->slide_world({e.x, e.y}, e.pointer);
        break;
      case Kind::Space:
        h_.press_space();
        break;
      case Kind::Frames:
        h_.step(e.count, e.dt);
        break;
      case Kind::Navigate:
        navigate(e.count);
        // after_event counts exactly one frame for a navigation.
        h_.step();
        break;
    }
    scenes_.insert(h_->scene_name());
    // after_event goes first because it refreshes the scene's object count and the recorder that
    // the other two checks read. The first failure is kept and the later checks are skipped.
    std::string failure = checks_.after_event(e);
    if (failure.empty() && (e.kind == Kind::ReleaseAll || e.kind == Kind::Settle)) {
      failure = checks_.after_release_all();
    }
    if (failure.empty() && e.kind == Kind::Settle) {
      failure = checks_.after_settling();
    }
    return failure;
  }

  void fill(MonkeyReport& report) const {
    report.scenes_visited = static_cast<int>(scenes_.size());
    report.most_live_objects = checks_.most_live_objects();
    report.object_bound = checks_.object_bound_at_most();
    report.most_voices = checks_.most_voices();
    report.most_limiter_input = checks_.most_limiter_input();
  }

 private:
  // Every navigation handler of whichever navigator the scene carries.
  void navigate(int handler) {
    const auto h = static_cast<std::size_t>(handler);
    if (auto* nav = h_->find_component<SceneC>()) {
      (nav->*kSceneCRoutes[h % kSceneCRoutes.size()].go)();
    } else if (auto* small = h_->find_component<SceneC01>()) {
      (small->*kSceneC01Routes[h % kSceneC01Routes.size()].go)();
    }
  }

  // Must stay declared before checks_, which is built with a reference to it.
  host::HeadlessHost h_;
  MonkeyChecks checks_;
  std::set<std::string> scenes_;
};

// Makes the events: presses weighted towards chords, a few outside the view, frames mostly at 30 per
// second with now and then a gap of 1 ms to 60 s. Faults live where a screen holds state, so the maker
// looks at the screen: half the presses aim at something that takes presses there, most visits go to
// the lesson screens, and gestures hold one finger while others tap buttons and touch again, with a
// second finger mixed in; each gesture ends with every finger up, where the checks look.
class EventMaker {
 public:
  EventMaker(std::uint64_t seed, host::HeadlessHost& host)
      : h_(host),
        dice_(host::Random::mix(seed ^ 0x6d6f6e6b6579ULL)),
        half_width_(host->camera().half_height * host->camera().screen_width / host->camera().screen_height),
        half_height_(host->camera().half_height) {}

  MonkeyEvent next() {
    using Kind = MonkeyEvent::Kind;
    if (!gesture_.empty()) {
      const Step step = gesture_.front();
      gesture_.pop_front();
      return resolve(step);
    }
    MonkeyEvent e;
    const int roll = dice_.range(0, 1000);
    e.pointer = dice_.range(0, kFingers);
    auto& last = last_[static_cast<std::size_t>(e.pointer)];
    const bool lesson = is_lesson(h_->scene_name());
    if (roll < 300) {
      e.kind = Kind::Press;
      if (dice_.range(0, 2) == 0 && aim(e)) {
        last = {e.x, e.y};
        if (dice_.range(0, 2) == 0) {
          gesture_.push_back({Step::Kind::PressTarget, other_finger(e.pointer)});  // a second finger
        }
        return e;
      }
      const float reach = dice_.range(0, 100) < 85 ? 1.0F : 1.5F;  // now and then outside the view
      e.x = coordinate(half_width_ * reach);
      e.y = coordinate(half_height_ * reach);
      last = {e.x, e.y};
    } else if (roll < 350) {
      e.kind = Kind::Press;  // the same finger at the same place again, down or not
      e.x = last.x;
      e.y = last.y;
    } else if (roll < 570) {
      e.kind = Kind::Release;
    } else if (roll < 650) {
      e.kind = Kind::Slide;
      e.x = last.x + coordinate(0.6F);
      e.y = last.y + coordinate(0.6F);
      last = {e.x, e.y};
    } else if (roll < 670) {
      e.kind = Kind::ReleaseAll;
    } else if (roll < 680) {
      e.kind = Kind::Settle;
    } else if (roll < 700) {
      e.kind = Kind::Space;
    } else if (roll < (lesson ? 800 : 950)) {
      e.kind = Kind::Frames;
      e.count = dice_.range(1, 5);
      if (dice_.range(0, 100) < 8) {
        e.count = 1;
        // log-uniform over 1 ms .. 60 s, on the millisecond grid
        const double u = dice_.range(0, 10001) / 10000.0;
        e.dt = std::round(std::exp(u * std::log(60000.0))) / 1000.0;
      } else {
        e.dt = 0.033;
      }
    } else if (roll < 990) {
      plan_hold_across(e.pointer);
      return next();
    } else {
      e.kind = Kind::Navigate;
      // Two visits in three go to a lesson screen (the key lesson most), where a step, a mode and a song are
      // held.
      e.count = dice_.range(0, 3) < 2 ? (dice_.range(0, 3) < 2 ? kLessonKeys : kLessonStars)
                                      : dice_.range(0, static_cast<int>(kSceneCRoutes.size()));
    }
    return e;
  }

 private:
  // SceneC's handlers (as the navigate event numbers them) that lead to the two lessons.
  static constexpr int kLessonKeys =
      static_cast<int>(scene_table::scene_c_route_index(scene_table::Role::KeyLesson).value());
  static constexpr int kLessonStars =
      static_cast<int>(scene_table::scene_c_route_index(scene_table::Role::StarLesson).value());

  static bool is_lesson(const std::string& scene) {
    return scene_table::has_role(scene, scene_table::Role::KeyLesson) ||
           scene_table::has_role(scene, scene_table::Role::StarLesson);
  }

  struct Step {
    enum class Kind { PressTarget, TapButton, PressAgain, Release, Frames, ReleaseAll };
    Kind kind;
    int pointer = 0;
  };

  // One finger holds what it pressed while another taps something (a mode or song button, a key, the
  // touch area) and a third presses; then they lift in either order and the checks look.
  void plan_hold_across(int holder) {
    using K = Step::Kind;
    const int tapper = other_finger(holder);
    int third = (tapper + 1) % kFingers;
    if (third == holder) {
      third = (third + 1) % kFingers;
    }
    gesture_ = {{K::PressTarget, holder}, {K::Frames, 0},         {K::TapButton, tapper}, {K::Frames, 0},
                {K::Release, tapper},     {K::PressAgain, third}, {K::Frames, 0}};
    if (dice_.range(0, 2) == 0) {
      gesture_.push_back({K::Release, holder});
      gesture_.push_back({K::Release, third});
    } else {
      gesture_.push_back({K::Release, third});
      gesture_.push_back({K::Release, holder});
    }
    gesture_.push_back({K::ReleaseAll, 0});
  }

  MonkeyEvent resolve(const Step& step) {
    using Kind = MonkeyEvent::Kind;
    MonkeyEvent e;
    e.pointer = step.pointer;
    switch (step.kind) {
      case Step::Kind::PressTarget:
      case Step::Kind::TapButton:
        e.kind = Kind::Press;
        // In a lesson the holding finger goes for the touch area and the buttons, where a lesson's step is.
        if (!aim(e, is_lesson(h_->scene_name()), step.kind == Step::Kind::TapButton)) {
          e.kind = Kind::Frames;
          e.dt = 0.033;
        }
        if (step.kind == Step::Kind::PressTarget && e.kind == Kind::Press) {
          holder_point_ = {e.x, e.y};
        }
        break;
      case Step::Kind::PressAgain:
        e.kind = Kind::Press;
        if (dice_.range(0, 3) < 2) {
          e.x = holder_point_.x;  // where the holding finger is
          e.y = holder_point_.y;
        } else if (!aim(e)) {
          e.kind = Kind::Frames;
          e.dt = 0.033;
        }
        break;
      case Step::Kind::Release:
        e.kind = Kind::Release;
        break;
      case Step::Kind::Frames:
        e.kind = Kind::Frames;
        e.count = dice_.range(1, 3);
        e.dt = 0.033;
        break;
      case Step::Kind::ReleaseAll:
        e.kind = Kind::ReleaseAll;
        break;
    }
    return e;
  }

  // A press at the centre of something on the screen that takes presses; false when nothing does. The
  // buttons that change what a screen holds get most presses, the keys fewer, the buttons that leave the
  // screen and the parents' buttons a few; within a group a larger thing is hit more often. `tap`: a
  // button other than the one a gesture holds, any of them alike, whenever there is one.
  bool aim(MonkeyEvent& e, bool buttons = false, bool tap = false) {
    using Group = PressTarget::Group;
    const std::vector<PressTarget> targets = press_targets(h_.world());
    if (targets.empty()) {
      return false;
    }
    const int roll = dice_.range(0, 100);
    const Group wanted = buttons || tap || roll < 60 ? Group::Button
                         : roll < 85                 ? Group::Key
                         : roll < 95                 ? Group::Navigation
                                                     : Group::Parents;
    std::vector<PressTarget> pool;
    const host::Object holding = tap ? h_->press_target(holder_point_) : host::Object{};
    for (const PressTarget& t : targets) {
      const bool held = holding && h_->press_target(t.point) == holding;
      if (t.group == wanted && !held) {
        pool.push_back(t);
      }
    }
    if (pool.empty()) {
      pool = targets;
    }
    float total = 0;
    for (PressTarget& t : pool) {
      t.area = tap ? 1.0F : t.area;
      total += t.area;
    }
    float at = static_cast<float>(dice_.range(0, 1 << 20)) / static_cast<float>(1 << 20) * total;
    const PressTarget* chosen = &pool.back();
    for (const PressTarget& t : pool) {
      if (at < t.area) {
        chosen = &t;
        break;
      }
      at -= t.area;
    }
    // Somewhere in the middle half of it, as a child's finger lands; its centre when something else
    // would take the press there.
    const host::Vec2 c = chosen->point;
    e.x = on_grid(c.x + coordinate(chosen->half.x / 2));
    e.y = on_grid(c.y + coordinate(chosen->half.y / 2));
    if (!(h_->press_target({e.x, e.y}) == h_->press_target(c))) {
      e.x = c.x;
      e.y = c.y;
    }
    return true;
  }

  int other_finger(int finger) { return (finger + dice_.range(1, kFingers)) % kFingers; }

  // The nearest point of the 0.001 grid the replay files write.
  static float on_grid(float v) { return static_cast<float>(std::lround(v * 1000.0F)) / 1000.0F; }

  // Uniform on [-limit, limit], on the 0.001 grid the replay files write.
  float coordinate(float limit) {
    // A limit of 0.6 draws whole numbers from -600 to 600; the + 1 below makes the upper end
    // reachable.
    const int thousandths = static_cast<int>(limit * 1000);
    return static_cast<float>(dice_.range(-thousandths, thousandths + 1)) / 1000.0F;
  }

  host::HeadlessHost& h_;
  host::Random dice_;
  float half_width_;
  float half_height_;
  std::array<host::Vec2, kFingers> last_{};
  std::deque<Step> gesture_;
  host::Vec2 holder_point_{};  // where a gesture's holding finger pressed
};

}  // namespace

MonkeyReport run_monkey(long long events, std::uint64_t seed, const MonkeyClips& clips, bool keep_events) {
  MonkeyReport report;
  report.seed = seed;
  Run run(seed, clips);
  EventMaker maker(seed, run.host());
  for (long long i = 0; i < events && report.failure.empty(); ++i) {
    const MonkeyEvent e = maker.next();
    if (keep_events) {
      report.events_run.push_back(to_line(e));
    }
    report.failure = run.apply(e);
    ++report.events;
    if (!report.failure.empty()) {
      report.failed_event = i;
    }
  }
  run.fill(report);
  return report;
}

bool replay_monkey(const std::string& text, const MonkeyClips& clips, MonkeyReport& report,
                   std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  std::uint64_t seed = 1;
  std::vector<MonkeyEvent> events;
  while (std::getline(in, line)) {
    ++number;
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') {
      continue;
    }
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "seed") {
      if (!(words >> seed) || !events.empty()) {
        error = "line " + std::to_string(number) + ": seed S, before any event";
        return false;
      }
      continue;
    }
    const auto e = parse_event(line);
    if (!e) {
      error = "line " + std::to_string(number) + ": not a monkey event: " + line;
      return false;
    }
    events.push_back(*e);
  }
  report = {};
  report.seed = seed;
  Run run(seed, clips);
  for (std::size_t i = 0; i < events.size() && report.failure.empty(); ++i) {
    report.failure = run.apply(events[i]);
    ++report.events;
    if (!report.failure.empty()) {
      report.failed_event = static_cast<long long>(i);
    }
  }
  run.fill(report);
  return true;
}

}  // namespace app
