#pragma once

// The builders of the ten scenes and the clip names each asks for. One source file per screen.

#include <string>
#include <string_view>
#include <vector>

#include "design/toolkit.h"

namespace design::scenes {

void build_title(Screen& screen);

// The four keyboard screens: one builder, the differences as data.
void build_keyboard(Screen& screen, std::string_view scene);
std::vector<std::string> keyboard_clips(std::string_view scene);
// The keyboard screen that plays `voice` ("piano", "epiano", "organ", "grand"); the piano's for any other.
std::string_view keyboard_scene_of_voice(std::string_view voice);

void build_songs(Screen& screen);
std::vector<std::string> songs_clips();

void build_drums(Screen& screen);
std::vector<std::string> drums_clips();

void build_lesson(Screen& screen);
std::vector<std::string> lesson_clips();

void build_star_lesson(Screen& screen);
std::vector<std::string> star_lesson_clips();

void build_picture_book(Screen& screen);

}  // namespace design::scenes
