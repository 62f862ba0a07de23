#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/component.h"
#include "host/object.h"
#include "host/ui.h"
#include "shell/imported_song.h"
#include "shell/kept_data.h"

// The parents' page of their imported songs, opened from the parents' panel: each song's title, notes and
// length with a button that deletes it from the toy and the family's store; a line when the store could
// not keep a song or skipped song records.
class ParentSongsPage : public host::Behaviour<ParentSongsPage> {
 public:
  struct Row {
    host::Object row;  // shown while it stands for a song
    host::Ref<host::Text> label;
  };

  // Filled by the screen designer.
  host::Object board;
  std::vector<Row> rows;  // KeptData::kMaxSongs rows, in the order the songs were added
  host::Ref<host::Text> status;

  void Open();
  void Close();
  // A row's delete button: the song goes from "my songs", its lessons and the store.
  void delete_row(std::size_t row);

  bool is_open() const { return open_; }
  // "Frère Jacques: 32 notes, 0:41".
  static std::string song_line(const ImportedSong& s);
  static std::string status_line(const KeptData& d, bool japanese = false);

 protected:
  void update() override;

 private:
  void show();

  bool open_ = false;
  std::vector<std::uint64_t> shown_;  // the song each row stands for
};

// A row's delete button.
class ParentSongDelete : public host::Behaviour<ParentSongDelete> {
 public:
  host::Ref<ParentSongsPage> page;
  std::size_t row = 0;
  void Delete();
};
