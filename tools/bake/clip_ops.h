#pragma once

#include <vector>

namespace bake {

// Interleaved stereo → mono by averaging the two sides.
std::vector<float> mix_to_mono(const std::vector<float>& stereo);

// Level of the side signal (L − R) against the mid signal (L + R), in dB; −inf dB for a mono-identical clip.
double side_to_mid_db(const std::vector<float>& stereo);

float peak(const std::vector<float>& samples);

// Drops the frames before the first sample whose level reaches `relative` × the clip's peak, so the
// sound starts on its first sample; the attack itself is kept.
void trim_leading(std::vector<float>& samples, int channels, float relative);

// Drops the frames after the last sample at or above `relative` × the peak.
void trim_trailing(std::vector<float>& samples, int channels, float relative);

// Cuts to at most `frames` frames.
void truncate(std::vector<float>& samples, int channels, std::size_t frames);

// Fades the first `frames` frames in from silence (raised cosine, the first frame silent), so a clip that
// starts on its attack does not start with a step once a lossy codec has smeared it.
void fade_in(std::vector<float>& samples, int channels, std::size_t frames);

// Fades the last `frames` frames to silence (raised cosine), so a cut tail does not click.
void fade_out(std::vector<float>& samples, int channels, std::size_t frames);

}  // namespace bake
