/*
 * Keeps the family's data on disk, one file per kind, and brings it back at start. Loading first
 * sweeps away temporary files whose writing process is gone, then hands each file's bytes to
 * KeptData. Saving gathers the kinds that changed together with those that failed last time,
 * writes each through a temporary file and a rename, and records the outcome in KeptData. The set
 * of failed kinds is the only state carried from one save to the next.
 */
#include "app/desktop/kept_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace desktop {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTempMark = ".tmp-";

std::string errno_text(const char* step, int err) { return std::string(step) + ": " + std::strerror(err); }

// A temporary file of ours: ".<file>.tmp-<pid>".
bool is_temp_of_dead_process(const fs::path& p) {
  // For ".takes.kept.tmp-812" the last mark is found and 812 is parsed as the pid. A name with no
  // digits after the mark gives 0 and trailing text stops the parse early, so both are left alone.
  const std::string name = p.filename().string();
  const std::size_t mark = name.rfind(kTempMark);
  if (name.empty() || name[0] != '.' || mark == std::string::npos) {
    return false;
  }
  char* end = nullptr;
  const long pid = std::strtol(name.c_str() + mark + std::strlen(kTempMark), &end, 10);
  if (end == nullptr || *end != '\0' || pid <= 0) {
    return false;
  }
  // Signal 0 only asks whether the process exists. ESRCH alone means it is gone; EPERM would mean
  // it lives under another user, so its file stays.
  return pid != static_cast<long>(getpid()) && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes, int& err) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      err = errno;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

fs::path kept_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    return fs::path(xdg) / "starkeys";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    return fs::path(home) / ".local" / "share" / "starkeys";
  }
  return {};
}

bool write_whole(const fs::path& path, std::span<const std::uint8_t> bytes, std::string& why, int* error) {
  // The same folder means the same file system, which rename needs to replace the old file in one
  // step.
  const fs::path temp =
      path.parent_path() / ("." + path.filename().string() + kTempMark + std::to_string(getpid()));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int err = errno;
    why = errno_text("cannot create a file", err);
    if (error != nullptr) {
      *error = err;
    }
    return false;
  }
  int err = 0;
  bool ok = write_all(fd, bytes, err);
  // The data must reach the disk before the rename, or a power cut could leave the new name on an
  // incomplete file.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  // Closes even after a failure, but keeps the earlier error, which is the one worth reporting.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    why = errno_text("cannot write", err);
    if (error != nullptr) {
      *error = err;
    }
    return false;
  }
  // The rename itself reaches the disk with the folder.
  if (const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

fs::path KeptFiles::file_of(kept::KeptKind kind) const {
  return dir_ / (std::string(kept::kind_name(kind)) + ".kept");
}

void KeptFiles::load(KeptData& data) const {
  // With an error code, a folder that does not exist yet gives an empty loop instead of an
  // exception.
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir_, ec)) {
    if (is_temp_of_dead_process(e.path())) {
      fs::remove(e.path(), ec);
    }
  }
  for (const kept::KeptKind kind : kept::all_kinds()) {
    std::ifstream in(file_of(kind), std::ios::binary);
    if (!in) {
      continue;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    data.load_file(kind, bytes);
  }
}

bool KeptFiles::save(KeptData& data) {
  // Emptied here, so that after the loop it holds just the kinds that failed this time. The set
  // also merges several changes of one kind into one write.
  std::set<kept::KeptKind> kinds = std::exchange(retry_, {});
  for (const KeptChange& c : data.take_changes()) {
    kinds.insert(c.kind);
  }
  if (kinds.empty()) {
    return true;
  }
  std::error_code ec;
  fs::create_directories(dir_, ec);
  using Problem = KeptData::StoreProblem;
  Problem problem = Problem::None;
  std::string detail;
  for (const kept::KeptKind kind : kinds) {
    std::string why;
    int err = 0;
    if (!write_whole(file_of(kind), data.file_of(kind), why, &err)) {
      retry_.insert(kind);
      // When several kinds fail, the last failure is the one reported: a full disk followed by a
      // refused permission shows as Failed.
      problem = err == ENOSPC || err == EDQUOT ? Problem::Full : Problem::Failed;
      detail = why;
    }
  }
  // Also called with None, which clears the problem an earlier save reported.
  data.set_store_problem(problem, detail);
  return problem == Problem::None;
}

}  // namespace desktop
