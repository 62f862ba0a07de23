/*
 * Reads per-thread CPU counters and resident memory from /proc, and turns two CPU snapshots into
 * one line of text. thread_cpu walks the task directory and gets each count from task_ns. The
 * counts are running totals, so cpu_summary needs a snapshot from before the interval and one from
 * after it, matched by tid.
 */
#include "app/desktop/thread_cpu.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace desktop {
namespace {

std::uint64_t task_ns(const std::filesystem::path& task) {
  std::ifstream schedstat(task / "schedstat");
  std::uint64_t ns = 0;
  if (schedstat >> ns) {
    return ns;
  }
  // stat: "tid (comm) state ..." with utime and stime the 14th and 15th fields; comm may hold spaces.
  std::ifstream stat(task / "stat");
  std::string line;
  std::getline(stat, line);
  // The last ')' ends the name even when the name itself contains parentheses.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) {
    return 0;
  }
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  std::uint64_t utime = 0;
  std::uint64_t stime = 0;
  // The text after ") " begins with the state, which is field 3, so counting starts there.
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
    if (i == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  // At 100 ticks a second one tick is 10,000,000 ns, so utime 3 plus stime 2 gives 50,000,000 ns.
  return ticks > 0 ? (utime + stime) * (1000000000ULL / static_cast<std::uint64_t>(ticks)) : 0;
}

}  // namespace

std::vector<ThreadCpu> thread_cpu() {
  std::vector<ThreadCpu> threads;
  std::error_code ec;
  // Passing ec makes a missing directory yield an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    ThreadCpu t;
    t.tid = std::atoi(entry.path().filename().c_str());
    std::ifstream comm(entry.path() / "comm");
    std::getline(comm, t.name);
    t.ns = task_ns(entry.path());
    threads.push_back(std::move(t));
  }
  return threads;
}

Resident resident_memory() {
  Resident r;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) {
      // Skips the six characters of the label; atof then passes the blanks and stops at the unit,
      // so "VmRSS: 20480 kB" gives 20.
      r.now_mb = std::atof(line.c_str() + 6) / 1024.0;
    } else if (line.rfind("VmHWM:", 0) == 0) {
      r.peak_mb = std::atof(line.c_str() + 6) / 1024.0;
    }
  }
  return r;
}

std::string cpu_summary(const std::vector<ThreadCpu>& before, const std::vector<ThreadCpu>& after,
                        double seconds) {
  std::map<int, std::uint64_t> start;
  for (const ThreadCpu& t : before) {
    start[t.tid] = t.ns;
  }
  // Threads of one name (a pool) count together.
  std::map<std::string, double> by_name;
  double total = 0;
  for (const ThreadCpu& t : after) {
    const auto it = start.find(t.tid);
    // A thread that started after the first snapshot has no entry there, so its whole count falls
    // in the interval.
    const std::uint64_t from = it == start.end() ? 0 : it->second;
    // The comparison keeps the unsigned subtraction from wrapping. For example, 500,000,000 ns
    // over 5 seconds is 10 %.
    const double share = t.ns > from ? static_cast<double>(t.ns - from) * 1e-9 / seconds * 100 : 0;
    by_name[t.name] += share;
    total += share;
  }
  std::vector<std::pair<std::string, double>> sorted(by_name.begin(), by_name.end());
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f %% of a core (", total);
  std::string out = buffer;
  std::size_t idle = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    // The order is descending, so named threads come first and the separator test on i == 0 holds.
    if (sorted[i].second < 0.05) {  // shown as 0.0 %: counted, not named
      ++idle;
      continue;
    }
    std::snprintf(buffer, sizeof buffer, "%s%s %.1f %%", i == 0 ? "" : ", ", sorted[i].first.c_str(),
                  sorted[i].second);
    out += buffer;
  }
  if (idle > 0) {
    std::snprintf(buffer, sizeof buffer, "%s%zu idle threads", idle == sorted.size() ? "" : ", ", idle);
    out += buffer;
  }
  return out + ")";
}

}  // namespace desktop
