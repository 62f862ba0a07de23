/*
 * Turns a parsed MIDI file into a one-voice song for the toy's keyboard. One track is picked,
 * thinned to its highest line, shifted by one common interval and folded into the keys where notes
 * still fall outside; the title comes from the file's own text or its name. A failure at any stage
 * returns no song and a line of text saying why.
 */
#include "songs/song_import.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "keyboard/key_range.h"

namespace songs {

namespace {

// Channels count from 0 here, so MIDI's percussion channel 10 is 9.
constexpr int kDrumChannel = 9;
constexpr double kTogether = 0.001;  // notes starting closer than this start together (a chord)
constexpr int kKeyboardMiddle = (key_range::kLowestNote + key_range::kHighestNote) / 2;

// The highest note at each moment: of the notes starting together the highest, unless a higher note
// still sounds over them; each note ends where the next one starts.
std::vector<MidiNote> highest_line(const MidiTrack& track) {
  std::vector<MidiNote> notes;
  for (const MidiNote& n : track.notes) {
    if (n.channel != kDrumChannel) {
      notes.push_back(n);
    }
  }
  // The grouping below looks only forward from each note, so it needs the notes in order of start.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const MidiNote& a, const MidiNote& b) { return a.start < b.start; });
  std::vector<MidiNote> line;
  for (std::size_t i = 0; i < notes.size();) {
    std::size_t top = i;
    std::size_t next = i + 1;
    // Measured from the first note of the group, not the previous one: starts of 0, 0.0008 and
    // 0.0016 make two groups, not one long chain.
    while (next < notes.size() && notes[next].start - notes[i].start <= kTogether) {
      if (notes[next].key > notes[top].key) {
        top = next;
      }
      ++next;
    }
    const MidiNote chord_top = notes[top];
    i = next;
    if (!line.empty()) {
      MidiNote& last = line.back();
      const bool sounds_over = last.start + last.length > chord_top.start + kTogether;
      // A lower note under a held higher one is left out, and the held note keeps its length. An
      // equal key is no reason to skip, so a repeated note is struck again.
      if (sounds_over && last.key > chord_top.key) {
        continue;
      }
      // The minimum keeps rests: with the next note 3 later, a length of 5 is cut to 3 but a
      // length of 1 stays 1.
      last.length = std::min(last.length, chord_top.start - last.start);
    }
    line.push_back(chord_top);
  }
  return line;
}

// The shift with the fewest notes outside the keyboard; of equals the smallest semitone part, then the
// one that centres the melody best.
int best_shift(const std::vector<MidiNote>& line, int& outside) {
  double mean = 0;
  for (const MidiNote& n : line) {
    mean += n.key;
  }
  // The line must not be empty here; import_song returns before the call when it is.
  mean /= static_cast<double>(line.size());
  // One more than the number of notes is worse than any real count, so the first shift tried
  // always replaces it.
  std::tuple<int, int, double> best{static_cast<int>(line.size()) + 1, 0, 0};
  int chosen = 0;
  for (int octave = -10; octave <= 10; ++octave) {
    for (int semitones = -kMaxSemitoneShift; semitones <= kMaxSemitoneShift; ++semitones) {
      // Shifts 4 to 8 semitones away from a whole octave are never tried; up 9 is reached as an
      // octave less 3.
      const int shift = 12 * octave + semitones;
      int out = 0;
      for (const MidiNote& n : line) {
        out += key_range::in_range(n.key + shift) ? 0 : 1;
      }
      const std::tuple<int, int, double> score{out, std::abs(semitones),
                                               std::fabs(mean + shift - kKeyboardMiddle)};
      // Tuples compare left to right, so one note fewer outside beats any smaller shift. On a full
      // tie the lower shift, tried first, stays.
      if (score < best) {
        best = score;
        chosen = shift;
      }
    }
  }
  outside = std::get<0>(best);
  return chosen;
}

// Digits must fill the rest of the name: "Track 12" is generic, "Track 2 Lullaby" is kept as a
// title.
bool generic_name(std::string_view name) {
  // What sequencers write when nobody named the track: "Track 0", "untitled".
  if (name.rfind("Track ", 0) == 0 &&
      std::all_of(name.begin() + 6, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return true;
  }
  return name == "untitled" || name == "Untitled";
}

// Valid UTF-8 with control characters dropped and anything else replaced, trimmed, at most kMaxTitleBytes.
std::string clean_title(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size() && out.size() < kMaxTitleBytes;) {
    const auto b = static_cast<unsigned char>(raw[i]);
    // The lead byte's top bits give the length: 0xE3 shifted right by 4 is 14, so three bytes. 0
    // marks a byte that cannot lead.
    int length = b < 0x80 ? 1 : (b >> 5U) == 6 ? 2 : (b >> 4U) == 14 ? 3 : (b >> 3U) == 30 ? 4 : 0;
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= raw.size();
    for (int k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(raw[i + static_cast<std::size_t>(k)]) & 0xC0U) == 0x80U;
    }
    if (!valid) {
      out += '?';
      // Steps over one byte only, so a good character after a broken one survives: 0xE3 followed
      // by A gives ?A.
      ++i;
      continue;
    }
    if (length == 1 && (b < 0x20 || b == 0x7F)) {
      out += ' ';
    } else if (out.size() + static_cast<std::size_t>(length) <= kMaxTitleBytes) {
      out.append(raw.substr(i, static_cast<std::size_t>(length)));
    } else {
      // Ends the title rather than split a character: at 79 bytes a three-byte one no longer fits.
      break;
    }
    i += static_cast<std::size_t>(length);
  }
  // Control characters have become spaces by now, so leading and trailing tabs and line breaks go
  // too.
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) {
    return {};
  }
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string title_of(const MidiFile& file, std::string_view file_name) {
  std::string title = clean_title(file.title);
  if (!title.empty() && !generic_name(title)) {
    return title;
  }
  // Both separators count, and only the last dot ends the name: songs\row.boat.mid gives row.boat.
  const std::size_t slash = file_name.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  const std::size_t dot = base.find_last_of('.');
  if (dot != std::string_view::npos) {
    base = base.substr(0, dot);
  }
  title = clean_title(base);
  return title.empty() ? "MIDI" : title;
}

}  // namespace

int melody_track(const MidiFile& file) {
  int best = -1;
  std::size_t most = 0;
  for (std::size_t t = 0; t < file.tracks.size(); ++t) {
    const auto& notes = file.tracks[t].notes;
    const auto count = static_cast<std::size_t>(std::count_if(
        notes.begin(), notes.end(), [](const MidiNote& n) { return n.channel != kDrumChannel; }));
    if (count > most) {
      most = count;
      best = static_cast<int>(t);
    }
  }
  return best;
}

SongImport import_song(const MidiFile& file, std::optional<int> track, std::string_view file_name) {
  const int chosen = track ? *track : melody_track(file);
  // Catches a pick outside the file as well as the -1 of melody_track.
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= file.tracks.size()) {
    return {std::nullopt, track ? "the file has no track " + std::to_string(*track)
                                : std::string("the file has no notes to play")};
  }
  const std::vector<MidiNote> line = highest_line(file.tracks[static_cast<std::size_t>(chosen)]);
  if (line.empty()) {
    return {std::nullopt, "track " + std::to_string(chosen) + " has no notes to play"};
  }
  ImportedSong song;
  song.title = title_of(file, file_name);
  song.track = chosen;
  // Also fills song.folded with the number of notes the chosen shift leaves outside the keys.
  song.shift = best_shift(line, song.folded);
  const double first = line.front().start;
  song.notes.reserve(line.size());
  for (const MidiNote& n : line) {
    // Starts count from the first note, so silence before the tune is dropped.
    song.notes.push_back({n.start - first, n.length, key_range::fold_into_keys(n.key + song.shift)});
  }
  return {std::move(song), {}};
}

SongImport import_song_file(std::span<const std::uint8_t> bytes, std::optional<int> track,
                            std::string_view file_name) {
  MidiRead read = read_midi_file(bytes);
  if (!read.file) {
    return {std::nullopt, std::move(read.error)};
  }
  return import_song(*read.file, track, file_name);
}

}  // namespace songs
