// The eight lesson songs: the key of every step.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "host/picture.h"
#include "host/world.h"
#include "keyboard/key_table.h"

// The eight key-lesson songs: titles, first key and the key of every step. Easy lessons use the
// song numbers 1..8, normal lessons 201..208; both sequencers read this one table.
struct LessonSong {
  std::int32_t number;  // 1..8
  // The song's lesson texts, from the song catalogue (songs/song_catalogue.h).
  std::string_view english_title;
  std::string_view japanese_label;  // on the song button
  std::string_view japanese_title;  // shown once the song is chosen
  bool hides_panel_in_easy;         // choosing it in easy mode hides the congratulation panel
  bool end_repeats;                 // easy mode: every release past the end congratulates again
  // Easy mode lights G3 with the lowest key's red picture up to this step, the D3 shape's after it.
  std::int32_t easy_g3_low_red_until;
  std::span<const std::string_view> notes;  // note names, step 1 first

  std::int32_t length() const { return static_cast<std::int32_t>(notes.size()); }
  // The key of a 1-based step, or null outside 1..length().
  const KeyInfo* key_at(std::int32_t step) const;
  // Whether reaching step n runs the end-of-song action.
  bool is_end_step(std::int32_t n) const;
  // The shape whose red picture lights the key of a step (its own shape, but for G3 in easy mode).
  KeyShape red_shape(std::int32_t step, bool easy) const;
};

std::span<const LessonSong> lesson_songs();
// Song 1..8, or null.
const LessonSong* find_lesson_song(std::int32_t number);
// The same, and from ImportedSongs::kFirstLesson on the parents' imported songs of `world`'s run.
const LessonSong* find_lesson_song(const host::World& world, std::int32_t number);

// The picture of a shape out of eight given in KeyShape order (G2, A2, B2, C3, D3, E3, G2S, F4).
using ShapePictures = std::array<const host::PictureRef*, kKeyShapeCount>;
const host::PictureRef& shape_picture(KeyShape shape, const ShapePictures& pictures);
