#include "songs/song_titles.h"

namespace {

// "\u3000" is the ideographic space. Melody titles and most accompaniment titles join name and
// suffix with two of them; the first accompaniment title joins with four ordinary spaces in
// Japanese, and every English accompaniment title with three ordinary spaces.
constexpr std::array<SongTitle, kSongTitleCount> kTitles{{
    {"キラキラ星\u3000\u3000メロディ", "Twinkle Twinkle Little Star\u3000\u3000melody"},
    {"ハッピーバースデイ\u3000\u3000メロディ", "Happy birthday\u3000\u3000melody"},
    {"カエルの歌\u3000\u3000メロディ", "FROGGY'S SONG\u3000\u3000melody"},
    {"ジングルベル\u3000\u3000メロディ", "Jingle Bells\u3000\u3000melody"},
    {"ロンドン橋\u3000\u3000メロディ", "London Bridge Is Falling Down\u3000\u3000melody"},
    {"コブロチカ\u3000\u3000メロディ", "Korobushka\u3000\u3000melody"},
    {"どんぐりコロコロ\u3000\u3000メロディ", "Acorn Boy\u3000\u3000melody"},
    {"ちょうちょう\u3000\u3000メロディ", "LIGHTLY ROW\u3000\u3000melody"},
    {"キラキラ星    ばんそう", "Twinkle Twinkle Little Star   accompaniment"},
    {"ハッピーバースデイ\u3000\u3000ばんそう", "Happy birthday   accompaniment"},
    {"カエルの歌\u3000\u3000ばんそう", "FROGGY'S SONG   accompaniment"},
    {"ジングルベル\u3000\u3000ばんそう", "Jingle Bells   accompaniment"},
    {"ロンドン橋\u3000\u3000ばんそう", "London Bridge Is Falling Down   accompaniment"},
    {"コブロチカ\u3000\u3000ばんそう", "Korobushka   accompaniment"},
    {"どんぐりコロコロ\u3000\u3000ばんそう", "Acorn Boy   accompaniment"},
    {"ちょうちょう\u3000\u3000ばんそう", "LIGHTLY ROW   accompaniment"},
    {"キラキラ星", "Twinkle Twinkle Little Star"},
    {"ハッピーバースデイ", "Happy birthday"},
    {"カエルの歌", "FROGGY'S SONG"},
    {"ジングルベル", "Jingle Bells"},
    {"ロンドン橋", "London Bridge Is Falling Down"},
    {"コブロチカ", "Korobushka"},
    {"どんぐりコロコロ", "Acorn Boy"},
    {"ちょうちょう", "LIGHTLY ROW"},
}};

}  // namespace

const std::array<SongTitle, kSongTitleCount>& song_titles() { return kTitles; }

const SongTitle* find_japanese_title(std::string_view text) {
  for (const SongTitle& t : kTitles) {
    if (t.japanese == text) {
      return &t;
    }
  }
  return nullptr;
}

const SongTitle* find_english_title(std::string_view text) {
  for (const SongTitle& t : kTitles) {
    if (t.english == text) {
      return &t;
    }
  }
  return nullptr;
}
