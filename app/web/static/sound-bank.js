// The sound bank: fetches each clip's file (or its slice of a voice's pack), decodes it with the browser,
// and hands the PCM to the worklet once; long clips a screen does not use are let go again.
import { smoothEdges } from './clip-edges.js';
import { report } from './signals.js';

export const RATE = 48000; // the bank's rate, and the core's audio clock

// Long clips (the song tracks) take megabytes of PCM each: once a screen that does not use them is up,
// the worklet lets them go, and a screen that wants them loads them again. Short ones stay.
const KEEP_FRAMES = 10 * RATE;

// The keyboard screens, the piano first (the title's first button): their sounds are fetched while the title
// shows, and the piano's decoded as soon as sound runs, so the first key on entering it sounds at once. The
// other keyboards' clips are only fetched: decoding all four voices would hold tens of megabytes of PCM.
// The core names them, in that order.
const keyboardScenes = (core) => core.lines(core.M._sk_keyboard_scenes());

export class SoundBank {
  // `list`: sounds/bank.json. `app`: core, audio (the worklet's post), ui (the progress bar) and traffic
  // (sound-traffic.js).
  constructor(app, list) {
    this.app = app;
    this.clips = list.clips;
    this.files = new Map(); // sound file -> Promise<ArrayBuffer>
    this.received = new Map(); // sound file -> bytes received so far (for the progress bar)
    this.ready = new Map(); // clip id -> Promise (decoded and posted)
    this.decodeContext = null;
    this.rate = RATE; // clips are decoded at this rate: the bank's until sound starts, then the context's own
  }

  // Tells the core every clip, in the bank's order: a clip's id is its index.
  register() {
    const { M, put } = this.app.core;
    this.clips.forEach((clip, i) => {
      const id = M._sk_add_clip(put(clip.name), clip.channels, clip.frames);
      if (id !== i) throw new Error('sound bank: clip ' + clip.name + ' registered as ' + id);
    });
  }

  // A whole sound file, read as a stream so the progress bar moves with the bytes.
  async fetchFile(file) {
    const r = await fetch('sounds/' + file);
    if (!r.ok) throw new Error('sound ' + file + ': HTTP ' + r.status);
    if (!r.body) return r.arrayBuffer();
    const reader = r.body.getReader();
    const chunks = [];
    let n = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      n += value.length;
      this.received.set(file, n);
    }
    const out = new Uint8Array(n);
    let at = 0;
    for (const c of chunks) {
      out.set(c, at);
      at += c.length;
    }
    return out.buffer;
  }

  // A clip's bytes: a whole file, or its slice of a voice's pack (bank.json gives file, offset, length).
  fetchClip(id) {
    const clip = this.clips[id];
    let p = this.files.get(clip.file);
    if (!p) {
      // The service worker holds its own background fetches while this one runs (sound-traffic.js).
      p = this.app.traffic.track(this.fetchFile(clip.file));
      // A failed fetch is tried again the next time the clip is wanted. (The service worker, once it has
      // stored the whole bank for offline play, has every sound.)
      p.catch(() => {
        this.files.delete(clip.file);
        this.received.delete(clip.file);
      });
      this.files.set(clip.file, p);
    }
    return p.then((bytes) => bytes.slice(clip.offset, clip.offset + clip.length));
  }

  // PCM of one clip at `rate`, interleaved, exactly as long as the bank says (decoders may round the end).
  async decodeClip(id) {
    const clip = this.clips[id];
    // An offline context decodes before any touch (a live AudioContext would need one); the browser
    // resamples the bank to the context's rate.
    this.decodeContext ??= new OfflineAudioContext({ numberOfChannels: 1, length: 1, sampleRate: this.rate });
    const context = this.decodeContext;
    const buffer = await context.decodeAudioData(await this.fetchClip(id));
    const channels = clip.channels;
    const frames = Math.round((clip.frames * context.sampleRate) / RATE);
    // 16-bit samples, as the worklet keeps them: half the memory of the decoded floats.
    const data = new Int16Array(frames * channels);
    const n = Math.min(buffer.length, frames);
    for (let c = 0; c < channels; c++) {
      const src = buffer.getChannelData(Math.min(c, buffer.numberOfChannels - 1));
      for (let i = 0; i < n; i++) {
        data[i * channels + c] = Math.max(-32768, Math.min(32767, Math.round(src[i] * 32768)));
      }
    }
    return smoothEdges(data, channels, context.sampleRate);
  }

  // Decodes a clip once and posts it to the worklet; the core hears when it can sound.
  readyClip(id) {
    let p = this.ready.get(id);
    if (!p) {
      p = this.decodeClip(id).then((data) => {
        // Decoded for a rate the context turned out not to have: the clip is being decoded again.
        if (this.ready.get(id) !== p) return this.readyClip(id);
        this.app.audio.post({ t: 'clip', id, channels: this.clips[id].channels, data }, [data.buffer]);
        this.app.core.M._sk_clip_ready(id);
      });
      p.catch(() => this.ready.delete(id));
      this.ready.set(id, p);
    }
    return p;
  }

  // Forgets every clip made ready (they went with a worklet); returns their ids.
  forgetAll() {
    const ids = [...this.ready.keys()];
    this.ready.clear();
    for (const id of ids) this.app.core.M._sk_clip_unready(id);
    return ids;
  }

  // The clips decoded so far were for the bank's rate: drop them (none reached the worklet yet) and decode
  // them again at the context's.
  decodeAgainAt(rate) {
    this.rate = rate;
    this.decodeContext = null;
    for (const id of this.forgetAll()) this.readyClip(id).catch(report);
  }

  // A new screen is up: the worklet may drop the long clips it does not play.
  releaseUnused() {
    const { core, audio } = this.app;
    const scene = core.str(core.M._sk_scene_name());
    const keep = new Set(this.sceneClips(scene));
    const ids = [];
    for (const id of this.ready.keys()) {
      if (this.clips[id].frames > KEEP_FRAMES && !keep.has(id)) ids.push(id);
    }
    if (!ids.length || !audio.live) return;
    for (const id of ids) {
      this.ready.delete(id);
      core.M._sk_clip_unready(id);
    }
    audio.post({ t: 'evict', ids });
  }

  sceneClips(scene) {
    const { core } = this.app;
    return core.u32s(core.M._sk_scene_clips(core.put(scene)));
  }

  // Loads every clip a scene plays, showing the progress bar (bytes received, then decoded) while it takes
  // more than a moment. `from` is where the bar starts (the first visit's start screen fills the rest).
  // `pictures` (pictures-ahead.js ready()): the scene's pictures being drawn ahead, half of the bar when given.
  async loadScene(scene, from = 0, pictures = null) {
    const { bar, loading } = this.app.ui;
    const ids = this.sceneClips(scene);
    const fileBytes = new Map();
    for (const id of ids) {
      const c = this.clips[id];
      fileBytes.set(c.file, (fileBytes.get(c.file) ?? 0) + c.length);
    }
    const total = [...fileBytes.values()].reduce((a, b) => a + b, 0) || 1;
    let decoded = 0;
    const show = () => {
      let got = 0;
      for (const [file, size] of fileBytes) got += Math.min(size, this.received.get(file) ?? 0);
      // Four fifths for the download, one fifth for decoding.
      const sounds = 0.8 * (got / total) + (0.2 * decoded) / Math.max(1, ids.length);
      const share = pictures ? (sounds + pictures.share()) / 2 : sounds;
      bar.style.width = (from + (100 - from) * share).toFixed(1) + '%';
    };
    bar.style.width = from + '%';
    const timer = setTimeout(() => loading.classList.remove('hidden'), 150);
    const ticker = setInterval(show, 100);
    try {
      await Promise.all([...ids.map((id) => this.readyClip(id).then(() => decoded++)), pictures?.done]);
    } finally {
      clearTimeout(timer);
      clearInterval(ticker);
      loading.classList.add('hidden');
    }
  }

  // One screen after another: on a slow network four packs at once would each take four times as long.
  async prefetchKeyboards() {
    const { core } = this.app;
    const known = new Set(core.lines(core.M._sk_scene_names()));
    for (const scene of keyboardScenes(core)) {
      if (!known.has(scene)) continue;
      // A failure is tried again on entering the screen.
      await Promise.all(this.sceneClips(scene).map((id) => this.fetchClip(id).catch(() => {})));
    }
  }

  predecodePiano() {
    const { core } = this.app;
    const [piano] = keyboardScenes(core);
    if (!core.lines(core.M._sk_scene_names()).includes(piano)) return;
    for (const id of this.sceneClips(piano)) this.readyClip(id).catch(() => {});
  }
}
