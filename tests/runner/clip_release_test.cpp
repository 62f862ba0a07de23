#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/runner/script.h"
#include "app/runner/session.h"
#include "design/install.h"

namespace {

// Each clip a scene asks for is a fresh copy, watched by name, as a front end that loads a song when its
// screen opens hands them out: only the scenes and the audio system hold them.
struct WatchedClips {
  design::ClipSource synthetic = design::synthetic_clips();
  std::shared_ptr<std::map<std::string, std::weak_ptr<const host::AudioClip>, std::less<>>> watched =
      std::make_shared<std::map<std::string, std::weak_ptr<const host::AudioClip>, std::less<>>>();

  design::ClipSource source() {
    return [this](std::string_view name) -> host::ClipRef {
      host::ClipRef from = synthetic(name);
      if (!from) {
        return from;
      }
      auto copy = std::make_shared<const host::AudioClip>(*from);
      (*watched)[std::string(name)] = copy;
      return copy;
    };
  }
  bool alive(std::string_view name) const {
    const auto it = watched->find(name);
    return it != watched->end() && !it->second.expired();
  }
};

void run(app::Session& session, const std::string& script) {
  app::ScriptError error;
  const auto commands = app::parse_script(script, error);
  ASSERT_TRUE(commands) << error.message;
  ASSERT_TRUE(session.run(*commands, error)) << "line " << error.line << ": " << error.message;
}

TEST(ClipRelease, ASongPlayedIsFreedOnceItsScreenIsLeft) {
  WatchedClips clips;
  std::ostringstream trace;
  app::Session session(clips.source(), trace);
  run(session, "scene TitleScene\nscene Scene2\ntap ButE01\nseconds 1\n");
  ASSERT_NE(trace.str().find("sound OmotyaM BgmA01"), std::string::npos) << trace.str();
  EXPECT_TRUE(clips.alive("BgmA01")) << "the song screen holds its songs";

  run(session, "scene TitleScene\nframes 1\n");
  EXPECT_TRUE(clips.alive("BgmA01")) << "held while the stopped voice may still fade out";
  run(session, "seconds 1.5\n");
  EXPECT_FALSE(clips.alive("BgmA01")) << "a song cut off by leaving its screen is let go soon after";
  EXPECT_FALSE(clips.alive("BgmB01")) << "and so is one never played";

  // Played to its end and then left: freed too, and a second visit gets the song again.
  run(session, "scene Scene2\ntap ButE01\nseconds 45\nscene TitleScene\nseconds 2\n");
  EXPECT_FALSE(clips.alive("BgmA01"));
  run(session, "scene Scene2\ntap ButE01\nframes 5\n");
  EXPECT_TRUE(clips.alive("BgmA01"));
}

}  // namespace
