// Smooths the two edges of a decoded clip: a lossy decoder can leave the first sample off zero or a last
// stretch of low hum above it, and a clip that starts or stops there clicks. The first millisecond fades in
// and the last five fade out (raised cosine), well inside the bank's own fades, so the sound is unchanged.
const FADE_IN_S = 0.001;
const FADE_OUT_S = 0.005;

// data: interleaved samples of `channels` channels at `rate` Hz, changed in place.
export function smoothEdges(data, channels, rate) {
  const frames = Math.floor(data.length / channels);
  const fadeIn = Math.min(frames, Math.round(rate * FADE_IN_S));
  const fadeOut = Math.min(frames, Math.round(rate * FADE_OUT_S));
  for (let f = 0; f < fadeIn; f++) {
    const gain = 0.5 * (1 - Math.cos((Math.PI * f) / fadeIn));
    for (let c = 0; c < channels; c++) data[f * channels + c] *= gain;
  }
  for (let k = 0; k < fadeOut; k++) {
    const f = frames - 1 - k; // k frames before the end; the last frame is silent
    const gain = 0.5 * (1 - Math.cos((Math.PI * k) / fadeOut));
    for (let c = 0; c < channels; c++) data[f * channels + c] *= gain;
  }
  return data;
}
