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
    this.firstSample = []; // clip id -> index of its first non-zero sample (frame)
    this.watch = []; // started notes whose first sample is still to be rendered (echo on)
    this.port.onmessage = (e) => this.receive(e.data);
  }

  receive(m) {
    if (m.t === 'clip') {
      const ptr = this.x.wm_clip_alloc(m.id, m.channels, m.data.length / m.channels);
      if (!ptr) return;
      // A fresh view: allocation may have grown (and detached) the memory.
      new Float32Array(this.x.memory.buffer, ptr, m.data.length).set(m.data);
      let k = 0;
      while (k < m.data.length && m.data[k] === 0) k++;
      this.firstSample[m.id] = Math.floor(k / m.channels);
    } else if (m.t === 'cmd') {
      const c = m.c;
      for (let i = 0; i < c.length; i += COMMAND) {
        const kind = c[i];
        if (kind === 0) {
          this.x.wm_play(c[i + 1], c[i + 2], c[i + 3]);
          if (m.echo) {
            // Commands apply at the start of the next render, so the note's first sample lands at its own
            // offset from there.
            const first = this.firstSample[c[i + 2]] ?? 0;
            this.watch.push({ stamp: m.stamp, clip: c[i + 2], first, quanta: Math.floor(first / QUANTUM) });
          }
        } else if (kind === 1) {
          this.x.wm_stop(c[i + 1]);
        } else {
          this.x.wm_stop_all();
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
    return true;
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
