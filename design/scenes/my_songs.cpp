/*
 * Lays out a panel of song buttons, closed at first, and the button that opens it. The caller's
 * use decides which component each song button carries, one that plays or one that starts a
 * lesson; both are given a song index and a label. For playing, a player with piano clips and a
 * title line is added too, but only when the world already has imported songs.
 */
#include "design/scenes/my_songs.h"

#include "design/scenes/parts.h"
#include "host/audio_source.h"
#include "lessons/imported_lesson_button.h"
#include "scenery/panel_toggle.h"
#include "shell/imported_songs.h"
#include "songs/imported_song_player.h"

namespace design {

void add_my_songs(Screen& screen, MySongsUse use, const RectDef& panel_rect, const RectDef& toggle_rect) {
  host::Object panel = screen.image({.name = use == MySongsUse::Play ? "MySongsPanel" : "MyLessonsPanel",
                                     .rect = panel_rect,
                                     .picture = "Panel",
                                     .type = host::ImageType::Sliced,
                                     .active = false});
  ImportedSongPlayer* player = nullptr;
  // The piano is asked for only when there are songs to play: the songs screen does not wait for 23 clips
  // that nothing would play (a song added later plays from the screen's next visit).
  if (use == MySongsUse::Play && !ImportedSongs::all(screen.world()).empty()) {
    host::Object o = screen.world().create(screen.unique_name("ImportedSongPlayer"));
    o.add<host::AudioSource>();
    player = &o.add<ImportedSongPlayer>();
    for (int k = 0; k < 23; ++k) {
      // The array index is the note's number, so keys[k] holds the clip of Note k.
      player->keys[static_cast<std::size_t>(k)] =
          screen.clip(note_clip("piano", static_cast<SoundManager::Note>(k)));
    }
    // Centred 50 below the panel's top edge, the middle of the 100 units the rows leave free for
    // it.
    player->title = &screen.text(
        {.name = "MySongTitle",
         .rect = {.position = {0, panel_rect.size.y / 2 - 50}, .size = {panel_rect.size.x - 120, 60}},
         .color = kInk,
         .font_size = 36},
        panel);
  }

  // Two rows of four, as the lesson's own song panel.
  const float row_gap = (panel_rect.size.y - (use == MySongsUse::Play ? 100 : 0)) / 4;
  // Lowering the rows by 50 centres them in what is left under the title. In a lesson panel 264
  // high, row_gap is 66, so the rows sit at +66 and -66.
  const float rows_y = use == MySongsUse::Play ? -50 : 0;
  const std::vector<float> xs = row_centred(4, 420);
  // Buttons are made for every index up to kMax, however many songs exist. The grid has eight
  // places; an index past 7 would land on the lower row again.
  for (std::size_t i = 0; i < ImportedSongs::kMax; ++i) {
    host::Object o = screen.image(
        {.name = "MySong" + std::to_string(i + 1),
         .rect = {.position = {xs[i % 4], rows_y + (i < 4 ? row_gap : -row_gap)}, .size = {400, kMinButton}},
         .picture = "Pill",
         .type = host::ImageType::Sliced},
        panel);
    host::Text& label = screen.label(o, "", 30);
    label.object().get<host::LayoutRect>()->size = {360, 64};
    if (use == MySongsUse::Play) {
      auto& b = o.add<ImportedSongButton>();
      b.index = i;
      b.label = &label;
      b.idle = Screen::picture("Pill");
      b.on = Screen::picture("PillOn");
      screen.wire(o, &b, &ImportedSongButton::press);
    } else {
      auto& b = o.add<ImportedLessonButton>();
      b.index = i;
      b.label = &label;
      screen.wire(o, &b, &ImportedLessonButton::press);
    }
  }

  // Not a child of the panel: it must stay visible while the panel is inactive, or nothing could
  // open it.
  host::Object toggle = screen.image(
      {.name = "MySongs", .rect = toggle_rect, .picture = "Pill", .type = host::ImageType::Sliced});
  screen.label(toggle, "マイソング My songs", 26);
  auto& t = toggle.add<PanelToggle>();
  t.panel = panel;
  t.closed = Screen::picture("Pill");
  t.open = Screen::picture("PillOn");
  screen.wire(toggle, &t, &PanelToggle::press);
}

}  // namespace design
