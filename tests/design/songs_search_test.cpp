#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "design/install.h"
#include "host/audio_source.h"
#include "host/headless.h"
#include "host/ui.h"
#include "songs/omotya_s.h"

// A breadth-first search over the songs screen: from its start, every press of each of its 26 buttons
// (the 24 song buttons, ButM01, ButM02) and every end of a sound, over the distinct states of the song
// records and the buttons' pictures. No reachable state may have a button whose press
// does nothing: no sound starts or stops and nothing changes.

namespace {

std::vector<std::string> buttons() {
  std::vector<std::string> out;
  for (const char row : {'E', 'F', 'G'}) {
    for (int i = 1; i <= 8; ++i) {
      out.push_back(std::string("But") + row + "0" + std::to_string(i));
    }
  }
  out.emplace_back("ButM01");
  out.emplace_back("ButM02");
  return out;
}

// Short sounds keep the search quick: songs last 0.2 s, the tunes 0.3 s (both outlast a tap). Made
// once: the search loads the screen over a thousand times.
design::ClipSource short_clips() {
  static const design::ClipSource tones = design::synthetic_clips();
  static std::map<std::string, host::ClipRef, std::less<>> made;
  return [](std::string_view name) {
    if (const auto it = made.find(name); it != made.end()) {
      return it->second;
    }
    host::ClipRef clip = name.rfind("Bgm", 0) == 0       ? host::make_tone(std::string(name), 0.2, 440)
                         : name.rfind("preset_", 0) == 0 ? host::make_tone(std::string(name), 0.3, 330)
                                                         : tones(name);
    made.emplace(std::string(name), clip);
    return clip;
  };
}

const std::string kWait = "(a sound ends)";

struct Screen {
  host::HeadlessHost h;

  Screen() { design::install(h.world(), short_clips()); }

  // The screen as a fresh visit leaves it, then the path played on it.
  void replay(const std::vector<std::string>& path) {
    EXPECT_TRUE(h->load_scene_now("Scene2"));
    h.step();
    for (const std::string& action : path) {
      play(action);
    }
  }

  std::vector<OmotyaS*> players() {
    std::vector<OmotyaS*> out;
    for (const host::Object o : {h->find_by_name("OmotyaM"), h->find_by_tag("OmotyaM")}) {
      auto* p = o.get<OmotyaS>();
      if (p != nullptr && std::find(out.begin(), out.end(), p) == out.end()) {
        out.push_back(p);
      }
    }
    return out;
  }

  std::string sounding() {
    std::string out;
    for (const host::Object o : {h->find_by_name("OmotyaM"), h->find_by_tag("OmotyaM")}) {
      if (const auto* s = o.get<host::AudioSource>()) {
        out += s->is_playing() ? '1' : '0';
      }
    }
    for (const std::string& b : buttons()) {
      if (const auto* s = h->find_by_tag(b).get<host::AudioSource>()) {
        out += s->is_playing() ? '1' : '0';
      }
    }
    return out;
  }

  std::string state() {
    std::ostringstream out;
    for (const OmotyaS* p : players()) {
      out << p->Mname << ',' << p->OnajiM << ',' << p->MusicOn << ';';
    }
    for (const std::string& b : buttons()) {
      const auto* image = h->find_by_tag(b).get<host::Image>();
      out << (image != nullptr && image->picture ? image->picture->name : "-") << ' ';
    }
    return out.str();
  }

  // A tap, or time until what sounds changes. True when a sound started or stopped.
  bool play(const std::string& action) {
    h.clear_sounds();
    if (action == kWait) {
      const std::string before = sounding();
      for (int frame = 0; frame < 300 && sounding() == before; ++frame) {
        h.step();
      }
    } else {
      h.tap(h->find_by_tag(action));
    }
    return !h.sounds().empty();
  }
};

std::string describe(const std::vector<std::string>& path) {
  std::string out = "start";
  for (const std::string& a : path) {
    out += ", " + a;
  }
  return out;
}

TEST(SongsScreen, NoReachableStateHasAButtonThatDoesNothing) {
  Screen s;
  s.replay({});
  std::deque<std::vector<std::string>> queue{{}};
  std::set<std::string> seen{s.state()};
  std::vector<std::string> actions = buttons();
  actions.push_back(kWait);
  while (!queue.empty()) {
    const std::vector<std::string> path = queue.front();
    queue.pop_front();
    for (const std::string& action : actions) {
      s.replay(path);
      const std::string before = s.state();
      if (action == kWait && s.sounding().find('1') == std::string::npos) {
        continue;  // nothing sounds, nothing can end
      }
      const bool sounded = s.play(action);
      const std::string after = s.state();
      if (action != kWait) {
        ASSERT_TRUE(sounded || after != before)
            << action << " does nothing after: " << describe(path) << "\nstate: " << before;
      }
      if (seen.insert(after).second) {
        std::vector<std::string> next = path;
        next.push_back(action);
        queue.push_back(next);
      }
    }
  }
  // No song on, or one of the 24 (its button on), times the toggling tune button off or on, times
  // ButM01 lit (its tune sounding) or not.
  EXPECT_EQ(seen.size(), 25U * 2U * 2U);
}

}  // namespace
