// StarKeys in the browser: runs the wasm core, draws its draw list on one canvas, routes every finger to it
// at once, and feeds the AudioWorklet mixer with clip PCM (once per clip) and the core's mixer commands.
import createStarKeys from './starkeys.js';
import { AudioClock } from './audio-clock.js';
import { askForPlaybackSession, clockWatch } from './audio-watch.js';
import { smoothEdges } from './clip-edges.js';
import { askPersist, KeptWriter, loadKept, openKept } from './kept-store.js';
import { createMidi } from './midi.js';
import { keepPlayClock } from './play-clock.js';
import { createSongFile } from './song_file.js';
import { TakeSender } from './take-send.js';

const FONT = "'Noto Sans CJK JP', 'Hiragino Sans', 'Yu Gothic', 'Meiryo', sans-serif";
const RATE = 48000; // the bank's rate, and the core's audio clock
const ASPECT = 16 / 9;
const HALF_HEIGHT = 5; // the camera keeps world y from -5 to 5 and x by 16:9 in view, and shows more around it

const canvas = document.getElementById('stage');
const g = canvas.getContext('2d', { alpha: false });
const startScreen = document.getElementById('start');
const playButton = document.getElementById('play');
const loading = document.getElementById('loading');
const bar = document.getElementById('bar');
const encoder = new TextEncoder();
const decoder = new TextDecoder();

let M = null; // the wasm module
let lengthSlot = 0; // index of sk_string_length's int in HEAP32
let wire = null; // the command and draw record layouts and kinds, read from the module (wire_format.h)
let running = false;
let mixerBytes = null;
let bank = null; // sounds/bank.json
let audio = null; // { ctx, node, gain } once the first touch started sound
let rate = RATE; // clips are decoded at this rate: the bank's until sound starts, then the context's own
// The whole canvas, in canvas pixels; s: canvas pixels per world unit (the core's camera does the same).
const view = { x: 0, y: 0, w: 1, h: 1, dpr: 1, s: 1 };
const pressed = new Set(); // pointer ids the core holds a press for

// What tests and the measuring script read; nothing in the app depends on it.
const probe = {
  ready: false,
  echo: false, // ask the worklet to report when each started note's first sample is rendered
  marks: {},
  plays: [], // { clip, source, at } for every Play command posted
  stops: [], // { source, at }
  worklet: [], // reports from the worklet (echo on)
  errors: [],
  frameMs: [], // main-thread time of the last steps that drew (step + draw)
  steps: 0, // core steps taken
  clockRestarts: 0, // contexts made again because the clock stood still
  lateReports: 0, // late-render reports from the worklet (all of them; `worklet` keeps only the last ones)
  wasmBytes: () => M.HEAPU8.length,
  draws: 0, // canvas redraws
  describe: () => JSON.parse(str(M._sk_describe())),
  scene: () => str(M._sk_scene_name()),
  pending: () => str(M._sk_pending_scene()),
  scenes: () => str(M._sk_scene_names()).split('\n').filter(Boolean),
  load: (scene) => M._sk_load_scene(put(scene)) === 1,
  // A point of the first drawn item whose object name or tag matches, in CSS pixels: the centre, or `fy` of
  // the way up its box (0.2 = low on a white key, clear of the black keys).
  find(name, fy = 0.5) {
    const item = probe.describe().find((d) => d.name === name || d.tag === name);
    if (!item) return null;
    const [x0, y0, x1, y1] = item.box;
    return { ...probe.toCss((x0 + x1) / 2, y0 + (y1 - y0) * fy), item };
  },
  // A world point in CSS pixels.
  toCss: (x, y) => ({ x: (view.x + view.w / 2 + x * view.s) / view.dpr, y: (view.y + view.h / 2 - y * view.s) / view.dpr }),
  // The object a press at a CSS point would go to (nothing is pressed).
  hit: (x, y) => str(M._sk_hit_name(...toScreen({ clientX: x, clientY: y }))),
  clipName: (id) => bank.clips[id]?.name,
  // Names of what the fingers down now hold pressed in the core.
  held: () => [...pressed].map((id) => str(M._sk_pressed_name(id))).filter(Boolean),
  audioState: () => (audio ? audio.ctx.state : 'none'),
  latencyHint: () => LATENCY_HINTS[latencyStep],
  baseLatency: () => (audio ? audio.ctx.baseLatency : 0),
  // Makes the next `renders` audio renders each take `ms` longer (late renders, as on a slow device).
  stallAudio: (ms, renders) => audio.node.port.postMessage({ t: 'stall', ms, renders }),
  clock: () => audioClock.frames, // the core's audio clock, as last handed to it
  switches: [], // { at, steps } for every context made again after late renders
  sampleRate: () => (audio ? audio.ctx.sampleRate : 0),
  // Suspends the context as the browser would on its own (another app's sound, a call).
  suspendAudio: () => audio.ctx.suspend(),
  output: () => audio && audio.gain, // the mixer's output, before the destination
  decode: (name) => decodeForTest(name),
  stopSounds: () => (M._sk_stop_sounds(), flush(performance.now())),
  // Resolves after `n` more core steps, the last of them drawing the canvas again even if nothing changed.
  redraw: (n = 1) => afterSteps(n, true),
  // The kept takes and stickers as the core holds them, and the store's completed writes and pending ones.
  kept: () => JSON.parse(str(M._sk_kept_summary())),
  // A finger down on (or up from) a drawn object straight into the core, sound or not: a second tab's input.
  pressOn: (name, id = 50) => {
    const at = probe.find(name, name.startsWith('Key_') ? 0.2 : 0.5);
    if (at) M._sk_pointer_down(id, ...toScreen({ clientX: at.x, clientY: at.y }));
    return !!at;
  },
  releaseFinger: (id = 50) => M._sk_pointer_up(id),
  sent: () => sender?.sent ?? [], // what each send of a take did (take-send.js)
  keptStore: () => ({ writes: kept?.writes ?? 0, pending: kept ? kept.pending.size + (kept.busy ? 1 : 0) : 0, problem: kept?.problem ?? '' }),
  afterSteps: (n = 1) => afterSteps(n, false),
};
window.starkeys = probe;

const stepWaiters = []; // { steps, redraw, resolve }: promises of afterSteps and redraw

function afterSteps(n, redraw) {
  return new Promise((resolve) => stepWaiters.push({ steps: probe.steps + n, redraw, resolve }));
}

function mark(name) {
  probe.marks[name] = performance.now();
}

// ---- strings across the wasm boundary ----

function str(ptr) {
  const n = M.HEAP32[lengthSlot];
  return ptr ? decoder.decode(M.HEAPU8.subarray(ptr, ptr + n)) : '';
}

function put(s) {
  const bytes = encoder.encode(s).subarray(0, 4096);
  M.HEAPU8.set(bytes, M._sk_scratch());
  return bytes.length;
}

// ---- sound bank: fetch per clip, decode with the browser, hand the PCM to the worklet once ----

const files = new Map(); // sound file -> Promise<ArrayBuffer>
const clipReady = new Map(); // clip id -> Promise (decoded and posted)
const workletQueue = []; // messages waiting for the worklet
let decodeContext = null;

const received = new Map(); // sound file -> bytes received so far (for the progress bar)

// A whole sound file, read as a stream so the progress bar moves with the bytes.
async function fetchFile(file) {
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
    received.set(file, n);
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
function fetchClip(id) {
  const clip = bank.clips[id];
  let p = files.get(clip.file);
  if (!p) {
    p = fetchFile(clip.file);
    // A failed fetch is tried again the next time the clip is wanted. (The service worker, once installed,
    // has every sound: it stores the whole bank for offline play.)
    p.catch(() => {
      files.delete(clip.file);
      received.delete(clip.file);
    });
    files.set(clip.file, p);
  }
  return p.then((bytes) => bytes.slice(clip.offset, clip.offset + clip.length));
}

// PCM of one clip at `rate`, interleaved, exactly as long as the bank says (decoders may round the end).
async function decodeClip(id) {
  const clip = bank.clips[id];
  // An offline context decodes before any touch (a live AudioContext would need one); the browser
  // resamples the bank to the context's rate.
  decodeContext ??= new OfflineAudioContext({ numberOfChannels: 1, length: 1, sampleRate: rate });
  const buffer = await decodeContext.decodeAudioData(await fetchClip(id));
  const channels = clip.channels;
  const frames = Math.round((clip.frames * decodeContext.sampleRate) / RATE);
  // 16-bit samples, as the worklet keeps them: half the memory of the decoded floats.
  const data = new Int16Array(frames * channels);
  const n = Math.min(buffer.length, frames);
  for (let c = 0; c < channels; c++) {
    const src = buffer.getChannelData(Math.min(c, buffer.numberOfChannels - 1));
    for (let i = 0; i < n; i++) {
      data[i * channels + c] = Math.max(-32768, Math.min(32767, Math.round(src[i] * 32768)));
    }
  }
  return smoothEdges(data, channels, decodeContext.sampleRate);
}

function readyClip(id) {
  let p = clipReady.get(id);
  if (!p) {
    p = decodeClip(id).then((data) => {
      // Decoded for a rate the context turned out not to have: the clip is being decoded again.
      if (clipReady.get(id) !== p) return readyClip(id);
      post({ t: 'clip', id, channels: bank.clips[id].channels, data }, [data.buffer]);
      M._sk_clip_ready(id);
    });
    p.catch(() => clipReady.delete(id));
    clipReady.set(id, p);
  }
  return p;
}

// Long clips (the song tracks) take megabytes of PCM each: once a screen that does not use them is up,
// the worklet lets them go, and a screen that wants them loads them again. Short ones stay.
const KEEP_FRAMES = 10 * RATE;
let lastScene = '';

function releaseUnused() {
  const scene = str(M._sk_scene_name());
  if (scene === lastScene) return;
  lastScene = scene;
  const keep = new Set(sceneClips(scene));
  const ids = [];
  for (const id of clipReady.keys()) {
    if (bank.clips[id].frames > KEEP_FRAMES && !keep.has(id)) ids.push(id);
  }
  if (!ids.length || !audio) return;
  for (const id of ids) {
    clipReady.delete(id);
    M._sk_clip_unready(id);
  }
  audio.node.port.postMessage({ t: 'evict', ids });
}

function sceneClips(scene) {
  const ptr = M._sk_scene_clips(put(scene));
  const n = M.HEAP32[lengthSlot];
  return Array.from(M.HEAPU32.subarray(ptr >> 2, (ptr >> 2) + n));
}

// Loads every clip a scene plays, showing the progress bar (bytes received, then decoded) while it takes
// more than a moment. `from` is where the bar starts (the first visit's start screen fills the rest).
async function loadScene(scene, from = 0) {
  const ids = sceneClips(scene);
  const fileBytes = new Map();
  for (const id of ids) {
    const c = bank.clips[id];
    fileBytes.set(c.file, (fileBytes.get(c.file) ?? 0) + c.length);
  }
  const total = [...fileBytes.values()].reduce((a, b) => a + b, 0) || 1;
  let decoded = 0;
  const show = () => {
    let got = 0;
    for (const [file, size] of fileBytes) got += Math.min(size, received.get(file) ?? 0);
    // Four fifths for the download, one fifth for decoding.
    const share = 0.8 * (got / total) + (0.2 * decoded) / Math.max(1, ids.length);
    bar.style.width = (from + (100 - from) * share).toFixed(1) + '%';
  };
  bar.style.width = from + '%';
  const timer = setTimeout(() => loading.classList.remove('hidden'), 150);
  const ticker = setInterval(show, 100);
  try {
    await Promise.all(ids.map((id) => readyClip(id).then(() => decoded++)));
  } finally {
    clearTimeout(timer);
    clearInterval(ticker);
    loading.classList.add('hidden');
  }
}

// The keyboard screens, the piano first (the title's first button): their sounds are fetched while the title
// shows, and the piano's decoded as soon as sound runs, so the first key on entering it sounds at once. The
// other keyboards' clips are only fetched: decoding all four voices would hold tens of megabytes of PCM.
const KEYBOARD_SCENES = ['SceneA1', 'SceneA2', 'SceneA3', 'SceneA4'];

// One screen after another: on a slow network four packs at once would each take four times as long.
async function prefetchKeyboards() {
  const known = new Set(str(M._sk_scene_names()).split('\n'));
  for (const scene of KEYBOARD_SCENES) {
    if (!known.has(scene)) continue;
    // A failure is tried again on entering the screen.
    await Promise.all(sceneClips(scene).map((id) => fetchClip(id).catch(() => {})));
  }
}

function predecodePiano() {
  if (!str(M._sk_scene_names()).split('\n').includes(KEYBOARD_SCENES[0])) return;
  for (const id of sceneClips(KEYBOARD_SCENES[0])) readyClip(id).catch(() => {});
}

// ---- audio: the worklet with its own mixer instance ----

function post(message, transfer) {
  if (audio) audio.node.port.postMessage(message, transfer || []);
  else if (message.t === 'clip') workletQueue.push([message, transfer]);
  // Commands before the first touch are dropped: nothing can sound yet.
}

// The smallest buffer the browser gives first; a device that cannot keep up with it gets the next one.
const LATENCY_HINTS = [0, 'interactive', 'balanced'];
let latencyStep = 0;
const lateReports = []; // when the worklet last reported late renders
let restarting = false; // the context is being made again: presses still go to the core
const audioClock = new AudioClock(RATE); // the core's clock, across every context the page makes

async function startAudio() {
  if (audio || startAudio.started) return;
  startAudio.started = true;
  // Created inside the touch handler, so the browser lets it run. At the device's own rate: many tablets run
  // at 44.1 kHz, and some refuse any other rate.
  askForPlaybackSession();
  const ctx = new AudioContext({ latencyHint: LATENCY_HINTS[latencyStep] });
  ctx.resume();
  startScreen.classList.add('hidden');
  mark('audio-start');
  if (ctx.sampleRate !== rate) decodeAgainAt(ctx.sampleRate);
  await ctx.audioWorklet.addModule('worklet.js');
  const node = new AudioWorkletNode(ctx, 'starkeys-mixer', {
    numberOfInputs: 0,
    numberOfOutputs: 1,
    outputChannelCount: [2],
    processorOptions: { wasm: mixerBytes, command: wire.command },
  });
  node.port.onmessage = (e) => {
    if (e.data.t === 'late') {
      probe.lateReports++;
      lateRenders(ctx);
    }
    if (e.data.t === 'rendered') return sender?.receive(e.data);
    if (probe.worklet.length < 2000) probe.worklet.push({ ...e.data, received: performance.now() });
  };
  // A suspended context's clock stands still: the worklet compares the clocks afresh once it runs again.
  ctx.addEventListener('statechange', () => {
    if (ctx.state === 'running') node.port.postMessage({ t: 'resumed' });
  });
  // The gain fades the output out before the context suspends (a hidden page).
  const gain = new GainNode(ctx);
  node.connect(gain).connect(ctx.destination);
  audio = { ctx, node, gain };
  for (const [message, transfer] of workletQueue.splice(0)) node.port.postMessage(message, transfer);
  mark('audio-ready');
  predecodePiano();
}

// Late renders twice within ten seconds: the device underruns at this buffer size. A context's buffer is
// fixed when it is made, so the context is made again with the next larger one; the notes sounding then
// stop, and the clips are decoded again for the new worklet. Outside a touch the new context may start
// suspended: the next press wakes it, as after any interruption.
function lateRenders(ctx) {
  if (!audio || audio.ctx !== ctx || latencyStep + 1 >= LATENCY_HINTS.length) return;
  const now = performance.now();
  lateReports.push(now);
  while (lateReports.length && now - lateReports[0] > 10000) lateReports.shift();
  if (lateReports.length < 2) return;
  lateReports.length = 0;
  latencyStep++;
  remakeContext(ctx);
}

// A context whose clock stands still though it reports running (WebKit after an interruption): made again
// with the same buffer, as after late renders.
const clockStuck = clockWatch();
function watchClock(now) {
  if (!audio || restarting) return;
  if (!clockStuck(audio.ctx, !document.hidden && !hiding, now)) return;
  probe.clockRestarts++;
  remakeContext(audio.ctx);
}

// The context made again: the notes sounding stop and the clips are decoded again for the new worklet.
function remakeContext(ctx) {
  audio = null;
  restarting = true;
  startAudio.started = false;
  ctx.close().catch(() => {});
  M._sk_audio_cut(); // what sounded, or was scheduled, went with the old context
  probe.switches.push({ at: performance.now(), steps: probe.steps });
  const ids = [...clipReady.keys()];
  clipReady.clear();
  for (const id of ids) M._sk_clip_unready(id);
  parents.audioSeen = false; // the volume cap goes to the new mixer
  startAudio()
    .then(() => Promise.all(ids.map((id) => readyClip(id))))
    .catch(report)
    .finally(() => (restarting = false));
}

// The clips decoded so far were for the bank's rate: drop them (none reached the worklet yet) and decode
// them again at the context's.
function decodeAgainAt(newRate) {
  rate = newRate;
  decodeContext = null;
  workletQueue.length = 0;
  const ids = [...clipReady.keys()];
  clipReady.clear();
  for (const id of ids) {
    M._sk_clip_unready(id);
    readyClip(id).catch(report);
  }
}

// A context the browser suspended or interrupted on its own (another app's sound, a call, the screen
// locking) comes back only from a user gesture: every press asks, inside its handler (and its release, the
// gesture of a touch). The press's note is posted at once and sounds as soon as the context runs.
function wake() {
  if (audio && audio.ctx.state !== 'running' && !document.hidden) {
    // A refusal leaves the context as it was; the next press asks again.
    audio.ctx.resume().catch(() => {});
  }
}

// Hidden: the sound fades out, every source stops as if stopped (a playing song ends, its button flips
// back) and the context suspends. Shown again: the screen goes on; the next touch wakes the sound.
const FADE_SECONDS = 0.03;
let hiding = 0;

function onVisibility() {
  if (!audio || !running) return;
  const { ctx, gain } = audio;
  if (document.hidden) {
    if (hiding) return;
    gain.gain.setTargetAtTime(0, ctx.currentTime, FADE_SECONDS / 3);
    hiding = setTimeout(() => {
      hiding = 0;
      M._sk_stop_sounds();
      flush(performance.now());
      ctx.suspend().catch(() => {});
    }, FADE_SECONDS * 2000);
  } else {
    if (hiding) {
      // Back before the fade ended: nothing was stopped.
      clearTimeout(hiding);
      hiding = 0;
    }
    gain.gain.cancelScheduledValues(ctx.currentTime);
    gain.gain.setValueAtTime(1, ctx.currentTime);
  }
}

// Posts the core's pending mixer commands to the worklet now, inside the event that caused them.
function flush(stamp) {
  const ptr = M._sk_commands();
  const n = M.HEAP32[lengthSlot];
  if (n === 0) return;
  const { floats, fields: f, kinds } = wire.command;
  const c = M.HEAPF32.slice(ptr >> 2, (ptr >> 2) + n * floats);
  M._sk_commands_clear();
  const at = performance.now();
  for (let i = 0; i < n * floats; i += floats) {
    const kind = c[i + f.kind];
    if (kind === kinds.play && probe.plays.length < 5000) {
      probe.plays.push({ clip: bank.clips[c[i + f.clip]].name, source: c[i + f.source], at, stamp });
    } else if (kind === kinds.stop && probe.stops.length < 5000) {
      probe.stops.push({ source: c[i + f.source], at, stamp });
    }
  }
  post({ t: 'cmd', c, stamp, echo: probe.echo }, [c.buffer]);
}

// ---- drawing ----

const textures = []; // texture id -> canvas
const pictures = []; // picture id -> { tex, x, y, w, h, border: [l, b, r, t] }
const tinted = new Map(); // "picture|r,g,b" -> canvas, most recent last

function texture(id) {
  if (!textures[id]) {
    const size = M._malloc(8);
    const ptr = M._sk_texture(id, size);
    const w = M.HEAP32[size >> 2];
    const h = M.HEAP32[(size >> 2) + 1];
    M._free(size);
    const c = document.createElement('canvas');
    c.width = Math.max(1, w);
    c.height = Math.max(1, h);
    if (ptr) {
      // Rows come bottom-up (y up); a canvas wants them top-down.
      const img = new ImageData(w, h);
      const row = w * 4;
      for (let y = 0; y < h; y++) img.data.set(M.HEAPU8.subarray(ptr + (h - 1 - y) * row, ptr + (h - y) * row), y * row);
      c.getContext('2d').putImageData(img, 0, 0);
    }
    textures[id] = c;
  }
  return textures[id];
}

function picture(id) {
  if (!pictures[id]) {
    const ptr = M._sk_picture(id);
    const f = M.HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 9);
    const src = texture(f[0]);
    // Source rectangle in canvas rows (top-down).
    pictures[id] = { src, x: f[1], y: src.height - f[2] - f[4], w: f[3], h: f[4], border: [f[5], f[6], f[7], f[8]] };
  }
  return pictures[id];
}

// A canvas has no multiply tint for drawImage: keep a tinted copy per picture and colour.
function tintedCopy(id, p, r, gr, b) {
  const key = id + '|' + Math.round(r * 63) + ',' + Math.round(gr * 63) + ',' + Math.round(b * 63);
  let c = tinted.get(key);
  if (c) {
    tinted.delete(key);
    tinted.set(key, c);
    return c;
  }
  c = document.createElement('canvas');
  c.width = Math.max(1, p.w);
  c.height = Math.max(1, p.h);
  const t = c.getContext('2d');
  t.drawImage(p.src, p.x, p.y, p.w, p.h, 0, 0, p.w, p.h);
  t.globalCompositeOperation = 'multiply';
  t.fillStyle = `rgb(${r * 255},${gr * 255},${b * 255})`;
  t.fillRect(0, 0, p.w, p.h);
  t.globalCompositeOperation = 'destination-in';
  t.drawImage(p.src, p.x, p.y, p.w, p.h, 0, 0, p.w, p.h);
  tinted.set(key, c);
  if (tinted.size > 256) tinted.delete(tinted.keys().next().value);
  return c;
}

// Nine-slice: corners keep their size, edges and centre stretch (borders in local units = texture pixels).
function drawSliced(src, sx, sy, sw, sh, border, dx, dy, dw, dh) {
  let [l, b, r, t] = border;
  const kx = l + r > dw ? dw / (l + r) : 1;
  const ky = t + b > dh ? dh / (t + b) : 1;
  const xs = [sx, sx + l, sx + sw - r, sx + sw];
  const ys = [sy, sy + t, sy + sh - b, sy + sh];
  const dxs = [dx, dx + l * kx, dx + dw - r * kx, dx + dw];
  const dys = [dy, dy + t * ky, dy + dh - b * ky, dy + dh];
  for (let j = 0; j < 3; j++) {
    for (let i = 0; i < 3; i++) {
      const w = xs[i + 1] - xs[i];
      const h = ys[j + 1] - ys[j];
      const w2 = dxs[i + 1] - dxs[i];
      const h2 = dys[j + 1] - dys[j];
      if (w > 0 && h > 0 && w2 > 0 && h2 > 0) g.drawImage(src, xs[i], ys[j], w, h, dxs[i], dys[j], w2, h2);
    }
  }
}

function color(r, gr, b, a) {
  return `rgba(${Math.round(r * 255)},${Math.round(gr * 255)},${Math.round(b * 255)},${a})`;
}

// Draws the list sk_draw returned: `count` records at `ptr`.
function draw(ptr, count) {
  const { s } = view;
  g.setTransform(1, 0, 0, 1, 0, 0);
  g.globalAlpha = 1;
  g.fillStyle = '#101838';
  g.fillRect(0, 0, canvas.width, canvas.height);
  g.save();
  g.beginPath();
  g.rect(view.x, view.y, view.w, view.h);
  g.clip();
  g.fillStyle = '#000';
  g.fillRect(view.x, view.y, view.w, view.h);
  g.textAlign = 'center';
  g.textBaseline = 'middle';
  const { floats, fields: d, kinds, imageTypes } = wire.draw;
  for (let i = 0; i < count; i++) {
    // Fresh view each item: a texture upload may grow the wasm memory.
    const f = M.HEAPF32.subarray((ptr >> 2) + i * floats, (ptr >> 2) + (i + 1) * floats);
    const a = f[d.alpha];
    if (!(a > 0)) continue;
    const w = f[d.width];
    const h = f[d.height];
    const x0 = -f[d.pivotX] * w;
    const y1 = (1 - f[d.pivotY]) * h; // top edge, y up
    // World -> canvas (y down), then the item's transform, then flip so the item draws upright.
    g.setTransform(s, 0, 0, -s, view.x + view.w / 2, view.y + view.h / 2);
    g.transform(f[d.a], f[d.b], f[d.c], f[d.d], f[d.e], f[d.f]);
    g.scale(1, -1);
    g.globalAlpha = Math.min(1, a);
    if (f[d.kind] === kinds.text) {
      const len = f[d.textLength];
      if (len === 0) continue;
      // The core fits the text (wrap, then shrink to no less than 26 units), measuring through M.measureLine
      // in the font set here at the designed size. The call may grow the memory: `f` is not read after it.
      g.fillStyle = color(f[d.red], f[d.green], f[d.blue], 1);
      g.font = `bold ${f[d.fontSize]}px ${FONT}`;
      const lines = str(M._sk_fit_text(i)).split('\n');
      const size = M._sk_fitted_size();
      g.font = `bold ${size}px ${FONT}`;
      const cy = -y1 + h / 2 - ((lines.length - 1) * size * 1.15) / 2;
      lines.forEach((line, k) => g.fillText(line, x0 + w / 2, cy + k * size * 1.15));
      continue;
    }
    const id = f[d.picture];
    if (id < 0) {
      g.fillStyle = color(f[d.red], f[d.green], f[d.blue], 1);
      g.fillRect(x0, -y1, w, h);
      continue;
    }
    const p = picture(id);
    const white = f[d.red] > 0.995 && f[d.green] > 0.995 && f[d.blue] > 0.995;
    let src = p.src;
    let sx = p.x;
    let sy = p.y;
    if (!white) {
      src = tintedCopy(id, p, f[d.red], f[d.green], f[d.blue]);
      sx = 0;
      sy = 0;
    }
    const sliced = f[d.imageType] === imageTypes.sliced && p.border.some((v) => v > 0);
    if (sliced) drawSliced(src, sx, sy, p.w, p.h, p.border, x0, -y1, w, h);
    else if (p.w > 0 && p.h > 0) g.drawImage(src, sx, sy, p.w, p.h, x0, -y1, w, h);
  }
  g.restore();
}

// ---- frame loop ----
// The core steps on a timer at its own rate (30 a second), whether or not anything is drawn, and the canvas
// is drawn right after a step only when the draw list changed. The page asks for no animation frames: while
// one is pending, Chromium holds a touch back until that frame, so a loop on requestAnimationFrame made every
// press wait for the display. An idle screen costs one step and one comparison every 33 ms.

let lastStep = 0;
let kept = null; // the kept takes' and stickers' store (kept-store.js)
let sender = null; // sends a kept take as files (take-send.js)
let nextStep = 0;
let sceneLoading = null;
let needsDraw = true;
let drawn = new Float32Array(0); // the draw records and text bytes last drawn
let drawnTexts = new Uint8Array(0);

// Hands the core the audio clock as the context reads it now.
function readAudioClock(now) {
  const anchor = (a) => audio.node.port.postMessage({ t: 'anchor', ...a });
  M._sk_set_audio_clock(audioClock.read(audio && audio.ctx, now, anchor));
}

function step() {
  const now = performance.now();
  const period = 1000 / (M._sk_target_frame_rate() || 30);
  // A late timer (a busy or hidden page) steps once with the whole time passed, never in a burst.
  nextStep = Math.max(nextStep + period, now + period / 4);
  setTimeout(step, nextStep - now);
  const elapsed = (now - lastStep) / 1000;
  lastStep = now;
  watchClock(now);
  readAudioClock(now);
  M._sk_frame(Math.min(elapsed, 0.1));
  flush(now);
  releaseUnused();
  const pending = str(M._sk_pending_scene());
  if (pending && !sceneLoading) {
    sceneLoading = pending;
    // On a failure (offline, say) the scene stays at the gate and the load is tried again a second later.
    loadScene(pending)
      .then(() => (sceneLoading = null))
      .catch((e) => {
        report(e);
        setTimeout(() => (sceneLoading = null), 1000);
      });
  }
  parentsTick();
  if (kept) {
    kept.tick();
    if (M._sk_parent_panel_open()) askPersist();
  }
  sender?.tick();
  probe.steps++;
  const due = stepWaiters.filter((w) => w.steps <= probe.steps);
  if (due.some((w) => w.redraw)) needsDraw = true;
  const ptr = M._sk_draw();
  const count = M.HEAP32[lengthSlot];
  if (drawListChanged(ptr, count) || needsDraw) {
    needsDraw = false;
    draw(ptr, count);
    probe.draws++;
    probe.frameMs.push(performance.now() - now);
    if (probe.frameMs.length > 300) probe.frameMs.shift();
  }
  for (const w of due) {
    stepWaiters.splice(stepWaiters.indexOf(w), 1);
    w.resolve();
  }
  if (!probe.ready) {
    // The title is on the screen: the first touch is taken from now on.
    playButton.disabled = false;
    mark('title');
    probe.ready = true;
  }
}

// Compares the core's draw list (records and the text bytes they name) with the one last drawn.
function drawListChanged(ptr, count) {
  const n = count * wire.draw.floats;
  const records = M.HEAPF32.subarray(ptr >> 2, (ptr >> 2) + n);
  const { textOffset, textLength } = wire.draw.fields;
  const textBytes = n ? records[n - wire.draw.floats + textOffset] + records[n - wire.draw.floats + textLength] : 0;
  const textBase = M._sk_draw_texts();
  const texts = M.HEAPU8.subarray(textBase, textBase + textBytes);
  let same = records.length === drawn.length && texts.length === drawnTexts.length;
  for (let i = 0; same && i < n; i++) same = records[i] === drawn[i];
  for (let i = 0; same && i < texts.length; i++) same = texts[i] === drawnTexts[i];
  if (same) return false;
  drawn = records.slice();
  drawnTexts = texts.slice();
  return true;
}

function resize() {
  const dpr = window.devicePixelRatio || 1;
  const cw = Math.round(window.innerWidth * dpr);
  const ch = Math.round(window.innerHeight * dpr);
  canvas.width = cw;
  canvas.height = ch;
  // The 16:9 area fits whole; a taller screen (4:3) shows more world above and below, a wider one more at
  // the sides. Backgrounds fill it and edge buttons follow the edges (the core's layout).
  const s = Math.min(ch / (2 * HALF_HEIGHT), cw / (2 * HALF_HEIGHT * ASPECT));
  Object.assign(view, { x: 0, y: 0, w: cw, h: ch, dpr, s });
  if (running) M._sk_resize(cw, ch);
  needsDraw = true;
}

// ---- input: every finger its own pointer, handled inside the event ----

// Viewport pixels with the origin at the lower left, y up (the core's screen space).
function toScreen(e) {
  return [e.clientX * view.dpr - view.x, view.y + view.h - e.clientY * view.dpr];
}

function onDown(e) {
  e.preventDefault();
  if (!running || !(audio || restarting) || (e.pointerType === 'mouse' && e.button !== 0)) return;
  wake();
  const [x, y] = toScreen(e);
  // A second down without an up (a lost event) releases the first one.
  if (pressed.has(e.pointerId)) M._sk_pointer_up(e.pointerId);
  pressed.add(e.pointerId);
  M._sk_pointer_down(e.pointerId, x, y);
  flush(e.timeStamp);
  midi.tick(); // the parents' panel's MIDI button asks within the press's user gesture
}

function onMove(e) {
  if (!pressed.has(e.pointerId)) return;
  const [x, y] = toScreen(e);
  M._sk_pointer_move(e.pointerId, x, y);
  flush(e.timeStamp);
}

function onUp(e) {
  // A touch counts as a user gesture only at its release: a press that could not wake the sound tries again
  // here, and its note sounds from then on.
  if (e.type === 'pointerup') wake();
  if (!pressed.delete(e.pointerId)) return;
  M._sk_pointer_up(e.pointerId);
  flush(e.timeStamp);
  midi.tick();
  songFile.tick(); // the parents' panel's song button: the file picker, now that the touch is a gesture
}

function report(error) {
  probe.errors.push(String(error && error.stack ? error.stack : error));
  console.error(error);
}

// Sound (an AudioWorklet) and the offline start (a service worker) exist only in a secure context: HTTPS, or
// localhost. Opened over plain HTTP from another machine, the start screen says so instead of going silent.
function showNeedsSecureContext(japanese) {
  const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
  svg.setAttribute('viewBox', '0 0 120 100');
  svg.setAttribute('aria-hidden', 'true');
  for (const [tag, attrs] of [
    ['path', { d: 'M10 36h20l26-22v72L30 64H10z', fill: '#ffd94a', stroke: '#fff', 'stroke-width': 4 }],
    ['path', { d: 'M74 32l36 36M110 32L74 68', stroke: '#ff5a3c', 'stroke-width': 10, 'stroke-linecap': 'round' }],
  ]) {
    const shape = document.createElementNS('http://www.w3.org/2000/svg', tag);
    for (const [k, v] of Object.entries(attrs)) shape.setAttribute(k, v);
    svg.append(shape);
  }
  const line = document.createElement('p');
  line.textContent = japanese
    ? `音を出すには安全な接続が必要です。HTTPS のアドレスで開いてください（この端末なら http://localhost でも可）。いまのアドレス: ${location.origin}`
    : `StarKeys needs a secure address to play sound: open it over HTTPS (or at http://localhost on this device). This address is ${location.origin}.`;
  const notice = document.createElement('div');
  notice.id = 'needs-https';
  notice.append(svg, line);
  startScreen.replaceChildren(notice);
  probe.needsSecureContext = true;
  console.warn(line.textContent);
}

// ---- updates: a new version installs in the background and is taken at a safe moment ----

// The service worker looks for a new version when the page starts and whenever the page comes back into view
// (a tablet keeps the toy open for days). The new worker waits until the toy is on the title screen with no
// finger down and no screen loading, takes over there, and the page reloads into it; a page closed before
// then gets the new version on its next start.
function keepUpToDate() {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  const sw = navigator.serviceWorker;
  let controlled = Boolean(sw.controller);
  let replaced = false;
  sw.addEventListener('controllerchange', () => {
    // The first worker claiming an uncontrolled page brings nothing new; any later one does.
    if (controlled) replaced = true;
    controlled = true;
  });
  const title = str(M._sk_first_scene());
  const safe = () =>
    running && pressed.size === 0 && !sceneLoading && !str(M._sk_pending_scene()) && str(M._sk_scene_name()) === title;
  sw.register('sw.js')
    .then((registration) => {
      if (!registration) return; // a browser that blocks service workers
      const check = () => registration.update().catch(() => {}); // offline: the next check tries again
      // On a first visit the worker is still installing and there is nothing to compare with (and Chromium
      // holds an update() made during that install for tens of seconds).
      if (controlled) check();
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible') check();
      });
      const timer = setInterval(() => {
        if (!safe()) return;
        if (replaced) {
          clearInterval(timer);
          location.reload();
        } else if (registration.waiting) {
          registration.waiting.postMessage('take-over');
        }
      }, 500);
    })
    .catch(report);
}

async function boot() {
  mark('boot');
  const lang = navigator.language || 'en';
  document.documentElement.lang = lang.startsWith('ja') ? 'ja' : 'en';
  document.getElementById('play-label').textContent = lang.startsWith('ja') ? 'タッチしてね' : 'Tap to play';
  if (!window.isSecureContext || typeof AudioWorkletNode === 'undefined') {
    showNeedsSecureContext(lang.startsWith('ja'));
    return;
  }

  const bytes = (url) => fetch(url).then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(url + ': ' + r.status))));
  // The start screen shows the bar at once: a tenth for each of the module, the mixer and the bank's list,
  // the rest for the first screen's sounds.
  loading.classList.remove('hidden');
  let fetched = 0;
  const counted = (p) => p.then((v) => ((bar.style.width = ++fetched * 10 + '%'), v));
  const keptDb = openKept();
  const [mod, mix, bankJson] = await Promise.all([
    counted(createStarKeys()),
    counted(bytes('mixer.wasm')),
    counted(fetch('sounds/bank.json').then((r) => r.json())),
  ]);
  M = mod;
  M.measureLine = (line) => g.measureText(line).width;
  mixerBytes = mix;
  bank = bankJson;
  lengthSlot = M._sk_string_length() >> 2;
  wire = JSON.parse(str(M._sk_wire()));
  bank.clips.forEach((clip, i) => {
    const id = M._sk_add_clip(put(clip.name), clip.channels, clip.frames);
    if (id !== i) throw new Error('sound bank: clip ' + clip.name + ' registered as ' + id);
  });
  mark('module');

  const first = str(M._sk_first_scene());
  sceneLoading = first;
  await loadScene(first, 30);
  sceneLoading = null;
  resize();
  const db = await keptDb;
  await loadKept(db, M);
  kept = new KeptWriter(db, M, lengthSlot, put);
  sender = new TakeSender(M, str, put, (m, transfer) => !!audio && (audio.node.port.postMessage(m, transfer), true));
  const seed = (Math.random() * 0x7fffffff) | 0;
  // The components' diagnostic lines reach the console only when asked for: ?log in the page's address.
  M._sk_show_log(new URLSearchParams(location.search).has('log') ? 1 : 0);
  if (!M._sk_init(put(lang), seed, view.w, view.h)) throw new Error('scene ' + first + ' did not load');
  // The device's "reduce motion" setting calms the celebration's burst.
  const calm = matchMedia('(prefers-reduced-motion: reduce)');
  const followCalm = () => M._sk_set_calm_motion(calm.matches ? 1 : 0);
  followCalm();
  calm.addEventListener('change', followCalm);
  midi = createMidi({ core: M, flush, wanted: () => parents.midi, setWanted: (on) => (parents.midi = on) });
  songFile = createSongFile({ core: M, put });
  running = true;
  midi.restore().catch(report);
  lastStep = performance.now();
  nextStep = lastStep;
  step();
  keepUpToDate();
  prefetchKeyboards();
}

// Test helper: decodes a bank clip the way the page does and returns its first and last samples.
async function decodeForTest(name) {
  const id = bank.clips.findIndex((c) => c.name === name);
  if (id < 0) return null;
  const data = await decodeClip(id);
  const { channels } = bank.clips[id];
  const toFloat = (s) => s / 32768;
  const head = Array.from(data.subarray(0, 4096), toFloat);
  const tail = Array.from(data.subarray(Math.max(0, data.length - 4096)), toFloat);
  return { channels, frames: data.length / channels, rate, head, tail };
}

window.addEventListener('resize', resize);
document.addEventListener('visibilitychange', onVisibility);
canvas.addEventListener('pointerdown', onDown);
canvas.addEventListener('pointermove', onMove);
for (const type of ['pointerup', 'pointercancel', 'pointerleave', 'lostpointercapture']) canvas.addEventListener(type, onUp);
// No long-press menu, no pinch or scroll on the page; the CSS touch-action does the rest.
window.addEventListener('contextmenu', (e) => e.preventDefault());
document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
document.addEventListener('gesturestart', (e) => e.preventDefault());
window.addEventListener('keydown', (e) => {
  if (e.code === 'Space' || e.key === ' ') {
    e.preventDefault();
    if (!audio) startAudio().catch(report);
    else if (!e.repeat && running) {
      wake();
      M._sk_space();
      flush(e.timeStamp);
    }
  }
});
// Touch unlocks audio on the pointer's release (the browser's user-activation rule for touch).
startScreen.addEventListener('pointerup', (e) => {
  e.preventDefault();
  if (probe.ready) startAudio().catch(report);
});
startScreen.addEventListener('contextmenu', (e) => e.preventDefault());
window.addEventListener('error', (e) => probe.errors.push(String(e.message)));
window.addEventListener('unhandledrejection', (e) => probe.errors.push(String(e.reason)));

// ---- parents: the child lock, the volume cap and the play-time limit kept in this browser; the page held in place ----
// The core owns the settings (a parent changes them on the screens by a 3 s hold); this section only keeps
// them in localStorage, restores them at start, and, while the lock is on, asks for full screen on a tap,
// keeps the screen awake while it is used and catches the Android back gesture with a history entry.

const PARENTS_KEY = 'starkeys.parents';
const VOLUME_STEPS = 6;
const LIMIT_STEPS = 4; // none, 10, 20, 30 minutes
const WAKE_IDLE_MS = 5 * 60 * 1000; // the screen may sleep again after five minutes without a touch

// What was stored, with anything missing or malformed read as the default (unlocked, full volume, no limit).
function readParents() {
  let stored = null;
  try {
    stored = JSON.parse(localStorage.getItem(PARENTS_KEY));
  } catch {
    stored = null; // unreadable storage or not JSON
  }
  const locked = stored !== null && typeof stored === 'object' && stored.locked === true;
  const v = stored !== null && typeof stored === 'object' ? stored.volume : 0;
  const volume = Number.isInteger(v) && v >= 0 && v < VOLUME_STEPS ? v : 0;
  const l = stored !== null && typeof stored === 'object' ? stored.limit : 0;
  const limit = Number.isInteger(l) && l >= 0 && l < LIMIT_STEPS ? l : 0;
  const midi = stored !== null && typeof stored === 'object' && stored.midi === true;
  return { locked, volume, limit, midi };
}

function coreParents() {
  const bits = M._sk_parent_settings();
  return { locked: (bits & 1) === 1, volume: (bits >> 1) & 7, limit: (bits >> 4) & 3 };
}

let midi = null; // MIDI keyboards (midi.js), from the start of the core
let songFile = null; // the parents' song files (song_file.js)
let playClock = null; // the play time and a rest, kept across reloads (play-clock.js)
const parents = { midi: readParents().midi, restored: false, audioSeen: false, saved: '', wake: null, lastTouch: 0, guarded: false };

function saveParents(now) {
  const text = JSON.stringify(parents.midi ? { ...now, midi: true } : now);
  if (text === parents.saved) return;
  parents.saved = text;
  try {
    localStorage.setItem(PARENTS_KEY, text);
  } catch {
    // storage full or blocked: the settings last for this visit only
  }
}

// Full screen needs a user gesture: asked from a tap while locked, where the browser offers it.
function askFullscreen() {
  if (!coreParentsReady() || !coreParents().locked || document.fullscreenElement || !document.fullscreenEnabled) return;
  document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
}

function coreParentsReady() {
  return running && parents.restored;
}

async function keepAwake() {
  if (parents.wake || !('wakeLock' in navigator) || document.visibilityState !== 'visible') return;
  try {
    parents.wake = await navigator.wakeLock.request('screen');
    parents.wake.addEventListener('release', () => (parents.wake = null));
  } catch {
    parents.wake = null; // refused (battery saver, no permission): the screen sleeps as usual
  }
}

// While locked, one extra history entry sits on top: the back gesture pops it, and it is put back.
function guardHistory(locked) {
  if (locked && !parents.guarded) {
    history.pushState({ starkeysLock: true }, '');
    parents.guarded = true;
  }
}

// Runs after every core step.
function parentsTick() {
  if (!running) return;
  midi.tick();
  if (!parents.restored) {
    const kept = readParents();
    M._sk_set_parent_settings(kept.locked ? 1 : 0, kept.volume, kept.limit);
    playClock = keepPlayClock(M, probe);
    parents.restored = true;
  }
  if (audio && !parents.audioSeen) {
    // Mixer commands before the first touch are dropped: send the volume again now that sound runs.
    parents.audioSeen = true;
    const now = coreParents();
    M._sk_set_parent_settings(now.locked ? 1 : 0, now.volume, now.limit);
  }
  const now = coreParents();
  saveParents(now);
  playClock.tick();
  guardHistory(now.locked);
  if (parents.wake && performance.now() - parents.lastTouch > WAKE_IDLE_MS) {
    parents.wake.release().catch(() => {});
    parents.wake = null;
  }
}

window.addEventListener('popstate', () => {
  parents.guarded = false;
  if (coreParentsReady()) guardHistory(coreParents().locked);
});
canvas.addEventListener('pointerdown', () => {
  parents.lastTouch = performance.now();
  if (audio) keepAwake();
});
canvas.addEventListener('pointerup', askFullscreen);
startScreen.addEventListener('pointerup', () => {
  parents.lastTouch = performance.now();
  askFullscreen();
  keepAwake();
});
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'visible' && audio && performance.now() - parents.lastTouch < WAKE_IDLE_MS) keepAwake();
});
probe.midi = () => ({ devices: midi.devices(), held: midi.held(), wanted: parents.midi });
probe.parents = () => ({ core: coreParents(), stored: localStorage.getItem(PARENTS_KEY), wake: parents.wake !== null });
// ---- end of the parents' section ----

boot().catch(report);
