/*
 * Writes a text trace of a world by comparing snapshots of it. Each observation first prints new
 * sound events, then takes a fresh snapshot, prints how it differs from the stored one and stores
 * it for next time. A scene load replaces the stored snapshot without a comparison, so a new scene
 * gives one line instead of a removal and a spawn per object.
 */
#include "app/runner/trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "host/ui.h"

namespace app {

std::string format_number(double value) {
  // Without this a tiny negative value would print as "-0": -0.0004 formats as "-0.000" and loses
  // its zeros and point below.
  if (std::fabs(value) < 0.0005) {
    return "0";
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  std::string s(buffer);
  // Stops at the point, so 100 goes from "100.000" to "100." to "100" and keeps its whole-number
  // zeros.
  while (!s.empty() && s.back() == '0') {
    s.pop_back();
  }
  if (!s.empty() && s.back() == '.') {
    s.pop_back();
  }
  return s;
}

namespace {

// Thousandths, the trace's resolution; anything that is no number at all gets one value of its own.
std::int64_t thousandths(float value) {
  constexpr double kLimit = 1e15;
  const double scaled = std::round(static_cast<double>(value) * 1000.0);
  // Clamping comes before the cast because converting a double outside the integer's range is
  // undefined. NaN and infinity map to a value the clamp cannot give; as an integer it equals
  // itself, so a lasting NaN does not report a change on every observation.
  return std::isfinite(scaled) ? static_cast<std::int64_t>(std::clamp(scaled, -kLimit, kLimit))
                               : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

Tracer::Tracer(host::World& world, std::ostream& out) : world_(world), out_(out) {
  // The callback only notes the name; observe() prints it later. It captures this, so the
  // destructor must remove it.
  listener_ = world_.add_scene_loaded([this](const host::SceneLoaded& s) { loaded_scene_ = s.name; });
  seen_ = take();
}

Tracer::~Tracer() { world_.remove_scene_loaded(listener_); }

Tracer::Snapshot Tracer::take() const {
  Snapshot snap;
  world_.for_each_object([&](host::Object o, int) {
    Seen s;
    s.name = o.name();
    s.parent = o.parent().id();
    s.active = o.active_self();
    const host::Vec3 p = o.position();
    const host::Vec3 scale = o.local_scale();
    s.x = thousandths(p.x);
    s.y = thousandths(p.y);
    s.scale_x = thousandths(scale.x);
    s.scale_y = thousandths(scale.y);
    if (const auto* image = o.get<host::Image>()) {
      s.has_image = true;
      // The pointer serves only for comparison later. The name is copied, so it can be printed
      // without touching the picture again.
      s.picture = image->picture.get();
      s.picture_name = image->picture ? image->picture->name : "-";
      if (image->material) {
        s.has_tint = true;
        s.tint = image->material->color;
      }
    }
    if (const auto* text = o.get<host::Text>()) {
      s.has_text = true;
      s.text = text->text;
    }
    snap.emplace(o.id(), std::move(s));
  });
  return snap;
}

void Tracer::print_sounds() {
  const auto& events = world_.audio().events();
  // sounds_seen_ is an index into the event log that carries over between calls, so an event
  // prints once, under the frame stored in it.
  for (; sounds_seen_ < events.size(); ++sounds_seen_) {
    const host::SoundEvent& e = events[sounds_seen_];
    if (e.kind == host::SoundEvent::Kind::Play) {
      out_ << e.frame << " sound " << e.source << ' ' << e.clip << '\n';
    } else if (e.kind == host::SoundEvent::Kind::Dropped) {
      out_ << e.frame << " dropped " << e.source << ' ' << e.clip << '\n';
    } else {
      out_ << e.frame << " stop " << e.source << '\n';
    }
  }
}

void Tracer::observe() {
  print_sounds();
  const std::uint64_t frame = world_.frame();
  Snapshot now = take();
  if (!loaded_scene_.empty()) {
    // A new scene: its objects are the scene, not spawns.
    out_ << frame << " scene " << loaded_scene_ << '\n';
    loaded_scene_.clear();
    seen_ = std::move(now);
    return;
  }
  for (const auto& [id, before] : seen_) {
    // Only the top of a removed subtree gets a line: a child is skipped when its parent was seen
    // before and is now gone too.
    if (!now.contains(id) &&
        (before.parent == 0 || now.contains(before.parent) || !seen_.contains(before.parent))) {
      out_ << frame << " remove " << before.name << '\n';
    }
  }
  // Walks the world again, not the snapshot, because an unordered_map has no order to rely on for
  // the trace lines.
  world_.for_each_object([&](host::Object o, int) {
    const auto it_now = now.find(o.id());
    if (it_now == now.end()) {
      return;
    }
    const Seen& s = it_now->second;
    const auto it = seen_.find(o.id());
    if (it == seen_.end()) {
      // As with removals, a new object whose parent is also new stays silent, so a spawned subtree
      // gives one line.
      if (s.parent == 0 || seen_.contains(s.parent)) {
        const host::Vec3 p = o.position();
        out_ << frame << " spawn " << s.name << ' ' << format_number(p.x) << ' ' << format_number(p.y)
             << '\n';
      }
      return;
    }
    const Seen& b = it->second;
    if (s.active != b.active) {
      out_ << frame << (s.active ? " show " : " hide ") << s.name << '\n';
    }
    // The has_image test catches an image gained without a picture, where both pointers are null
    // and would compare equal.
    if (s.has_image && (s.picture != b.picture || !b.has_image)) {
      out_ << frame << " picture " << s.name << ' ' << s.picture_name << '\n';
    }
    if (s.has_text && (s.text != b.text || !b.has_text)) {
      out_ << frame << " text " << s.name << " \"" << s.text << "\"\n";
    }
    if (s.has_tint && (!b.has_tint || !(s.tint == b.tint))) {
      out_ << frame << " tint " << s.name << ' ' << format_number(s.tint.r) << ' ' << format_number(s.tint.g)
           << ' ' << format_number(s.tint.b) << ' ' << format_number(s.tint.a) << '\n';
    }
    if (s.scale_x != b.scale_x || s.scale_y != b.scale_y) {
      const host::Vec3 scale = o.local_scale();
      out_ << frame << " scale " << s.name << ' ' << format_number(scale.x) << ' ' << format_number(scale.y)
           << '\n';
    }
    // Positions are in world space, so moving a parent also gives lines for children carried
    // along; a scale line comes only from the object's own local scale.
    if (s.x != b.x || s.y != b.y) {
      const host::Vec3 p = o.position();
      out_ << frame << " move " << s.name << ' ' << format_number(p.x) << ' ' << format_number(p.y) << '\n';
    }
  });
  // Slow drift is not lost by moving the baseline each time, as values round to fixed thousandths:
  // 1.0003 to 1.0006 goes from 1000 to 1001 and prints.
  seen_ = std::move(now);
}

}  // namespace app
