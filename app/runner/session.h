#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/runner/script.h"
#include "app/runner/trace.h"
#include "host/headless.h"

namespace app {

// Plays a parsed touch script against the real scenes on the headless host, tracing as it goes.
class Session {
 public:
  using ClipSource = std::function<host::ClipRef(std::string_view)>;
  Session(ClipSource clips, std::ostream& trace);

  // Runs every command; false on a script error (`error` names the line and what is wrong).
  bool run(const std::vector<ScriptCommand>& commands, ScriptError& error);
  host::HeadlessHost& host() { return host_; }

 private:
  bool run_one(const ScriptCommand& c, ScriptError& error);
  void frames(long long count);
  host::Object target(const std::string& word) const;

  host::HeadlessHost host_;
  Tracer tracer_;
  bool scene_loaded_ = false;
};

}  // namespace app
