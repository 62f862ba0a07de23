// A song a parent added, as it is kept: its title, where its melody came from and every note's time.
#pragma once

// Every note's exact time is kept, so a song read back plays and teaches exactly as it did the day it was
// added.

#include <cstddef>
#include <cstdint>

#include "shell/imported_song.h"
#include "shell/kept_record.h"

// The song record: version 1 is the only one so far.
constexpr std::uint16_t kSongVersion = 1;
// The most notes a kept song may have: its record (17 bytes a note) stays under kept::kMaxPayload.
constexpr std::size_t kMaxSongNotes = 50'000;

kept::Bytes encode_song(const ImportedSong& song);
// False for a payload that does not decode to a song this program can play.
bool decode_song(const kept::Payload& payload, ImportedSong& out);
