// The audio thread: the mixer's own wasm instance renders every 128-frame quantum. The page sends clip PCM
// once per clip ({t:'clip'}) and batches of mixer commands ({t:'cmd'}), always in that order for a clip.
// The command record's layout and kinds come with the options (app/web/wire_format.h, read by the page).

const QUANTUM = 128;
const CLOCK_RATE = 48000; // the core's audio clock (sound-bank.js RATE)
const FADE_FRAMES = 240; // 5 ms: a stop's fade-out (mixer.h)
// Late renders: the rendered frames fall behind the wall clock for good when the device was starved (each
// render that came too late cost it a gap). Measured as the smallest (wall clock - rendered time) in each
// two seconds: a rise of more than LATE_MS, and more than the spread of the window before (a device that
// renders in bursts spreads widely), is a loss that lasts.
const LATE_MS = 20;
const LATE_WINDOW_SECONDS = 2;
const SUSPENDED_MS = 250; // a jump this large at once is a pause of the context, not an underrun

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
    this.wire = options.processorOptions.command; // { floats, fields: { kind, … }, kinds: { play, … } }
    this.x.wm_set_rate(sampleRate); // the context's own rate: clips arrive decoded at it
    this.firstSample = []; // clip id -> index of its first non-zero sample (frame)
    this.watch = []; // started notes whose first sample is still to be rendered (echo on)
    this.frames = []; // clip id -> length in frames
    this.playing = new Map(); // source -> Map(clip id -> frame by which that voice has surely ended)
    this.evicting = new Set(); // clips to free once nothing can be playing them
    this.rendered = 0; // frames the mixer has rendered: its own clock
    this.offset = null; // the context's frame minus the mixer's, known from the first render on
    this.anchor = { core: 0, time: 0 }; // the core's clock frame at this context's time (s), from the page
    this.lagMin = Infinity; // the smallest and largest (wall clock - rendered time) in this window, in ms
    this.lagMax = -Infinity;
    this.lagBefore = null; // the window before: { min, spread }
    this.lastLag = null;
    this.windowEnd = 0;
    this.stall = 0; // test hook: milliseconds to spend in each of the next renders
    this.stallRenders = 0;
    this.trapNext = false; // test hook: the next render throws, as a trap inside the compiled mixer does
    this.trapped = false; // the mixer threw: silence until the page makes the audio again
    this.port.onmessage = (e) => this.receive(e.data);
  }

  // Reports late renders to the page, which asks for a larger buffer.
  watchLate() {
    const now = Date.now();
    const lag = now - (currentFrame / sampleRate) * 1000;
    if (this.lastLag !== null && lag - this.lastLag > SUSPENDED_MS) this.restartWatch();
    this.lastLag = lag;
    this.lagMin = Math.min(this.lagMin, lag);
    this.lagMax = Math.max(this.lagMax, lag);
    if (now < this.windowEnd) return;
    const before = this.lagBefore;
    let spread = this.lagMax - this.lagMin;
    if (before !== null && this.lagMin - before.min > Math.max(LATE_MS, before.spread)) {
      this.port.postMessage({ t: 'late', ms: this.lagMin - before.min });
      spread = before.spread; // a late window's spread is the loss itself, not the device's rhythm
    }
    this.lagBefore = this.windowEnd ? { min: this.lagMin, spread } : null;
    this.lagMin = Infinity;
    this.lagMax = -Infinity;
    this.windowEnd = now + LATE_WINDOW_SECONDS * 1000;
  }

  // After a pause (the page suspended the context, or the browser did) the clocks are compared afresh.
  restartWatch() {
    this.lagBefore = null;
    this.lagMin = Infinity;
    this.lagMax = -Infinity;
    this.windowEnd = 0;
  }

  receive(m) {
    if (m.t === 'clip') {
      // Wanted again before it was freed: keep the samples it has.
      if (this.evicting.delete(m.id)) return;
      const ptr = this.x.wm_clip_alloc(m.id, m.channels, m.data.length / m.channels);
      if (!ptr) return;
      // A fresh view: allocation may have grown (and detached) the memory.
      new Int16Array(this.x.memory.buffer, ptr, m.data.length).set(m.data);
      let k = 0;
      while (k < m.data.length && m.data[k] === 0) k++;
      this.firstSample[m.id] = Math.floor(k / m.channels);
      this.frames[m.id] = m.data.length / m.channels;
    } else if (m.t === 'anchor') {
      this.anchor = { core: m.core, time: m.time };
    } else if (m.t === 'resumed') {
      this.restartWatch();
    } else if (m.t === 'stall') {
      this.stall = m.ms;
      this.stallRenders = m.renders;
    } else if (m.t === 'trap') {
      this.trapNext = true;
    } else if (m.t === 'evict') {
      for (const id of m.ids) this.evicting.add(id);
    } else if (m.t === 'cmd') {
      const c = m.c;
      const { floats, fields: f, kinds } = this.wire;
      let startAt = null; // context frame of the next Play's first sample, from a startAt record
      for (let i = 0; i < c.length; i += floats) {
        const kind = c[i + f.kind];
        const source = c[i + f.source];
        const id = c[i + f.clip];
        if (kind === kinds.startAt) {
          // The core's clock counts frames at the bank's rate from where the page anchored this context; the
          // context may run at another rate.
          const core = c[i + f.volume] * 16777216 + c[i + f.clip];
          startAt = Math.round(((core - this.anchor.core) * sampleRate) / CLOCK_RATE + this.anchor.time * sampleRate);
        } else if (kind === kinds.play) {
          // Frames after the start of the next render (when commands apply) at which the clip begins.
          let delay = 0;
          let ok;
          if (startAt !== null && this.offset !== null) {
            const at = startAt - this.offset;
            delay = Math.max(0, at - this.rendered);
            ok = this.x.wm_play_at(source, id, c[i + f.volume], at);
          } else {
            ok = this.x.wm_play(source, id, c[i + f.volume]);
          }
          startAt = null;
          // A voice never outlasts its clip.
          if (!this.playing.has(source)) this.playing.set(source, new Map());
          this.playing.get(source).set(id, currentFrame + 2 * QUANTUM + delay + (this.frames[id] ?? 0));
          if (m.echo) {
            // The note's first sample lands at its own offset from its start.
            const lead = this.firstSample[id] ?? 0;
            const first = delay + lead;
            this.watch.push({ stamp: m.stamp, clip: id, ok, first, quanta: Math.floor(first / QUANTUM), lead });
          }
        } else if (kind === kinds.stop) {
          this.x.wm_stop(source);
          this.fadesOut(this.playing.get(source));
        } else if (kind === kinds.masterGain) {
          this.x.wm_master_gain(c[i + f.volume]); // a parent's volume cap
        } else if (kind === kinds.stopAll) {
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
    this.watchLate();
    if (this.stallRenders > 0) {
      this.stallRenders--;
      for (const until = Date.now() + this.stall; Date.now() < until; );
    }
    if (this.trapped) return true;
    this.offset = currentFrame - this.rendered;
    let ptr;
    try {
      if (this.trapNext) throw new WebAssembly.RuntimeError('the mixer trapped (test hook)');
      ptr = this.x.wm_render();
    } catch (e) {
      // A trap inside the compiled mixer (WebKit's engine has been seen to make one of sound code): the
      // instance may hold anything now, so it renders no more, and the page makes the audio again.
      this.trapped = true;
      this.port.postMessage({ t: 'trapped', error: String(e) });
      return true;
    }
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
