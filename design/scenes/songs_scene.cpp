// The song screen: 24 song buttons (eight songs, each as melody, accompaniment and full song), the
// title of the playing track, and four buttons that play short tunes preset on their own sources.
//
// Layout (canvas units): the language toggle top left, the parents' controls and the navigation in one
// row top right (the song buttons leave no room for a second one); below them the instrument caption on
// the left of the title line; the three rows of song buttons (melodies, accompaniments, full songs) with one
// column per song, each song's picture on its three buttons, and a big sign at the start of each row
// (one note, two notes, both); the preset-tune buttons below; the do-re-mi
// letters along the bottom. Song buttons are 150 units and tune buttons 130, 12 to 50 apart.

#include <array>

#include "design/scenes/my_songs.h"
#include "design/scenes/language_toggle.h"
#include "design/scenes/parts.h"
#include "design/scenes/scenes.h"
#include "design/scenes/sound_lamp.h"
#include "host/audio_source.h"
#include "keyboard/instrument_titles.h"
#include "songs/auto_play.h"
#include "songs/label_language.h"
#include "songs/music_button.h"
#include "songs/omotya_s.h"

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
    {'E', 0, 200, "RowMelody"},
    {'F', 8, 38, "RowAccompaniment"},
    {'G', 16, -124, "RowSong"},
}};
// The song columns leave room on the left for the rows' signs.
constexpr float kSongPitch = 184;
constexpr float kSongsCentre = 70;
constexpr float kSignX = -780;
constexpr float kSongButton = 150;
constexpr float kTuneRowY = -292;

// Where the title of the playing track begins: the instrument caption lies left of it.
constexpr float kTitleLeft = -440;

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

  host::Text& title = screen.text({.name = "Bgmtitle",
                                   .rect = {.position = {kTitleLeft + 650, 320}, .size = {1300, 80}},
                                   .color = kInk,
                                   .font_size = 48});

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
  const host::Vec2 tune_size{130, 130};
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

  host::Text& caption = screen.text({.name = "SoundText",
                                     .rect = {.position = {kTitleLeft - 220, 320}, .size = {420, 70}},
                                     .text = std::string(instrument_name(Instrument::GrandPiano).english),
                                     .color = kInk,
                                     .font_size = 44});
  // The melodies are played on the grand piano, which is what the caption names.
  caption.object().add<Gakki4>().SoundText = &caption;

  DoremiBut& toggle = add_language_toggle(
      screen, "Lang", {.position = {left_slot_x(0), kNavRowY}, .size = {kNavButton, kNavButton}},
      &DoremiBut::LanguChange4);
  toggle.SoundText = &caption;
  toggle.BgmText = &title;
  give_letters_of_the_language_switched_to(toggle);

  // Over the three rows of song buttons; opened from the tune row's right end.
  add_my_songs(screen, MySongsUse::Play, {.position = {0, 38}, .size = {1740, 480}},
               {.position = {tunes[3] + 330, kTuneRowY}, .size = {330, 130}});

  add_navigation(screen, scene_table::kSongs, {.columns = 9});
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
