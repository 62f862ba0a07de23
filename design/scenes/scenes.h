#pragma once

// The builders of the ten scenes and the clip names each asks for. One source file per screen.

#include <string>
#include <string_view>
#include <vector>

#include "design/toolkit.h"

namespace design::scenes {

void build_title(Screen& screen);

// "SceneA1" … "SceneA4": one builder, the differences as data.
void build_keyboard(Screen& screen, std::string_view scene);
std::vector<std::string> keyboard_clips(std::string_view scene);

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
