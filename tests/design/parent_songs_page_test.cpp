/*
 * Drives the parents' song page on a headless host, with songs put straight into KeptData and no
 * real store behind it. The test plays the store's part: it hands in a record, drains the pending
 * changes and reports a store problem. Each deletion is then checked in the page's rows, the
 * imported list and the queued write.
 */
#include "design/parent_songs_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/install.h"
#include "host/headless.h"
#include "host/ui.h"
#include "shell/child_lock.h"
#include "shell/imported_songs.h"
#include "shell/kept_data.h"
#include "shell/parent_settings.h"

namespace {

const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

std::string text_of(host::HeadlessHost& h, const std::string& name) {
  const host::Object o = h->find_by_name(name);
  return o && o.get<host::Text>() != nullptr ? o.get<host::Text>()->text : "<none>";
}

// Notes lie end to end, so the song lasts notes * gap seconds: 300 * 0.25 = 75, listed as 1:15.
// Keys cycle through 48 to 59.
ImportedSong song(const std::string& title, int notes, double gap) {
  ImportedSong s;
  s.title = title;
  for (int i = 0; i < notes; ++i) {
    s.notes.push_back({.start = i * gap, .length = gap, .key = 48 + i % 12});
  }
  return s;
}

// From the parents' panel: every imported song with its notes and length, and a delete button that takes
// it from "my songs" and from the store, on the songs screen where a child plays them.
TEST(ParentSongsPage, ListsTheImportedSongsAndDeletesOne) {
  host::HeadlessHost h;
  design::install(h.world(), tones());
  KeptData& kept = KeptData::of(h.world());
  ASSERT_TRUE(kept.add_song(song("Frère Jacques", 32, 1.3)));  // 41.6 s
  ASSERT_TRUE(kept.add_song(song("One", 1, 0.5)));
  ASSERT_TRUE(kept.add_song(song("Long song", 300, 0.25)));                        // 75 s
  kept.load_record(kept::KeptKind::Songs, kept::Bytes{'S', 'K', 'k', 'p', 3, 0});  // cut short
  (void)kept.take_changes();
  ASSERT_TRUE(h->load_scene_now("Scene2"));
  h.step();

  // The panel is switched on directly through the button's own reference, so no hold has to be
  // played out.
  const auto* opener = h->find_by_name("ParentButton").get<HoldButton>();
  ASSERT_NE(opener, nullptr);
  host::Object parents = opener->panel;
  parents.set_active(true);
  h.tap(h->find_by_name("ParentSongs"));
  ASSERT_TRUE(h->find_by_name("ParentSongsPage"));
  EXPECT_EQ(text_of(h, "ParentSongText1"), "Frère Jacques: 32 notes, 0:42");
  EXPECT_EQ(text_of(h, "ParentSongText2"), "One: 1 note, 0:01");
  EXPECT_EQ(text_of(h, "ParentSongText3"), "Long song: 300 notes, 1:15");
  EXPECT_FALSE(h->find_by_name("ParentSong4"));
  EXPECT_EQ(
      text_of(h, "ParentSongsStatus"),
      "1 kept songs could not be read (1 damaged, 0 from a newer version, 0 not ours) and were skipped.");

  // Row 2 is the second kept song; its id must be read before the tap removes it.
  const std::uint64_t gone = std::next(kept.songs().begin())->id;
  h.tap(h->find_by_name("ParentSongDelete2"));
  h.step();
  ASSERT_EQ(ImportedSongs::all(h.world()).size(), 2U);
  EXPECT_EQ(text_of(h, "ParentSongText2"), "Long song: 300 notes, 1:15");
  EXPECT_FALSE(h->find_by_name("ParentSong3"));
  EXPECT_EQ(parent::settings(h.world()).song_line, "\"One\" deleted");
  // The changes from adding the songs were drained earlier, so the one left is this deletion: the
  // song's key with an empty record.
  const std::vector<KeptChange> writes = kept.take_changes();
  ASSERT_EQ(writes.size(), 1U);
  EXPECT_EQ(writes[0].kind, kept::KeptKind::Songs);
  EXPECT_EQ(writes[0].key, song_key(gone));
  EXPECT_TRUE(writes[0].record.empty());

  // The store refused the delete's write: the parent reads why.
  kept.set_store_problem(KeptData::StoreProblem::Full);
  h.step();
  EXPECT_EQ(
      text_of(h, "ParentSongsStatus"),
      "Storage is full: nothing new is kept; everything kept before is safe.  1 kept songs could not be "
      "read (1 damaged, 0 from a newer version, 0 not ours) and were skipped.");

  // Two songs remain, and the second tap finds its target only if the rows have moved up after the
  // first.
  h.tap(h->find_by_name("ParentSongDelete1"));
  h.tap(h->find_by_name("ParentSongDelete1"));
  h.step();
  EXPECT_TRUE(ImportedSongs::all(h.world()).empty());
  EXPECT_FALSE(h->find_by_name("ParentSong1"));
  h.tap(h->find_by_name("ParentSongsClose"));
  EXPECT_FALSE(h->find_by_name("ParentSongsPage"));
}

}  // namespace
