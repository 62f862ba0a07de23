#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// CPU time of each of this process's threads so far, from Linux's /proc/self/task (the scheduler's
// nanosecond count where the kernel keeps one, else the clock ticks of stat). Empty elsewhere.
struct ThreadCpu {
  int tid = 0;
  std::string name;
  std::uint64_t ns = 0;
};
std::vector<ThreadCpu> thread_cpu();

// Resident memory now and its peak since start-up, in MB (VmRSS and VmHWM); 0 where unknown.
struct Resident {
  double now_mb = 0;
  double peak_mb = 0;
};
Resident resident_memory();

// Each thread's share of a core between two snapshots `seconds` apart, busiest first, as
// "12.3 % of a core (main 10.1 %, render 2.2 %, 3 idle threads)". A thread that ended in between is not
// counted.
std::string cpu_summary(const std::vector<ThreadCpu>& before, const std::vector<ThreadCpu>& after,
                        double seconds);

}  // namespace desktop
