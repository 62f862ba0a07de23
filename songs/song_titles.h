// The titles shown while a song plays, in both languages.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The titles of the 24 titled song tracks (tracks 0 to 23), in track order, composed from the song names
// of the catalogue (songs/song_catalogue.h). The song player shows them and the label-language toggle
// translates between them; both read this one table, so the spacing inside the titles (ideographic spaces
// in most, ordinary ones in a few) stays identical.
struct SongTitle {
  std::string_view japanese;
  std::string_view english;
};

inline constexpr std::size_t kSongTitleCount = 24;

const std::array<SongTitle, kSongTitleCount>& song_titles();

// The first title pair whose Japanese (or English) title equals `text` exactly, or null.
const SongTitle* find_japanese_title(std::string_view text);
const SongTitle* find_english_title(std::string_view text);
