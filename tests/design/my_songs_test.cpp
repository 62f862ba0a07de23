#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/install.h"
#include "host/headless.h"
#include "host/ui.h"
#include "shell/imported_songs.h"
#include "shell/scene_move.h"
#include "songs/add_song.h"
#include "tests/songs/smf_bytes.h"

// A parent's MIDI file on the real screens: kept, played on the piano on the songs screen,
// taught by the key lesson in both modes.

namespace {

using namespace starkeys_test;

// C3 D3 E3, a quarter each at 120 a minute (0.5 s apart), with a title.
Bytes three_notes() {
  Bytes file = header(0, 1, 96);
  Bytes t;
  append(t, {0x00, 0xFF, 0x03, 0x04, 'M', 'i', 'n', 'e'});
  const Bytes notes = melody_track({48, 50, 52}, 96);
  t.insert(t.end(), notes.begin(), notes.end());
  append_chunk(file, "MTrk", t);
  return file;
}

struct Toy {
  host::HeadlessHost h;
  explicit Toy(const std::string& scene) {
    static const design::ClipSource tones = design::synthetic_clips();
    design::install(h.world(), tones);
    EXPECT_TRUE(h->load_scene_now(scene));
    h.step();
    h->audio().set_recording(true);
  }
  host::Object named(std::string_view name) { return h->find_by_name(name); }
  std::string text_of(std::string_view name) {
    const auto* t = named(name).get<host::Text>();
    return t != nullptr ? t->text : "<none>";
  }
  std::string picture_of(host::Object o) {
    const auto* image = o.get<host::Image>();
    return image != nullptr && image->picture ? image->picture->name : "<none>";
  }
  std::vector<std::string> played(std::string_view source) {
    std::vector<std::string> out = h.clips_started(source);
    h.clear_sounds();
    return out;
  }
};

using Clips = std::vector<std::string>;

TEST(MySongs, SongsScreenPlaysAnImportedSongOnThePianoAtItsTimes) {
  Toy t("Scene2");
  const songs::AddedSong added = songs::add_song_from_file(t.h.world(), three_notes(), "three.mid");
  ASSERT_TRUE(added.added) << added.line;
  EXPECT_EQ(added.line, "three.mid: added \"Mine\", 3 notes from track 0");
  t.h->load_scene("Scene2");  // the screen built with the song there (as after --import)
  t.h.step(2);
  EXPECT_FALSE(t.named("MySong1"));  // the panel is closed
  t.h.tap(t.named("MySongs"));
  ASSERT_TRUE(t.named("MySong1"));
  EXPECT_EQ(
      t.named("MySong1").children().empty() ? "" : t.named("MySong1").children()[0].get<host::Text>()->text,
      "Mine");
  t.h.tap(t.named("MySong1"));
  t.h.step(40);
  std::vector<const host::SoundEvent*> notes;
  for (const host::SoundEvent& e : t.h.sounds()) {
    if (e.kind == host::SoundEvent::Kind::Play && e.source == "ImportedSongPlayer") notes.push_back(&e);
  }
  ASSERT_EQ(notes.size(), 3U);
  EXPECT_EQ(notes[0]->clip, "piano/C3");
  EXPECT_EQ(notes[1]->clip, "piano/D3");
  EXPECT_EQ(notes[2]->clip, "piano/E3");
  EXPECT_EQ(notes[1]->clock - notes[0]->clock, 24000U);  // 0.5 s at 48 kHz
  EXPECT_EQ(notes[2]->clock - notes[1]->clock, 24000U);
  EXPECT_EQ(t.text_of("MySongTitle"), "Mine");
  EXPECT_EQ(t.picture_of(t.named("MySong1")), "PillOn");
  t.h.step_seconds(3);  // the last note has sounded out
  EXPECT_EQ(t.text_of("MySongTitle"), "");
  EXPECT_EQ(t.picture_of(t.named("MySong1")), "Pill");

  // Pressed while it plays, it stops; an empty place does nothing.
  t.h.clear_sounds();
  t.h.tap(t.named("MySong1"));
  t.h.tap(t.named("MySong1"));
  EXPECT_EQ(t.text_of("MySongTitle"), "");
  t.h.step(40);
  t.played("ImportedSongPlayer");
  t.h.tap(t.named("MySong2"));
  t.h.step(40);
  EXPECT_EQ(t.played("ImportedSongPlayer"), Clips{});
}

TEST(MySongs, ABrokenFileOrAFullListChangesNothing) {
  Toy t("Scene2");
  Bytes cut = three_notes();
  cut.resize(cut.size() - 5);
  const songs::AddedSong broken = songs::add_song_from_file(t.h.world(), cut, "cut.mid");
  EXPECT_FALSE(broken.added);
  EXPECT_EQ(broken.line.rfind("cut.mid: not added: ", 0), 0U) << broken.line;
  EXPECT_EQ(broken.line.find('\n'), std::string::npos);
  EXPECT_TRUE(ImportedSongs::all(t.h.world()).empty());
  EXPECT_TRUE(songs::add_song_from_file(t.h.world(), three_notes(), "x.mid").added);
  // The same file again (a second tap, or --import at every start) adds nothing.
  const songs::AddedSong again = songs::add_song_from_file(t.h.world(), three_notes(), "x again.mid");
  EXPECT_FALSE(again.added);
  EXPECT_EQ(again.line, "x again.mid: \"Mine\" is in my songs already");
  EXPECT_EQ(ImportedSongs::all(t.h.world()).size(), 1U);
  for (std::size_t i = 1; i < ImportedSongs::kMax; ++i) {
    Bytes other = header(0, 1, 96);
    append_chunk(other, "MTrk", melody_track({48, 50, 52 + static_cast<int>(i)}, 96));
    EXPECT_TRUE(songs::add_song_from_file(t.h.world(), other, "x" + std::to_string(i) + ".mid").added);
  }
  const songs::AddedSong full = songs::add_song_from_file(t.h.world(), three_notes(), "ninth.mid");
  EXPECT_FALSE(full.added);
  EXPECT_EQ(ImportedSongs::all(t.h.world()).size(), ImportedSongs::kMax);
  // A new run that has loaded nothing from a store has none.
  Toy next("Scene2");
  EXPECT_TRUE(ImportedSongs::all(next.h.world()).empty());
}

TEST(MySongs, NormalLessonOfAnImportedSongCountsOnlyItsRedKey) {
  Toy t("SceneL1");
  ASSERT_TRUE(songs::add_song_from_file(t.h.world(), three_notes(), "three.mid").added);
  SceneMove::live(t.h.world())->New_Lang = 2;  // English, as chosen on the title
  t.h.tap(t.named("nomalLbutdoun"));
  t.h.tap(t.named("MySongs"));
  t.h.tap(t.named("MySong1"));
  EXPECT_EQ(t.text_of("MLText"), "Mine");
  EXPECT_FALSE(t.named("MyLessonsPanel"));  // closed by the choice
  t.played("SoundManager");
  for (const char* key : {"Key_E3", "Key_C3", "Key_C3", "Key_D3", "Key_E3"}) {
    t.h.tap(t.h->find_by_tag(key));
  }
  EXPECT_EQ(t.played("SoundManager"), (Clips{"piano/C3", "piano/D3", "piano/E3"}));
  EXPECT_TRUE(t.h->find_by_tag("omedeP"));  // the congratulation shows after the last note
}

TEST(MySongs, EasyLessonOfAnImportedSongPlaysItsNotesForAnyTouch) {
  Toy t("SceneL1");
  ASSERT_TRUE(songs::add_song_from_file(t.h.world(), three_notes(), "three.mid").added);
  t.h.tap(t.named("easyLbutdoun"));
  t.h.tap(t.named("MySongs"));
  t.h.tap(t.named("MySong1"));
  t.played("SoundManager");
  for (int i = 0; i < 3; ++i) {
    t.h.tap(t.named("eazyTauchL01"));
  }
  // The last note ends the lesson with the jingle.
  EXPECT_EQ(t.played("SoundManager"), (Clips{"piano/C3", "piano/D3", "piano/E3", "omedeS"}));
}

}  // namespace
