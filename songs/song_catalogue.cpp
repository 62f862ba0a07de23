/*
 * Keeps the eight songs in one constant table and gives it out whole or one row by lesson number.
 * The rows only view string literals, so the span and the pointers given out stay valid for the
 * whole run.
 */
#include "songs/song_catalogue.h"

#include <array>

namespace {

// "\u3000" is the ideographic space.
constexpr std::string_view kIdeographicPair = "\u3000\u3000";

// Row order is track order, which the title table relies on, and not lesson order: the third row
// is lesson 6.
constexpr std::array<CatalogueSong, 8> kSongs{{
    {"キラキラ星", "Twinkle Twinkle Little Star", "    ", 1, "Twinkle Twinkle Little Star", "キラキラ星",
     "キラキラ星"},
    {"ハッピーバースデイ", "Happy birthday", kIdeographicPair, 2, "Happy birthday", "ハッピーバースデイ",
     "ハッピーバースデイ"},
    {"カエルの歌", "FROGGY'S SONG", kIdeographicPair, 6, "Froggy's Song", "かえるのうた", "カエルの歌"},
    {"ジングルベル", "Jingle Bells", kIdeographicPair, 3, "Jingle Bells", "ジングルベル", "ジングルベル"},
    {"ロンドン橋", "London Bridge Is Falling Down", kIdeographicPair, 7, "London Bridge Is Falling Down",
     "ロンドンばし", "ロンドンばし"},
    {"コブロチカ", "Korobushka", kIdeographicPair, 8, "Korobushka", "コブロチカ", "コブロチカ"},
    {"どんぐりコロコロ", "Acorn Boy", kIdeographicPair, 4, "Acorn Boy", "どんぐりころころ",
     "どんぐりころころ"},
    {"ちょうちょう", "LIGHTLY ROW", kIdeographicPair, 5, "Fly Butterfly", "ちょうちょ", "ちょうちょ"},
}};

}  // namespace

std::span<const CatalogueSong> song_catalogue() { return kSongs; }

// Searches the lesson field rather than indexing, so lesson 0 or 9 gives null.
const CatalogueSong* find_song_by_lesson(std::int32_t lesson) {
  for (const CatalogueSong& song : kSongs) {
    if (song.lesson == lesson) {
      return &song;
    }
  }
  return nullptr;
}
