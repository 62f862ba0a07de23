/*
 * Runs the song import on a missing path, a folder, a text file and a small MIDI file against one
 * world, refusals first, so the world is known to be empty before the good file adds its song.
 */
#include "app/desktop/song_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/world.h"
#include "shell/imported_songs.h"
#include "tests/songs/smf_bytes.h"

namespace {

using namespace starkeys_test;

std::filesystem::path write_file(const std::string& name, const Bytes& bytes) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the path is returned for reading.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// `--import FILE`: one line for each file; only a readable MIDI file adds a song.
TEST(SongFiles, ImportAddsASongOrSaysWhyNot) {
  host::World world;
  Bytes good = header(0, 1, 96);
  append_chunk(good, "MTrk", melody_track({60, 62}, 96));
  const auto good_path = write_file("starkeys-import-good.mid", good);
  const auto text_path = write_file("starkeys-import-notes.txt", Bytes{'h', 'e', 'l', 'l', 'o'});

  EXPECT_EQ(desktop::import_song_file(world, "/nonexistent/song.mid"),
            "song.mid: not added: the file cannot be opened");
  // The temporary folder's name differs between systems, so only the refusal marker is looked for.
  EXPECT_NE(desktop::import_song_file(world, std::filesystem::temp_directory_path()).find(": not added: "),
            std::string::npos);  // a folder
  const std::string text = desktop::import_song_file(world, text_path);
  // Searching back from position 0 can only match a prefix, so the message may go on after it.
  EXPECT_EQ(text.rfind("starkeys-import-notes.txt: not added: this is not a MIDI file", 0), 0U) << text;
  EXPECT_TRUE(ImportedSongs::all(world).empty());
  EXPECT_EQ(
      desktop::import_song_file(world, good_path),
      "starkeys-import-good.mid: added \"starkeys-import-good\", 2 notes from track 0, moved -12 semitones");
  ASSERT_EQ(ImportedSongs::all(world).size(), 1U);
  std::filesystem::remove(good_path);
  std::filesystem::remove(text_path);
}

}  // namespace
