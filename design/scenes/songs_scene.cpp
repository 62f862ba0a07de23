// The song screen: 24 song buttons (eight songs, each as melody, accompaniment and full song), the
// title of the playing track, and four buttons that play short tunes preset on their own sources.
//
// Layout (canvas units): one top row of big buttons, the language toggle at the left, the parents' controls
// and the way home at the right, the instrument caption and the playing track's title between them; the
// three rows of big song buttons (melodies, accompaniments, full songs) with one column per song, each
// song's picture on its three buttons, and a big sign at the start of each row (one note, two notes,
// both); the preset-tune buttons below; the do-re-mi letters along the bottom.

#include <array>

#include "design/scenes/language_toggle.h"
#include "design/scenes/my_songs.h"
#include "design/scenes/parts.h"
#include "design/scenes/scenes.h"
#include "design/scenes/sound_lamp.h"
#include "host/audio_source.h"
#include "keyboard/instrument_titles.h"
#include "songs/auto_play.h"
#include "songs/label_language.h"
#include "songs/music_button.h"
#include "songs/omotya_s.h"
#include "shell/scene_table.h"

namespace design::scenes {

namespace {

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// "BgmA01" … "BgmE03": the clip field of each track, in catalogue order.
std::string track_name(int track) {
  struct Group {
    char letter;
    int count;
  };
  constexpr std::array<Group, 5> kGroups{{{'A', 8}, {'B', 8}, {'C', 8}, {'D', 3}, {'E', 3}}};
  for (const Group& g : kGroups) {
    if (track < g.count) {
      return std::string("Bgm") + g.letter + two_digits(track + 1);
    }
    track -= g.count;
  }
  return {};
}

// One row of song buttons per track group: E plays the melodies, F the accompaniments, G the songs.
// Each button's pictures are named after its tag: "SongE01Mae" idle, "SongE01Ato" playing.
struct SongRow {
  char tag_letter;
  int first_track;  // BgmA01, BgmB01, BgmC01
  float y;
  std::string_view sign;  // the big sign at the row's start: melody, accompaniment, whole song
};
constexpr std::array<SongRow, 3> kSongRows{{
    {'E', 0, 220, "RowMelody"},
    {'F', 8, 36, "RowAccompaniment"},
    {'G', 16, -148, "RowSong"},
}};
constexpr float kSongButton = kBigButton;
constexpr float kSongPitch = kSongButton + 14;
// The rows' signs in the first column, the songs' columns right of them.
constexpr float kSignX = -kCanvasHalfWidth + kEdgeGap + kSongButton / 2;
constexpr float kSongsCentre = kSignX + kSongButton / 2 + kButtonGap + kSongButton / 2 + 3.5F * kSongPitch;
constexpr float kTuneRowY = -326;
constexpr float kTuneButton = 124;

// The texts of the top row: between the language toggle and the parents' controls.
constexpr float kTextsLeft = kSignX + kSongButton / 2 + kButtonGap;

// The buttons that play the tune preset on their own audio source. Their tags are not watched by the
// song player, which only flips the 24 song buttons back.
constexpr std::string_view kMusicButton02Clip = "preset_song2";
constexpr std::array<std::string_view, 3> kThisMClips{"preset_song1", "preset_song3", "preset_song4"};

host::Object tune_button(Screen& screen, const ImageDef& def, const host::ClipRef& preset) {
  host::Object o = screen.image(def);
  o.add<host::AudioSource>().clip = preset;
  return o;
}

}  // namespace

void build_songs(Screen& screen) {
  screen.image({.name = "Background",
                .rect = {.size = {2 * kCanvasHalfWidth, 2 * kCanvasHalfHeight}},
                .picture = "Back",
                .raycast = false});

  const float texts_width = navigation_left(scene_table::kSongs, home_at_top_right()) - kButtonGap - kTextsLeft;
  const float texts_x = kTextsLeft + texts_width / 2;
  host::Text& title =
      screen.text({.name = "Bgmtitle",
                   .rect = {.position = {texts_x, kBigTopRowY - 40}, .size = {texts_width, 70}},
                   .color = kInk,
                   .font_size = 46});

  // Two song players, each with its own record of which button is on. The song buttons reach theirs
  // through their reference and as the first live song player; the tune button reaches its own through
  // the tag. With one shared record, a song button's turn left the tune button reading a record it
  // cannot act on (no button named, yet "on"), and from then on its press did nothing.
  host::Object player_object = screen.world().create(screen.unique_name("OmotyaM"));
  player_object.add<host::AudioSource>();
  auto& player = player_object.add<OmotyaS>();
  for (int i = 0; i < OmotyaS::kTrackCount; ++i) {
    *player.clip_for(static_cast<OmotyaS::NoteBgm>(i)) = screen.clip(track_name(i));
  }
  player.Bgmtitle = &title;
  host::Object tune_record = screen.world().create(screen.unique_name("TuneRecord"));
  tune_record.set_tag("OmotyaM");
  tune_record.add<host::AudioSource>();
  tune_record.add<OmotyaS>();

  const std::vector<float> xs = row_centred(8, kSongPitch, kSongsCentre);
  for (const SongRow& row : kSongRows) {
    // Decoration: a press on it does nothing, so it takes none.
    screen.image({.name = std::string(row.sign),
                  .rect = {.position = {kSignX, row.y}, .size = {kSongButton, kSongButton}},
                  .picture = std::string(row.sign),
                  .raycast = false});
    for (int song = 0; song < 8; ++song) {
      const std::string tag = std::string("But") + row.tag_letter + two_digits(song + 1);
      const std::string pictures = std::string("Song") + row.tag_letter + two_digits(song + 1);
      host::Object o = screen.image({.tag = tag,
                                     .rect = {.position = {xs[static_cast<std::size_t>(song)], row.y},
                                              .size = {kSongButton, kSongButton}},
                                     .picture = pictures + "Mae"});
      auto& b = o.add<MusicButton03>();
      b.spriteMae = Screen::picture(pictures + "Mae");
      b.spriteAto = Screen::picture(pictures + "Ato");
      b.anotherScript = &player;
      b.BgmName = static_cast<OmotyaS::NoteBgm>(row.first_track + song);
      screen.wire(o, &b, &MusicButton03::NewMm);
    }
  }

  // The toggling tune button, which shows its record's on or off; the other three replay their tune
  // from its start at each press and are lit while it sounds. (A MusicButton beside the MusicButton02
  // would leave the record named after it with MusicOn 0, a state in which the MusicButton02 does
  // nothing.)
  const std::vector<float> tunes = row_centred(4, 200);
  const host::Vec2 tune_size{kTuneButton, kTuneButton};
  host::Object toggle_tune = tune_button(screen,
                                         {.tag = "ButM02",
                                          .rect = {.position = {tunes[1], kTuneRowY}, .size = tune_size},
                                          .picture = "BtnSoundMae"},
                                         screen.clip(kMusicButton02Clip));
  auto& toggling = toggle_tune.add<MusicButton02>();
  toggling.BgmMae = Screen::picture("BtnSoundMae");
  toggling.BgmAto = Screen::picture("BtnSoundAto");
  screen.wire(toggle_tune, &toggling, &MusicButton02::MM3);
  const std::array<std::size_t, 3> replay_columns{0, 2, 3};
  for (std::size_t i = 0; i < kThisMClips.size(); ++i) {
    host::Object o =
        tune_button(screen,
                    {.name = i == 0 ? "ButM01" : "TM",
                     .tag = i == 0 ? "ButM01" : "",
                     .rect = {.position = {tunes[replay_columns[i]], kTuneRowY}, .size = tune_size},
                     .picture = "BtnSoundMae"},
                    screen.clip(kThisMClips[i]));
    auto& m = o.add<ThisM>();
    screen.wire(o, &m, &ThisM::TM);
    auto& lamp = o.add<SoundLamp>();
    lamp.lit = Screen::picture("BtnSoundAto");
    lamp.unlit = Screen::picture("BtnSoundMae");
  }

  // The language switch needs the do-re-mi letters (tag "DoremiMoji") while the panel switch is on, or
  // it stops before changing the language; here they are a strip of decoration along the bottom.
  screen.image({.tag = "DoremiMoji",
                .rect = {.position = {0, -440}, .size = {1600, 96}},
                .picture = "MojiE",
                .raycast = false});

  host::Text& caption =
      screen.text({.name = "SoundText",
                   .rect = {.position = {texts_x, kBigTopRowY + 45}, .size = {texts_width, 60}},
                   .text = std::string(instrument_name(Instrument::GrandPiano).english),
                   .color = kInk,
                   .font_size = 44});
  // The melodies are played on the grand piano, which is what the caption names.
  caption.object().add<Gakki4>().SoundText = &caption;

  DoremiBut& toggle = add_language_toggle(
      screen, "Lang", {.position = {kSignX, kBigTopRowY}, .size = {kBigButton, kBigButton}},
      &DoremiBut::LanguChange4);
  toggle.SoundText = &caption;
  toggle.BgmText = &title;
  give_letters_of_the_language_switched_to(toggle);

  // Over the three rows of song buttons; opened from the tune row's right end.
  add_my_songs(screen, MySongsUse::Play, {.position = {0, 36}, .size = {1740, 480}},
               {.position = {tunes[3] + 330, kTuneRowY}, .size = {330, kTuneButton}});

  add_navigation(screen, scene_table::kSongs, home_at_top_right());
}

std::vector<std::string> songs_clips() {
  std::vector<std::string> names;
  names.reserve(OmotyaS::kTrackCount + 2);
  for (int i = 0; i < OmotyaS::kTrackCount; ++i) {
    names.push_back(track_name(i));
  }
  names.emplace_back(kMusicButton02Clip);
  for (std::string_view c : kThisMClips) {
    names.emplace_back(c);
  }
  return names;
}

}  // namespace design::scenes
