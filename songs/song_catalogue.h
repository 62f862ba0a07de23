// The eight children's songs and their titles in Japanese and English.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The song catalogue: the eight children's songs of the toy, with every title they are shown by. The song
// player's titles, the key lessons' labels, the star lessons' menu, the sound baker and the tests all read
// their titles here, so a title is written once.
struct CatalogueSong {
  // The song player's titles (its bare name; its melody and accompaniment tracks add a suffix).
  std::string_view japanese_name;
  std::string_view english_name;
  // The song player's Japanese accompaniment title joins name and suffix with this (two ideographic spaces
  // for all but one song).
  std::string_view japanese_accompaniment_join;
  // The key lesson that teaches the song (1 to 8) and its texts.
  std::int32_t lesson;
  std::string_view lesson_english;         // button label and title in English
  std::string_view lesson_japanese_label;  // button label in Japanese
  std::string_view lesson_japanese_title;  // shown in Japanese once the song is chosen
};

// In the song player's track order: track 1 of each group is the first song, and so on.
std::span<const CatalogueSong> song_catalogue();

// The song that key lesson `lesson` (1 to 8) teaches, or null.
const CatalogueSong* find_song_by_lesson(std::int32_t lesson);
