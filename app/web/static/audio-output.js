// Sound out: one AudioContext with the worklet mixer (its own wasm instance), fed with clip PCM and the
// core's mixer commands. A context that underruns or whose clock stands still is made again; a hidden page
// fades out and suspends; every press asks a suspended context to run again.
import { AudioClock } from './audio-clock.js';
import { askForPlaybackSession, clockWatch } from './audio-watch.js';
import { report, signals } from './signals.js';
import { RATE } from './sound-bank.js';

// The smallest buffer the browser gives first; a device that cannot keep up with it gets the next one.
const LATENCY_HINTS = [0, 'interactive', 'balanced'];
const FADE_SECONDS = 0.03;

export class AudioOutput {
  // `app`: core, bank, parents, sender and ui (the start screen), read when needed.
  constructor(app) {
    this.app = app;
    this.mixerBytes = null; // mixer.wasm, set once fetched
    this.live = null; // { ctx, node, gain } once the first touch started sound
    this.started = false;
    this.restarting = false; // the context is being made again: presses still go to the core
    this.latencyStep = 0;
    this.lateTimes = []; // when the worklet last reported late renders
    this.queue = []; // clip messages waiting for the worklet
    this.clock = new AudioClock(RATE); // the core's clock, across every context the page makes
    this.clockStuck = clockWatch();
    this.hiding = 0; // the fade-out's timer while the page hides
    this.echo = false; // ask the worklet to report when each started note's first sample is rendered
  }

  latencyHint() {
    return LATENCY_HINTS[this.latencyStep];
  }

  // Clips wait for the worklet; commands before the first touch are dropped: nothing can sound yet.
  post(message, transfer) {
    if (this.live) this.live.node.port.postMessage(message, transfer || []);
    else if (message.t === 'clip') this.queue.push([message, transfer]);
  }

  // Posts the core's pending mixer commands to the worklet now, inside the event that caused them.
  flush(stamp) {
    const { core } = this.app;
    const commands = core.M._sk_commands(); // taken: the core holds them no more
    if (core.block(commands)[1] === 0) return;
    const c = core.floats(commands, core.wire.command.floats);
    signals.emit('commands', c, stamp);
    this.post({ t: 'cmd', c, stamp, echo: this.echo }, [c.buffer]);
  }

  // Hands the core the audio clock as the context reads it now.
  readClock(now) {
    const anchor = (a) => this.live.node.port.postMessage({ t: 'anchor', ...a });
    this.app.core.M._sk_set_audio_clock(this.clock.read(this.live && this.live.ctx, now, anchor));
  }

  async start() {
    if (this.live || this.started) return;
    this.started = true;
    const { bank, core, ui } = this.app;
    // Created inside the touch handler, so the browser lets it run. At the device's own rate: many tablets run
    // at 44.1 kHz, and some refuse any other rate.
    askForPlaybackSession();
    const ctx = new AudioContext({ latencyHint: LATENCY_HINTS[this.latencyStep] });
    ctx.resume();
    ui.startScreen.classList.add('hidden');
    performance.mark('audio-start');
    if (ctx.sampleRate !== bank.rate) {
      this.queue.length = 0;
      bank.decodeAgainAt(ctx.sampleRate);
    }
    await ctx.audioWorklet.addModule('worklet.js');
    const node = new AudioWorkletNode(ctx, 'starkeys-mixer', {
      numberOfInputs: 0,
      numberOfOutputs: 1,
      outputChannelCount: [2],
      processorOptions: { wasm: this.mixerBytes, command: core.wire.command },
    });
    node.port.onmessage = (e) => {
      signals.emit('worklet', e.data);
      if (e.data.t === 'late') this.lateRenders(ctx);
      else if (e.data.t === 'trapped') this.mixerFailed(node);
    };
    // A mixer that threw renders silence from then on: the worklet says so itself ('trapped'), and an error
    // it did not catch comes as the node's processorerror (Firefox and WebKit fire it; Chromium 156 did not here).
    node.addEventListener('processorerror', () => this.mixerFailed(node));
    // A suspended context's clock stands still: the worklet compares the clocks afresh once it runs again.
    ctx.addEventListener('statechange', () => {
      if (ctx.state === 'running') node.port.postMessage({ t: 'resumed' });
    });
    // The gain fades the output out before the context suspends (a hidden page).
    const gain = new GainNode(ctx);
    node.connect(gain).connect(ctx.destination);
    this.live = { ctx, node, gain };
    for (const [message, transfer] of this.queue.splice(0)) node.port.postMessage(message, transfer);
    performance.mark('audio-ready');
    bank.predecodePiano();
  }

  // Late renders twice within ten seconds: the device underruns at this buffer size. A context's buffer is
  // fixed when it is made, so the context is made again with the next larger one; the notes sounding then
  // stop, and the clips are decoded again for the new worklet. Outside a touch the new context may start
  // suspended: the next press wakes it, as after any interruption.
  lateRenders(ctx) {
    if (!this.live || this.live.ctx !== ctx || this.latencyStep + 1 >= LATENCY_HINTS.length) return;
    const now = performance.now();
    const times = this.lateTimes;
    times.push(now);
    while (times.length && now - times[0] > 10000) times.shift();
    if (times.length < 2) return;
    times.length = 0;
    this.latencyStep++;
    this.remakeContext(ctx);
  }

  // A mixer that failed (WebKit's engine has been seen to trap inside the compiled mixer, whose code is
  // sound): the context is made again, with the same buffer, as when its clock stands still.
  mixerFailed(node) {
    if (!this.live || this.live.node !== node) return;
    signals.emit('mixer-restart');
    this.remakeContext(this.live.ctx);
  }

  // A context whose clock stands still though it reports running (WebKit after an interruption): made again
  // with the same buffer, as after late renders.
  watchClock(now) {
    if (!this.live || this.restarting) return;
    if (!this.clockStuck(this.live.ctx, !document.hidden && !this.hiding, now)) return;
    signals.emit('clock-restart');
    this.remakeContext(this.live.ctx);
  }

  // The context made again: the notes sounding stop and the clips are decoded again for the new worklet.
  remakeContext(ctx) {
    const { bank, core, parents } = this.app;
    this.live = null;
    this.restarting = true;
    this.started = false;
    ctx.close().catch(() => {});
    core.M._sk_audio_cut(); // what sounded, or was scheduled, went with the old context
    signals.emit('context-remade');
    const ids = bank.forgetAll();
    parents.soundStopped(); // the volume cap goes to the new mixer
    this.start()
      .then(() => Promise.all(ids.map((id) => bank.readyClip(id))))
      .catch(report)
      .finally(() => (this.restarting = false));
  }

  // A context the browser suspended or interrupted on its own (another app's sound, a call, the screen
  // locking) comes back only from a user gesture: every press asks, inside its handler (and its release, the
  // gesture of a touch). The press's note is posted at once and sounds as soon as the context runs.
  wake() {
    if (this.live && this.live.ctx.state !== 'running' && !document.hidden) {
      // A refusal leaves the context as it was; the next press asks again.
      this.live.ctx.resume().catch(() => {});
    }
  }

  // Hidden: the sound fades out, every source stops as if stopped (a playing song ends, its button flips
  // back) and the context suspends. Shown again: the screen goes on; the next touch wakes the sound.
  onVisibility() {
    if (!this.live || !this.app.running) return;
    const { ctx, gain } = this.live;
    if (document.hidden) {
      if (this.hiding) return;
      gain.gain.setTargetAtTime(0, ctx.currentTime, FADE_SECONDS / 3);
      this.hiding = setTimeout(() => {
        this.hiding = 0;
        this.app.core.M._sk_stop_sounds();
        this.flush(performance.now());
        ctx.suspend().catch(() => {});
      }, FADE_SECONDS * 2000);
    } else {
      if (this.hiding) {
        // Back before the fade ended: nothing was stopped.
        clearTimeout(this.hiding);
        this.hiding = 0;
      }
      gain.gain.cancelScheduledValues(ctx.currentTime);
      gain.gain.setValueAtTime(1, ctx.currentTime);
    }
  }
}
