// A kept take rendered for a file at the bank's own rate (48 kHz), whatever rate the page's audio context
// runs at: a mixer instance of its own (the worklet's module) on the take's clips decoded at that rate, as
// the bank holds them, plays the score the core made (its mixer commands, each with the frame before whose
// render it applies) quantum by quantum as the live mixer plays, from the first note's clip frame 0 until
// every voice has ended. On a context at 48 kHz the live output and the file are the same samples.
import { smoothEdges } from './clip-edges.js';

const QUANTUM = 128;
const TAIL_SECONDS = 10; // the longest a take sounds on after its last command
const SLICE_MS = 8; // the render gives the page back its thread this often (a long take is a minute of sound)
const MIX_TRIES = 4; // renders of one take before the send gives up

// The same samples, bit for bit.
function sameSamples(a, b) {
  if (a.length !== b.length) return false;
  const x = new Uint32Array(a.buffer, a.byteOffset, a.length);
  const y = new Uint32Array(b.buffer, b.byteOffset, b.length);
  for (let i = 0; i < x.length; i++) if (x[i] !== y[i]) return false;
  return true;
}

// A decoded clip as the mixer keeps it: interleaved 16-bit samples, exactly `frames` long (decoders may
// round the end), its edges smoothed. The live page keeps its clips the same way.
export function clipPcm(buffer, channels, frames) {
  const data = new Int16Array(frames * channels);
  const n = Math.min(buffer.length, frames);
  for (let c = 0; c < channels; c++) {
    const src = buffer.getChannelData(Math.min(c, buffer.numberOfChannels - 1));
    for (let i = 0; i < n; i++) data[i * channels + c] = Math.max(-32768, Math.min(32767, Math.round(src[i] * 32768)));
  }
  return smoothEdges(data, channels, buffer.sampleRate);
}

export class TakeRenderer {
  // rate: the bank's (and the core's audio clock's); wasm: the mixer module's bytes; wire: the command
  // record's layout and kinds; clips: the bank's clips (channels, frames); clipBytes(id): a Promise of one
  // clip's encoded bytes.
  constructor({ rate, wasm, wire, clips, clipBytes }) {
    this.rate = rate;
    this.wasm = wasm;
    this.wire = wire;
    this.clips = clips;
    this.clipBytes = clipBytes;
    this.decoder = null;
    this.module = null; // a Promise of the mixer's compiled module, made at the first render
  }

  // Interleaved stereo float samples at the bank's rate. Throws when a clip cannot be had, or when the mixer
  // gives no two renders alike.
  async render(score) {
    const { floats, fields: f, kinds } = this.wire;
    const size = 1 + floats;
    const ids = new Set();
    for (let i = size; i < score.length; i += size) if (score[i + 1 + f.kind] === kinds.play) ids.add(score[i + 1 + f.clip]);
    const clips = [...ids];
    this.compiled().catch(() => {}); // compiling while the clips decode (a failure is the mix's to report)
    const pcm = await Promise.all(clips.map((id) => this.decode(id)));
    // WebKit's JavaScriptCore (WebKitGTK 2.50 here) now and then runs the mixer's render wrongly while it
    // moves that code from its baseline compiler's output to its optimising compiler's: that render differs
    // from the take's sound (a stretch louder, a voice a quantum longer) or traps out of bounds. The move
    // happens once for a compiled module, so every render shares one module, and a render counts once the
    // next one is the same.
    let previous = null;
    for (let tries = 0; tries < MIX_TRIES; tries++) {
      let samples = null;
      try {
        samples = await this.mix(clips, pcm, score);
      } catch (e) {
        if (!(e instanceof WebAssembly.RuntimeError)) throw e;
      }
      if (samples && previous && sameSamples(samples, previous)) return samples;
      previous = samples;
    }
    throw new Error('the mixer gave no two renders alike');
  }

  // One render in a fresh mixer: nothing of a render before it (a fade, the limiter) carries over.
  async mix(clips, pcm, score) {
    const x = await this.mixer();
    x.wm_set_rate(this.rate);
    for (const [k, id] of clips.entries()) {
      const ptr = x.wm_clip_alloc(id, this.clips[id].channels, pcm[k].length / this.clips[id].channels);
      if (!ptr) throw new Error(`sound ${this.clips[id].name} has no room`);
      new Int16Array(x.memory.buffer, ptr, pcm[k].length).set(pcm[k]);
    }
    return this.play(x, score);
  }

  async play(x, s) {
    const { floats, fields: f, kinds } = this.wire;
    const size = 1 + floats;
    const first = s[0];
    const last = s.length > size ? s[s.length - size] : 0;
    const limit = Math.max(first, last) + TAIL_SECONDS * this.rate;
    // Room for the longest it can last; what it does not use is left off the end.
    const out = new Float32Array((limit - first + QUANTUM) * 2);
    let written = 0;
    let startAt = 0;
    let i = size;
    let slice = performance.now();
    for (let frame = 0; frame <= limit; frame += QUANTUM) {
      if (performance.now() - slice > SLICE_MS) {
        await new Promise((resolve) => setTimeout(resolve, 0));
        slice = performance.now();
      }
      for (; i < s.length && s[i] <= frame; i += size) {
        const c = i + 1;
        const kind = s[c + f.kind];
        if (kind === kinds.startAt) {
          startAt = s[c + f.volume] * 16777216 + s[c + f.clip];
          continue;
        }
        if (kind === kinds.play) x.wm_play_at(s[c + f.source], s[c + f.clip], s[c + f.volume], startAt);
        else if (kind === kinds.stop) x.wm_stop(s[c + f.source]);
        else if (kind === kinds.stopAll) x.wm_stop_all();
        else if (kind === kinds.masterGain) x.wm_master_gain(s[c + f.volume]);
        startAt = 0;
      }
      if (i >= s.length && frame >= first && x.wm_active_voices() === 0) break;
      const mix = new Float32Array(x.memory.buffer, x.wm_render(), QUANTUM * 2);
      if (frame + QUANTUM > first) {
        const part = mix.subarray(2 * Math.max(0, first - frame));
        out.set(part, written);
        written += part.length;
      }
    }
    return out.subarray(0, written);
  }

  // The mixer's module, compiled once for every render.
  compiled() {
    this.module ??= WebAssembly.compile(this.wasm);
    return this.module;
  }

  // A mixer instance of that module.
  async mixer() {
    const instance = await WebAssembly.instantiate(await this.compiled(), {
      env: { emscripten_notify_memory_growth() {} },
      wasi_snapshot_preview1: {
        proc_exit(code) {
          throw new Error('mixer exited ' + code);
        },
      },
    });
    instance.exports._initialize();
    return instance.exports;
  }

  async decode(id) {
    const clip = this.clips[id];
    if (!clip) throw new Error(`no sound ${id}`);
    // An offline context decodes without a touch and resamples nothing: the bank is at this rate.
    this.decoder ??= new OfflineAudioContext({ numberOfChannels: 1, length: 1, sampleRate: this.rate });
    const buffer = await this.decoder.decodeAudioData(await this.clipBytes(id));
    return clipPcm(buffer, clip.channels, clip.frames);
  }
}
