/*
 * Builds the ordered list of clips to bake, pairing each score with a channel count and the limits
 * for finishing its rendered sound. Key clips come from crossing the voices with the note names,
 * song clips from crossing the songs with three arrangements, and the rest from single score
 * functions. The job helper fills in what every clip needs, and catalogue then overrides length,
 * fade or tail where the defaults of ClipJob don't suit. Nothing is rendered or written to disk
 * here.
 */
#include "tools/bake/catalogue.h"

#include <cstdio>
#include <string_view>

#include "tools/bake/extras.h"
#include "tools/bake/programs.h"
#include "tools/bake/songs.h"

namespace bake {

namespace {

// The 23 keys, G2 to F4.
constexpr std::string_view kNoteNames[] = {"G2",  "G2S", "A2",  "A2S", "B2",  "C3",  "C3S", "D3",
                                           "D3S", "E3",  "F3",  "F3S", "G3",  "G3S", "A3",  "A3S",
                                           "B3",  "C4",  "C4S", "D4",  "D4S", "E4",  "F4"};

// With the note-off at 1.3 s, this leaves 0.7 s of release in the clip, and the 0.15 s fade set
// below takes up the end of it.
constexpr double kNoteLength = 2.0;  // seconds of each key clip, release included
constexpr double kNoteHold = 1.3;    // seconds before the key's note-off

std::string two_digits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// Leaves length, max_tail and fade at ClipJob's defaults; a caller that needs others sets them on
// the returned job before adding it to the list.
ClipJob job(std::string name, int channels, Performance p, std::string about) {
  ClipJob j;
  // Must come before the next line, which moves name away and leaves nothing dependable to build
  // the path from.
  j.path = name + ".wav";
  j.name = std::move(name);
  j.channels = channels;
  j.performance = std::move(p);
  j.about = std::move(about);
  return j;
}

}  // namespace

std::vector<ClipJob> catalogue() {
  std::vector<ClipJob> jobs;

  // The voice's folder is part of the clip name, which tells one voice's C3 from another's.
  for (const Voice& voice : kVoices) {
    for (std::string_view note : kNoteNames) {
      Performance p;
      p.programs.push_back({0, 0, voice.program});
      p.notes.push_back({0.0, kNoteHold, 0, key_of(note), voice.velocity});
      ClipJob j = job(std::string(voice.folder) + "/" + std::string(note), 1, std::move(p), "");
      j.length = kNoteLength;
      j.fade = 0.15;
      jobs.push_back(std::move(j));
    }
  }

  for (const Drum& d : kDrums) {
    Performance p;
    p.programs.push_back({kDrumChannel, kDrumBank, 0});
    p.notes.push_back({0.0, 0.2, kDrumChannel, d.key, 112});
    ClipJob j = job(d.name, 1, std::move(p), "drum pad, GM kit key " + std::to_string(d.key));
    // Cymbals ring on: cut them after a few seconds with a long fade; the drums die away by themselves.
    const bool cymbal = d.key == kCrash1 || d.key == kCrash2 || d.key == kRide1;
    // length stays 0 for drums, so the tail is the limit: with the note-off at 0.2 s, a cymbal
    // lasts at most 3.0 s and another drum 2.2 s.
    j.max_tail = cymbal ? 2.8 : 2.0;
    j.fade = cymbal ? 0.8 : 0.05;
    jobs.push_back(std::move(j));
  }

  ClipJob hakusyu = job("hakusyu", 2, applause(), "applause of the congratulation panel");
  hakusyu.length = 3.6;
  hakusyu.fade = 0.9;
  jobs.push_back(std::move(hakusyu));

  ClipJob omede = job("omedeS", 2, congratulation_jingle(), "congratulation jingle at the end of a lesson");
  omede.length = 2.4;
  omede.fade = 0.4;
  jobs.push_back(std::move(omede));

  ClipJob doramu =
      job("doramuA", 2, drum_button_fill(), "stand-alone drum button: tom fill into bass drum + crash");
  doramu.length = 2.4;
  doramu.fade = 0.5;
  jobs.push_back(std::move(doramu));

  ClipJob nudge = job("nudge", 1, locked_nudge(), "a locked button's soft answer: two falling bells");
  nudge.length = 0.8;
  nudge.fade = 0.3;
  jobs.push_back(std::move(nudge));

  const char* groups[] = {"A", "B", "C"};
  const Arrangement arrangements[] = {Arrangement::Melody, Arrangement::Accompaniment, Arrangement::Full};
  const char* what[] = {"melody", "accompaniment", "melody and accompaniment"};
  // g indexes the three arrays above in step, so they must be reordered or extended together.
  // Numbers restart in each group: the first song gives BgmA01, BgmB01 and BgmC01.
  for (int g = 0; g < 3; ++g) {
    for (std::size_t s = 0; s < songs().size(); ++s) {
      const Song& song = songs()[s];
      jobs.push_back(job(std::string("Bgm") + groups[g] + two_digits(static_cast<int>(s) + 1), 2,
                         arrange(song, arrangements[g]), std::string(song.title) + ", " + what[g]));
    }
  }

  // Like the songs, these keep the default length of 0, so they run until the sound has died away,
  // with at most 3 s after the last note-off.
  jobs.push_back(job("BgmD01", 2, fanfare(), "extra: trumpet fanfare"));
  jobs.push_back(job("BgmD02", 2, marimba_riff(), "extra: marimba riff"));
  jobs.push_back(job("BgmD03", 2, music_box_motif(), "extra: music box motif"));
  jobs.push_back(job("BgmE01", 2, xylophone_run(), "extra: xylophone run up and down"));
  jobs.push_back(job("BgmE02", 2, glockenspiel_sparkle(), "extra: glockenspiel sparkle"));
  jobs.push_back(job("BgmE03", 2, drum_groove(), "extra: two-bar drum groove"));

  jobs.push_back(job("preset_song1", 2, preset_twinkle(),
                     "preset sound of a MusicButton: Twinkle Twinkle Little Star, first line, music box"));
  jobs.push_back(job("preset_song2", 2, preset_frog(),
                     "preset sound of a MusicButton02: Frog Song, first line, marimba"));
  jobs.push_back(job("preset_song3", 2, preset_london(),
                     "preset sound of a ThisM object: London Bridge, first line, xylophone and bass"));
  jobs.push_back(job("preset_song4", 2, preset_lightly(),
                     "preset sound of a ThisM object: Lightly Row, first line, flute and guitar"));
  return jobs;
}

}  // namespace bake
