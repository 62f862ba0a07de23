/*
 * Compares the song titles that the code hands out with two hand-typed tables, one for the song
 * player's tracks and one for the key lessons. Track titles are matched by their position in
 * song_titles, lesson songs by the number given to find_lesson_song. Spelling, letter case and the
 * kind and number of spaces all have to agree.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "lessons/lesson_songs.h"
#include "songs/song_titles.h"

namespace {

// The titles as the toy's texts give them, typed in here rather than read from any table of the code.
// "\u3000" is the ideographic space.

struct TrackTitle {
  const char* japanese;
  const char* english;
};

// Eight songs in one order, three times over: indexes 0 to 7 are the melodies, 8 to 15 the
// accompaniments and 16 to 23 the plain titles, so song s sits at s, s + 8 and s + 16. The gaps
// are not uniform: the Japanese title at index 8 has four plain spaces where its neighbours have
// two ideographic ones, and evening them out would break the match.
constexpr std::array<TrackTitle, 24> kTrackTitles{{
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

TEST(SongCatalogue, TheSongPlayerShowsEachTracksTitleExactly) {
  const auto& titles = song_titles();
  for (std::size_t i = 0; i < kTrackTitles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(titles[i].japanese, kTrackTitles[i].japanese);
    EXPECT_EQ(titles[i].english, kTrackTitles[i].english);
  }
}

struct LessonTexts {
  std::int32_t number;
  const char* english;
  const char* japanese_label;
  const char* japanese_title;
};

// Lessons have their own order and wording: Froggy's Song is lesson 6 but track index 2, and its
// label and title are spelled differently. Neither table can be derived from the other.
constexpr std::array<LessonTexts, 8> kLessonTexts{{
    {1, "Twinkle Twinkle Little Star", "キラキラ星", "キラキラ星"},
    {2, "Happy birthday", "ハッピーバースデイ", "ハッピーバースデイ"},
    {3, "Jingle Bells", "ジングルベル", "ジングルベル"},
    {4, "Acorn Boy", "どんぐりころころ", "どんぐりころころ"},
    {5, "Fly Butterfly", "ちょうちょ", "ちょうちょ"},
    {6, "Froggy's Song", "かえるのうた", "カエルの歌"},
    {7, "London Bridge Is Falling Down", "ロンドンばし", "ロンドンばし"},
    {8, "Korobushka", "コブロチカ", "コブロチカ"},
}};

TEST(SongCatalogue, TheKeyLessonsLabelAndTitleEachSongExactly) {
  for (const LessonTexts& want : kLessonTexts) {
    SCOPED_TRACE(want.number);
    const LessonSong* song = find_lesson_song(want.number);
    // An unknown number ends the whole test here, before the null pointer would be read.
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->english_title, want.english);
    EXPECT_EQ(song->japanese_label, want.japanese_label);
    EXPECT_EQ(song->japanese_title, want.japanese_title);
  }
}

}  // namespace
