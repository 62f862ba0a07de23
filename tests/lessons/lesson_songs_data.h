#pragma once

// The eight key-lesson songs as the lesson screen must teach them, written out independently of
// the code's table so the walks below check it note by note.

#include <sstream>
#include <string>
#include <vector>

namespace lesson_test {

struct SongCase {
  int number;
  const char* english;
  const char* japanese_label;
  const char* japanese_title;
  bool hides_panel_in_easy;
  bool end_repeats_in_easy;
  const char* notes;
};

inline const std::vector<SongCase>& song_cases() {
  static const std::vector<SongCase> cases = {
      {1, "Twinkle Twinkle Little Star", "キラキラ星", "キラキラ星", true, true,
       "C3 C3 G3 G3 A3 A3 G3 F3 F3 E3 E3 D3 D3 C3 G3 G3 F3 F3 E3 E3 D3 G3 G3 F3 F3 E3 E3 D3 C3 C3 "
       "G3 G3 A3 A3 G3 F3 F3 E3 E3 D3 D3 C3"},
      {2, "Happy birthday", "ハッピーバースデイ", "ハッピーバースデイ", false, true,
       "C3 C3 D3 C3 F3 E3 C3 C3 D3 C3 G3 F3 C3 C3 C4 A3 F3 E3 D3 A3S A3S A3 F3 G3 F3"},
      {3, "Jingle Bells", "ジングルベル", "ジングルベル", false, true,
       "E3 E3 E3 E3 E3 E3 E3 G3 C3 D3 E3 F3 F3 F3 F3 F3 E3 E3 E3 E3 D3 D3 C3 D3 G3 E3 E3 E3 E3 E3 "
       "E3 E3 G3 C3 D3 E3 F3 F3 F3 F3 F3 E3 E3 E3 G3 G3 F3 D3 C3"},
      {4, "Acorn Boy", "どんぐりころころ", "どんぐりころころ", false, true,
       "G3 E3 A3 G3 G3 A3 A3 B3 B3 C4 G3 E3 E3 F3 E3 D3 C3 G3 E3 E3 D3 E3 E3 G3 G3 A3 A3 A3 C4 E3 "
       "E3 G3 G3 G3 E3 E3 F3 E3 D3 C3 G3 E3 E3 D3 G3 E3 A3 G3 G3 A3 A3 B3 B3 C4"},
      {5, "Fly Butterfly", "ちょうちょ", "ちょうちょ", true, true,
       "G3 E3 E3 F3 D3 D3 C3 D3 E3 F3 G3 G3 G3 G3 E3 E3 E3 F3 D3 D3 D3 C3 E3 G3 G3 E3 E3 E3 D3 D3 "
       "D3 D3 D3 E3 E3 E3 E3 E3 E3 E3 F3 F3 G3 E3 E3 E3 F3 D3 D3 D3 C3 E3 G3 G3 E3 E3 E3"},
      {6, "Froggy's Song", "かえるのうた", "カエルの歌", true, false,
       "C3 D3 E3 F3 E3 D3 C3 E3 F3 G3 A3 G3 F3 E3 C3 C3 C3 C3 C3 C3 D3 D3 E3 E3 F3 F3 E3 D3 C3"},
      {7, "London Bridge Is Falling Down", "ロンドンばし", "ロンドンばし", true, false,
       "G3 A3 G3 F3 E3 F3 G3 D3 E3 F3 E3 F3 G3 G3 A3 G3 F3 E3 F3 G3 D3 G3 E3 C3"},
      {8, "Korobushka", "コブロチカ", "コブロチカ", true, true,
       "E3 A2 C3 D3 E3 D3 C3 B2 A2 A2 C3 E3 D3 C3 B2 B2 B2 C3 D3 E3 C3 A2 A2 D3 D3 F3 A3 G3 F3 E3 "
       "E3 C3 E3 D3 C3 B2 B2 B2 C3 D3 E3 C3 A2 A2 E3 A2 C3 D3 E3 D3 C3 B2 A2 A2 C3 E3 D3 C3 B2 B2 "
       "C3 D3 E3 C3 A2 A2 D3 D3 F3 A3 G3 F3 E3 E3 C3 E3 D3 C3 B2 B2 C3 D3 E3 C3 A2 A2"},
  };
  return cases;
}

inline std::vector<std::string> notes_of(const SongCase& c) {
  std::vector<std::string> out;
  std::istringstream in(c.notes);
  for (std::string n; in >> n;) {
    out.push_back(n);
  }
  return out;
}

// The shape whose pictures a note's key uses.
inline std::string shape_of(const std::string& note) {
  if (note == "A3S") {
    return "G2S";
  }
  if (note == "C3" || note == "F3" || note == "C4") {
    return "C3";
  }
  if (note == "D3" || note == "G3") {
    return "D3";
  }
  if (note == "A2" || note == "A3") {
    return "A2";
  }
  if (note == "B2" || note == "B3") {
    return "B2";
  }
  return note;  // E3 (and the lowest/highest keys name their own shape)
}

// The red picture of a step: its shape's, except G3 in easy mode, which takes the lowest key's red
// picture in songs 1 to 5 and at steps 1, 3, 7 and 13 of song 7.
inline std::string red_of(int song, int step, const std::string& note, bool easy) {
  if (easy && note == "G3" &&
      (song <= 5 || (song == 7 && (step == 1 || step == 3 || step == 7 || step == 13)))) {
    return "G2red";
  }
  return shape_of(note) + "red";
}

}  // namespace lesson_test
