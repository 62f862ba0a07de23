#include "app/desktop/song_files.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "songs/add_song.h"
#include "songs/midi_file.h"

namespace desktop {

std::string import_song_file(host::World& world, const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return name + ": not added: the file cannot be opened";
  }
  // One byte past the reader's limit is enough for it to refuse a file that is too large.
  std::vector<std::uint8_t> bytes(songs::kMaxMidiFileBytes + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) {
    return name + ": not added: the file cannot be read";
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return songs::add_song_from_file(world, bytes, name).line;
}

}  // namespace desktop
