// The audio thread: the mixer's own wasm instance renders every 128-frame quantum. The page sends clip PCM
// once per clip ({t:'clip'}) and batches of mixer commands ({t:'cmd'}), always in that order for a clip.

const COMMAND = 4; // kind, source, clip, volume (web_main.cpp)
const QUANTUM = 128;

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
    this.x.wm_set_rate(sampleRate); // the context's own rate: clips arrive decoded at it
    this.firstSample = []; // clip id -> index of its first non-zero sample (frame)
    this.watch = []; // started notes whose first sample is still to be rendered (echo on)
    this.frames = []; // clip id -> length in frames
    this.playing = new Map(); // source -> Map(clip id -> frame by which that voice has surely ended)
    this.evicting = new Set(); // clips to free once nothing can be playing them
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
      for (let i = 0; i < c.length; i += COMMAND) {
        const kind = c[i];
        if (kind === 0) {
          const ok = this.x.wm_play(c[i + 1], c[i + 2], c[i + 3]);
          // Applied at the next render; a voice never outlasts its clip.
          const id = c[i + 2];
          if (!this.playing.has(c[i + 1])) this.playing.set(c[i + 1], new Map());
          this.playing.get(c[i + 1]).set(id, currentFrame + 2 * QUANTUM + (this.frames[id] ?? 0));
          if (m.echo) {
            // Commands apply at the start of the next render, so the note's first sample lands at its own
            // offset from there.
            const first = this.firstSample[c[i + 2]] ?? 0;
            this.watch.push({ stamp: m.stamp, clip: c[i + 2], ok, first, quanta: Math.floor(first / QUANTUM) });
          }
        } else if (kind === 1) {
          this.x.wm_stop(c[i + 1]);
          this.playing.delete(c[i + 1]);
        } else {
          this.x.wm_stop_all();
          this.playing.clear();
        }
      }
    }
  }

  process(inputs, outputs) {
    const ptr = this.x.wm_render();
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
