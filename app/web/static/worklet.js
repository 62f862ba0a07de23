// The audio thread: the mixer's own wasm instance renders every 128-frame quantum. The page sends clip PCM
// once per clip ({t:'clip'}) and batches of mixer commands ({t:'cmd'}), always in that order for a clip.

const COMMAND = 4; // kind, source, clip, volume (web_main.cpp)
const QUANTUM = 128;
// Kind 4 goes before a Play that starts later: its clip and volume fields hold the start frame on the
// AudioContext's clock (low 24 bits, then the rest).
const START_AT = 4;
const FADE_FRAMES = 240; // 5 ms: a stop's fade-out (mixer.h)

class MixerProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const module = new WebAssembly.Module(options.processorOptions.wasm);
    // A standalone module imports only these two; neither can happen in normal running.
    const instance = new WebAssembly.Instance(module, {
      env: { emscripten_notify_memory_growth() {} },
      wasi_snapshot_preview1: {
        proc_exit(code) {
          throw new Error('mixer exited ' + code);
        },
      },
    });
    this.x = instance.exports;
    this.x._initialize();
    this.firstSample = []; // clip id -> index of its first non-zero sample (frame)
    this.watch = []; // started notes whose first sample is still to be rendered (echo on)
    this.frames = []; // clip id -> length in frames
    this.playing = new Map(); // source -> Map(clip id -> frame by which that voice has surely ended)
    this.evicting = new Set(); // clips to free once nothing can be playing them
    this.rendered = 0; // frames the mixer has rendered: its own clock
    this.offset = null; // the context's frame minus the mixer's, known from the first render on
    this.port.onmessage = (e) => this.receive(e.data);
  }

  receive(m) {
    if (m.t === 'clip') {
      // Wanted again before it was freed: keep the samples it has.
      if (this.evicting.delete(m.id)) return;
      const ptr = this.x.wm_clip_alloc(m.id, m.channels, m.data.length / m.channels);
      if (!ptr) return;
      // A fresh view: allocation may have grown (and detached) the memory.
      new Float32Array(this.x.memory.buffer, ptr, m.data.length).set(m.data);
      let k = 0;
      while (k < m.data.length && m.data[k] === 0) k++;
      this.firstSample[m.id] = Math.floor(k / m.channels);
      this.frames[m.id] = m.data.length / m.channels;
    } else if (m.t === 'evict') {
      for (const id of m.ids) this.evicting.add(id);
    } else if (m.t === 'cmd') {
      const c = m.c;
      let startAt = null; // context frame of the next Play's first sample, from a START_AT record
      for (let i = 0; i < c.length; i += COMMAND) {
        const kind = c[i];
        if (kind === START_AT) {
          startAt = c[i + 3] * 16777216 + c[i + 2];
        } else if (kind === 0) {
          // Frames after the start of the next render (when commands apply) at which the clip begins.
          let delay = 0;
          let ok;
          if (startAt !== null && this.offset !== null) {
            const at = startAt - this.offset;
            delay = Math.max(0, at - this.rendered);
            ok = this.x.wm_play_at(c[i + 1], c[i + 2], c[i + 3], at);
          } else {
            ok = this.x.wm_play(c[i + 1], c[i + 2], c[i + 3]);
          }
          startAt = null;
          // A voice never outlasts its clip.
          const id = c[i + 2];
          if (!this.playing.has(c[i + 1])) this.playing.set(c[i + 1], new Map());
          this.playing.get(c[i + 1]).set(id, currentFrame + 2 * QUANTUM + delay + (this.frames[id] ?? 0));
          if (m.echo) {
            // The note's first sample lands at its own offset from its start.
            const lead = this.firstSample[c[i + 2]] ?? 0;
            const first = delay + lead;
            this.watch.push({ stamp: m.stamp, clip: c[i + 2], ok, first, quanta: Math.floor(first / QUANTUM), lead });
          }
        } else if (kind === 1) {
          this.x.wm_stop(c[i + 1]);
          this.fadesOut(this.playing.get(c[i + 1]));
        } else if (kind === 3) {
          this.x.wm_master_gain(c[i + 3]); // master gain (a parent's volume cap)
        } else if (kind === 2) {
          this.x.wm_stop_all();
          for (const clips of this.playing.values()) this.fadesOut(clips);
        }
      }
    }
  }

  // A stopped voice still reads its clip while it fades out (Mixer::kFadeFrames), so the clip stays until then.
  fadesOut(clips) {
    if (!clips) return;
    const end = currentFrame + 2 * QUANTUM + FADE_FRAMES;
    for (const [id, until] of clips) if (until > end) clips.set(id, end);
  }

  process(inputs, outputs) {
    this.offset = currentFrame - this.rendered;
    const ptr = this.x.wm_render();
    this.rendered += QUANTUM;
    const mix = new Float32Array(this.x.memory.buffer, ptr, QUANTUM * 2);
    const out = outputs[0];
    const left = out[0];
    const right = out[1] || out[0];
    for (let i = 0; i < QUANTUM; i++) {
      left[i] = mix[2 * i];
      right[i] = mix[2 * i + 1];
    }
    if (this.watch.length) this.report(mix);
    // Right after a render no queued command names a clip, so a clip past its last voice can go.
    if (this.evicting.size) this.evict();
    return true;
  }

  evict() {
    const busy = new Set();
    for (const [source, clips] of this.playing) {
      for (const [id, until] of clips) {
        if (until > currentFrame) busy.add(id);
        else clips.delete(id);
      }
      if (!clips.size) this.playing.delete(source);
    }
    for (const id of this.evicting) {
      if (busy.has(id)) continue;
      this.x.wm_clip_free(id);
      this.evicting.delete(id);
      this.port.postMessage({ t: 'freed', clip: id });
    }
  }

  // Echo mode (tests, measuring): tells the page when each watched note's first sample has been rendered,
  // and whether the output carries sound there.
  report(mix) {
    const keep = [];
    for (const w of this.watch) {
      if (w.quanta > 0) {
        w.quanta--;
        keep.push(w);
        continue;
      }
      const offset = w.first % QUANTUM;
      const sample = Math.max(Math.abs(mix[2 * offset]), Math.abs(mix[2 * offset + 1]));
      this.port.postMessage({
        t: 'first',
        stamp: w.stamp,
        clip: w.clip,
        ok: w.ok,
        offset,
        start: currentFrame + offset - w.lead, // the context frame of the clip's frame 0
        sample,
        voices: this.x.wm_active_voices(),
        frame: currentFrame,
        date: Date.now(),
      });
    }
    this.watch = keep;
  }
}

registerProcessor('starkeys-mixer', MixerProcessor);
