#pragma once

#include "tools/bake/score.h"

namespace bake {

// Short clips beside the keyboard notes and the song tracks.
Performance congratulation_jingle();  // omedeS: bright rising arpeggio into a held chord
Performance applause();               // hakusyu: a crowd clapping, with extra hand claps
Performance drum_button_fill();       // doramuA: a quick tom fill into a bass drum and crash
Performance locked_nudge();           // nudge: two soft falling bells, a locked button's answer

Performance fanfare();               // BgmD01
Performance marimba_riff();          // BgmD02
Performance music_box_motif();       // BgmD03
Performance xylophone_run();         // BgmE01
Performance glockenspiel_sparkle();  // BgmE02
Performance drum_groove();           // BgmE03

// Preset sounds of the buttons that play their own audio source.
Performance preset_twinkle();  // preset_song1
Performance preset_frog();     // preset_song2
Performance preset_london();   // preset_song3
Performance preset_lightly();  // preset_song4

}  // namespace bake
