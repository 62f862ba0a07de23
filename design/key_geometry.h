#pragma once

// The keyboard's shape in canvas units (100 to a world unit), shared by the key row and the pictures
// drawn for it: 14 white keys of one width side by side, each black key centred on the gap between its
// two white neighbours.
//
// The effect columns are fixed and unevenly spaced (world x -7.4 … 7.4). This width and left edge keep
// every white key's column at least 0.48 world units inside its key, so clear of the black keys beside
// it, and every black key's column within 0.24 of its gap, so well inside the black key.

namespace design::keys {

inline constexpr int kWhiteCount = 14;
inline constexpr float kWhiteWidth = 114;
inline constexpr float kLeft = -790;                                // the lowest key's left edge
inline constexpr float kRight = kLeft + kWhiteWidth * kWhiteCount;  // 806
// 0.72 of a white key: a toy keyboard's chunky black keys, and at a phone's landscape size (1000 canvas
// units to 390 CSS pixels) 32 px, about 6 mm, the width of a small fingertip.
inline constexpr float kBlackWidth = 82;

inline constexpr float kTop = -50;  // the keys hang from here
inline constexpr float kWhiteHeight = 440;
// Short enough to leave each white key's lower end room for its letter disc and, above it, the red
// lesson key's star.
inline constexpr float kBlackHeight = 260;

// The do-re-mi letters: a disc on each white key's lower end.
inline constexpr float kLetterY = kTop - kWhiteHeight + 60;
inline constexpr float kLetterRadius = 41;

// The red lesson key's star: centred between the black keys' lower ends and the letter discs, so
// neither covers it.
inline constexpr float kCueY = ((kTop - kBlackHeight) + (kLetterY + kLetterRadius)) / 2;

constexpr float white_left(int white_index) { return kLeft + kWhiteWidth * static_cast<float>(white_index); }
constexpr float white_centre(int white_index) { return white_left(white_index) + kWhiteWidth / 2; }

}  // namespace design::keys
