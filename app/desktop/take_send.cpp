/*
 * Exports one kept take as a sound file and a MIDI file that share a base name, in a folder the
 * caller supplies. music_dir() finds such a folder and gives an empty path when there is none,
 * which send_take() answers with an error before it renders anything.
 */
#include "app/desktop/take_send.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/desktop/kept_files.h"
#include "design/take_render.h"
#include "shell/take_midi.h"

namespace desktop {

namespace fs = std::filesystem;

fs::path music_dir() {
  // A fixed command, no input of ours in it.
  if (FILE* p = ::popen("xdg-user-dir MUSIC 2>/dev/null", "r")) {
    char buf[4096];
    std::string out;
    while (std::fgets(buf, sizeof buf, p) != nullptr) {
      out += buf;
    }
    ::pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
      out.pop_back();
    }
    std::error_code ec;
    // Only an absolute path to an existing directory is accepted. The error_code overload makes a
    // failed lookup count as false instead of throwing, so HOME is tried next.
    if (!out.empty() && out[0] == '/' && fs::is_directory(out, ec)) {
      return out;
    }
  }
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] == '/' ? fs::path(home) : fs::path();
}

fs::path send_take(const KeptTake& take, const design::ClipSource& clips, const fs::path& folder,
                   std::string& why) {
  if (folder.empty()) {
    why = "no music folder and no home folder";
    return {};
  }
  // `made` is in milliseconds and time_t in seconds: 1500 becomes 1.
  const std::time_t t = static_cast<std::time_t>(take.made / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // The modulo keeps a look value past the end of a name table inside it.
  const std::string name = std::string("starkeys-") + stamp + "-" +
                           std::string(take_colour_names()[take.look.colour % kTakeColours]) + "-" +
                           std::string(take_figure_names()[take.look.figure % kTakeFigures]);
  const fs::path base = folder / name;
  const kept::Bytes wav = design::wav_file(design::render_take(take, clips));
  const kept::Bytes mid = take_to_midi(take.take);
  if (!write_whole(fs::path(base.string() + ".wav"), wav, why) ||
      !write_whole(fs::path(base.string() + ".mid"), mid, why)) {
    return {};
  }
  return base;
}

}  // namespace desktop
