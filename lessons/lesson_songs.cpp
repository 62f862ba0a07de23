/*
 * Holds the note lists of the key lessons and answers which key a step needs, which shape it
 * lights in and when the song ends. Eight built-in songs sit in a fixed table with texts taken
 * from the song catalogue. Imported songs are turned into the same LessonSong form on first lookup
 * and cached per world, so callers treat both kinds alike. Steps count from 1 throughout, and the
 * step after the last note is the end step.
 */
#include "lessons/lesson_songs.h"

#include <map>
#include <memory>
#include <vector>

#include "host/run_local.h"
#include "keyboard/key_range.h"
#include "keyboard/sound_manager.h"
#include "shell/imported_songs.h"

#include <array>
#include <limits>

#include "songs/song_catalogue.h"

namespace {

using N = std::string_view;

// The trailing numbers are steps, so step 15 is element 14, "G3". In these lists the size is
// fixed: too few names would still compile and leave empty ones at the end.
constexpr std::array<N, 42> kTwinkle = {
    "C3", "C3", "G3", "G3", "A3", "A3", "G3", "F3", "F3", "E3",  // 1-10
    "E3", "D3", "D3", "C3", "G3", "G3", "F3", "F3", "E3", "E3",  // 11-20
    "D3", "G3", "G3", "F3", "F3", "E3", "E3", "D3", "C3", "C3",  // 21-30
    "G3", "G3", "A3", "A3", "G3", "F3", "F3", "E3", "E3", "D3",  // 31-40
    "D3", "C3",                                                  // 41-42
};
constexpr std::array<N, 25> kBirthday = {
    "C3",  "C3", "D3", "C3", "F3", "E3", "C3", "C3", "D3", "C3",   // 1-10
    "G3",  "F3", "C3", "C3", "C4", "A3", "F3", "E3", "D3", "A3S",  // 11-20
    "A3S", "A3", "F3", "G3", "F3",                                 // 21-25
};
constexpr std::array<N, 49> kJingle = {
    "E3", "E3", "E3", "E3", "E3", "E3", "E3", "G3", "C3", "D3",  // 1-10
    "E3", "F3", "F3", "F3", "F3", "F3", "E3", "E3", "E3", "E3",  // 11-20
    "D3", "D3", "C3", "D3", "G3", "E3", "E3", "E3", "E3", "E3",  // 21-30
    "E3", "E3", "G3", "C3", "D3", "E3", "F3", "F3", "F3", "F3",  // 31-40
    "F3", "E3", "E3", "E3", "G3", "G3", "F3", "D3", "C3",        // 41-49
};
constexpr std::array<N, 54> kAcorn = {
    "G3", "E3", "A3", "G3", "G3", "A3", "A3", "B3", "B3", "C4",  // 1-10
    "G3", "E3", "E3", "F3", "E3", "D3", "C3", "G3", "E3", "E3",  // 11-20
    "D3", "E3", "E3", "G3", "G3", "A3", "A3", "A3", "C4", "E3",  // 21-30
    "E3", "G3", "G3", "G3", "E3", "E3", "F3", "E3", "D3", "C3",  // 31-40
    "G3", "E3", "E3", "D3", "G3", "E3", "A3", "G3", "G3", "A3",  // 41-50
    "A3", "B3", "B3", "C4",                                      // 51-54
};
constexpr std::array<N, 57> kButterfly = {
    "G3", "E3", "E3", "F3", "D3", "D3", "C3", "D3", "E3", "F3",  // 1-10
    "G3", "G3", "G3", "G3", "E3", "E3", "E3", "F3", "D3", "D3",  // 11-20
    "D3", "C3", "E3", "G3", "G3", "E3", "E3", "E3", "D3", "D3",  // 21-30
    "D3", "D3", "D3", "E3", "E3", "E3", "E3", "E3", "E3", "E3",  // 31-40
    "F3", "F3", "G3", "E3", "E3", "E3", "F3", "D3", "D3", "D3",  // 41-50
    "C3", "E3", "G3", "G3", "E3", "E3", "E3",                    // 51-57
};
constexpr std::array<N, 29> kFroggy = {
    "C3", "D3", "E3", "F3", "E3", "D3", "C3", "E3", "F3", "G3",  // 1-10
    "A3", "G3", "F3", "E3", "C3", "C3", "C3", "C3", "C3", "C3",  // 11-20
    "D3", "D3", "E3", "E3", "F3", "F3", "E3", "D3", "C3",        // 21-29
};
constexpr std::array<N, 24> kLondon = {
    "G3", "A3", "G3", "F3", "E3", "F3", "G3", "D3", "E3", "F3",  // 1-10
    "E3", "F3", "G3", "G3", "A3", "G3", "F3", "E3", "F3", "G3",  // 11-20
    "D3", "G3", "E3", "C3",                                      // 21-24
};
constexpr std::array<N, 86> kKorobushka = {
    "E3", "A2", "C3", "D3", "E3", "D3", "C3", "B2", "A2", "A2",  // 1-10
    "C3", "E3", "D3", "C3", "B2", "B2", "B2", "C3", "D3", "E3",  // 11-20
    "C3", "A2", "A2", "D3", "D3", "F3", "A3", "G3", "F3", "E3",  // 21-30
    "E3", "C3", "E3", "D3", "C3", "B2", "B2", "B2", "C3", "D3",  // 31-40
    "E3", "C3", "A2", "A2", "E3", "A2", "C3", "D3", "E3", "D3",  // 41-50
    "C3", "B2", "A2", "A2", "C3", "E3", "D3", "C3", "B2", "B2",  // 51-60
    "C3", "D3", "E3", "C3", "A2", "A2", "D3", "D3", "F3", "A3",  // 61-70
    "G3", "F3", "E3", "E3", "C3", "E3", "D3", "C3", "B2", "B2",  // 71-80
    "C3", "D3", "E3", "C3", "A2", "A2",                          // 81-86
};

// As a step limit this is never exceeded, so the low G3 shape holds for the whole song; 0 turns it
// off, because steps start at 1.
constexpr std::int32_t kAll = std::numeric_limits<std::int32_t>::max();

// A text of the catalogue's song for a lesson (empty if the catalogue lacks it).
std::string_view text_of(std::int32_t lesson, std::string_view CatalogueSong::*field) {
  // The member pointer lets one lookup serve all three text fields.
  const CatalogueSong* song = find_song_by_lesson(lesson);
  return song != nullptr ? song->*field : std::string_view();
}

LessonSong song(std::int32_t number, bool hides_panel_in_easy, bool end_repeats,
                std::int32_t easy_g3_low_red_until, std::span<const std::string_view> notes) {
  // Filled by position, so the order here must follow the fields of LessonSong.
  return {number,
          text_of(number, &CatalogueSong::lesson_english),
          text_of(number, &CatalogueSong::lesson_japanese_label),
          text_of(number, &CatalogueSong::lesson_japanese_title),
          hides_panel_in_easy,
          end_repeats,
          easy_g3_low_red_until,
          notes};
}

// Song n must stay at index n - 1, because find_lesson_song indexes by number without comparing it
// with the stored one.
const std::array<LessonSong, 8> kSongs = {
    song(1, true, true, kAll, kTwinkle),   song(2, false, true, kAll, kBirthday),
    song(3, false, true, kAll, kJingle),   song(4, false, true, kAll, kAcorn),
    song(5, true, true, kAll, kButterfly), song(6, true, false, 0, kFroggy),
    song(7, true, false, 13, kLondon),     song(8, true, true, 0, kKorobushka),
};

}  // namespace

// Null outside 1..length(), which includes the end step, so callers must check before using the
// key.
const KeyInfo* LessonSong::key_at(std::int32_t step) const {
  if (step < 1 || step > length()) {
    return nullptr;
  }
  return find_key_by_note(notes[static_cast<std::size_t>(step - 1)]);
}

bool LessonSong::is_end_step(std::int32_t n) const {
  // Written as n - 1 >= length() so that n near INT32_MAX cannot overflow.
  if (n < 1 || n - 1 < length()) {
    return false;
  }
  // With 29 notes and no repeat, only n = 30 is an end step; with 42 notes and end_repeats, 43 and
  // every later step are.
  return end_repeats || n - 1 == length();
}

// In easy mode a G3 up to the song's limit takes the G2 shape. With the limit 13 of song 7, the G3
// at step 13 is lit as G2 and the one at step 14 in its own shape. A step without a key also gives
// G2, so that result alone does not prove there is a key.
KeyShape LessonSong::red_shape(std::int32_t step, bool easy) const {
  const KeyInfo* key = key_at(step);
  if (key == nullptr) {
    return KeyShape::G2;
  }
  if (easy && key->sound == SoundManager::Note::G3 && step <= easy_g3_low_red_until) {
    return KeyShape::G2;
  }
  return key->shape;
}

std::span<const LessonSong> lesson_songs() { return kSongs; }

const LessonSong* find_lesson_song(std::int32_t number) {
  if (number < 1 || number > static_cast<std::int32_t>(kSongs.size())) {
    return nullptr;
  }
  return &kSongs[static_cast<std::size_t>(number - 1)];
}

namespace {

// An imported song as a lesson: its note names and the song record that views them, made once per song.
struct ImportedLesson {
  // The song's span views this vector, so both live in one record and the vector must not grow
  // after the song is built.
  std::vector<std::string_view> notes;
  LessonSong song{};
};
// Keyed by the imported song's id rather than its place, so a cached note list stays with its song
// when places shift.
host::RunLocal<std::map<std::uint64_t, std::shared_ptr<ImportedLesson>>>& imported_lessons() {
  static host::RunLocal<std::map<std::uint64_t, std::shared_ptr<ImportedLesson>>> lessons{{}};
  return lessons;
}

}  // namespace

// Numbers from kFirstLesson up stand for places in the imported list, kFirstLesson itself being
// place 0. A lower number goes to the built-in table, and a place with no song gives null.
const LessonSong* find_lesson_song(const host::World& world, std::int32_t number) {
  if (number < ImportedSongs::kFirstLesson) {
    return find_lesson_song(number);
  }
  const ImportedSong* imported =
      ImportedSongs::at(world, static_cast<std::size_t>(number - ImportedSongs::kFirstLesson));
  if (imported == nullptr) {
    return nullptr;
  }
  auto& lessons = imported_lessons().in(world);
  // The index operator adds an empty pointer for a new id, which the next test finds and fills.
  std::shared_ptr<ImportedLesson>& lesson = lessons[imported->id];
  if (!lesson) {
    lesson = std::make_shared<ImportedLesson>();
    for (const SongNote& n : imported->notes) {
      // Folding brings a note from outside the keyboard onto one of its keys. The offset from the
      // lowest note is then used as a Note value, so that enum must list the keys upwards from the
      // lowest.
      const int index = key_range::fold_into_keys(n.key) - key_range::kLowestNote;
      lesson->notes.push_back(SoundManager::NoteName(static_cast<SoundManager::Note>(index)));
    }
  }
  // Its number follows its place, which moves when an earlier song is deleted.
  lesson->song =
      LessonSong{number, imported->title, imported->title, imported->title, false, false, 0, lesson->notes};
  // Points into the cached record, which the next lookup of the same song overwrites in place.
  return &lesson->song;
}

// The pictures must be listed in the order of the KeyShape values. A missing entry yields the
// empty picture, which is static so that the returned reference stays valid.
const host::PictureRef& shape_picture(KeyShape shape, const ShapePictures& pictures) {
  static const host::PictureRef kNone;
  const auto i = static_cast<std::size_t>(shape);
  return i < pictures.size() && pictures[i] != nullptr ? *pictures[i] : kNone;
}
