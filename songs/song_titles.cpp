#include "songs/song_titles.h"

#include <string>

#include "songs/song_catalogue.h"

namespace {

// The 24 titles, composed once from the catalogue's song names. Melody titles join name and suffix with two
// ideographic spaces ("\u3000") in both languages; accompaniment titles with the song's own Japanese join,
// and with three ordinary spaces in English; the last eight are the bare names.
struct Titles {
  std::array<std::string, 2 * kSongTitleCount> text;
  std::array<SongTitle, kSongTitleCount> titles;

  Titles() {
    const auto songs = song_catalogue();
    for (std::size_t i = 0; i < songs.size() && i < 8; ++i) {
      const CatalogueSong& s = songs[i];
      const std::string ja(s.japanese_name);
      const std::string en(s.english_name);
      set(i, ja + "\u3000\u3000メロディ", en + "\u3000\u3000melody");
      set(8 + i, ja + std::string(s.japanese_accompaniment_join) + "ばんそう", en + "   accompaniment");
      set(16 + i, ja, en);
    }
  }
  Titles(const Titles&) = delete;
  Titles& operator=(const Titles&) = delete;

  void set(std::size_t track, std::string japanese, std::string english) {
    text[2 * track] = std::move(japanese);
    text[2 * track + 1] = std::move(english);
    titles[track] = {text[2 * track], text[2 * track + 1]};
  }
};

const Titles& all() {
  static const Titles titles;
  return titles;
}

}  // namespace

const std::array<SongTitle, kSongTitleCount>& song_titles() { return all().titles; }

const SongTitle* find_japanese_title(std::string_view text) {
  for (const SongTitle& t : song_titles()) {
    if (t.japanese == text) {
      return &t;
    }
  }
  return nullptr;
}

const SongTitle* find_english_title(std::string_view text) {
  for (const SongTitle& t : song_titles()) {
    if (t.english == text) {
      return &t;
    }
  }
  return nullptr;
}
