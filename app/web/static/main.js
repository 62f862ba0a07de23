// StarKeys in the browser: runs the wasm core, draws its draw list on one canvas, routes every finger to it
// at once, and feeds the AudioWorklet mixer with clip PCM (once per clip) and the core's mixer commands.
// This module starts the page and wires its parts together; each part is a module of its own:
//   core.js (the wasm boundary), sound-bank.js, audio-output.js, view.js, painter.js, frame-loop.js,
//   input.js, parents.js, updates.js, sound-traffic.js, secure-notice.js, pictures-ahead.js; probe.js (for tests,
//   only with ?probe).
import createStarKeys from './starkeys.js';
import { AudioOutput } from './audio-output.js';
import { Core } from './core.js';
import { FrameLoop } from './frame-loop.js';
import { Input } from './input.js';
import { KeptWriter, loadKept, openKept } from './kept-store.js';
import { createMidi } from './midi.js';
import { Painter } from './painter.js';
import { Parents } from './parents.js';
import { PicturesAhead } from './pictures-ahead.js';
import { showNeedsSecureContext } from './secure-notice.js';
import { report } from './signals.js';
import { createSongFile } from './song_file.js';
import { RATE, SoundBank } from './sound-bank.js';
import { SoundTraffic } from './sound-traffic.js';
import { TakeRenderer } from './take-render.js';
import { TakeSender } from './take-send.js';
import { keepUpToDate } from './updates.js';
import { View } from './view.js';

const ui = {
  canvas: document.getElementById('stage'),
  startScreen: document.getElementById('start'),
  playButton: document.getElementById('play'),
  loading: document.getElementById('loading'),
  bar: document.getElementById('bar'),
};
const view = new View(ui.canvas);

// The page's parts; the ones that need the core are made once it runs.
const app = {
  ui,
  view,
  painter: new Painter(ui.canvas, view),
  core: null, // the wasm module (core.js)
  bank: null, // sounds/bank.json and its clips (sound-bank.js)
  pictures: null, // the core's pictures drawn ahead in slices (pictures-ahead.js)
  traffic: new SoundTraffic(), // tells the service worker when the page fetches sounds (sound-traffic.js)
  kept: null, // the kept takes' and stickers' store (kept-store.js)
  sender: null, // sends a kept take as files (take-send.js)
  midi: null, // MIDI keyboards (midi.js), from the start of the core
  songFile: null, // the parents' song files (song_file.js)
  running: false, // the core runs and steps
  ready: false, // the title is on the screen: the first touch is taken
};
app.audio = new AudioOutput(app);
app.loop = new FrameLoop(app);
window.addEventListener('resize', () => app.loop.resize());
document.addEventListener('visibilitychange', () => app.audio.onVisibility());
app.parents = new Parents(app);
app.input = new Input(app);

if (new URLSearchParams(location.search).has('probe')) (await import('./probe.js')).attachProbe(app);

// The service worker may swap the version only on the title screen, with no finger down and no screen loading.
function safeToUpdate(title) {
  const { core, loop } = app;
  const { M } = core;
  if (!app.running || M._sk_pointers_down() > 0 || loop.sceneLoading) return false;
  return !core.str(M._sk_pending_scene()) && core.str(M._sk_scene_name()) === title;
}

async function boot() {
  performance.mark('boot');
  const lang = navigator.language || 'en';
  document.documentElement.lang = lang.startsWith('ja') ? 'ja' : 'en';
  document.getElementById('play-label').textContent = lang.startsWith('ja') ? 'タッチしてね' : 'Tap to play';
  if (!window.isSecureContext || typeof AudioWorkletNode === 'undefined') {
    showNeedsSecureContext(ui.startScreen, lang.startsWith('ja'));
    return;
  }

  const bytes = (url) => fetch(url).then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(url + ': ' + r.status))));
  // The start screen shows the bar at once: a tenth for each of the module, the mixer and the bank's list,
  // the rest for the first screen's sounds.
  ui.loading.classList.remove('hidden');
  let fetched = 0;
  const counted = (p) => p.then((v) => ((ui.bar.style.width = ++fetched * 10 + '%'), v));
  const keptDb = openKept();
  const [mod, mix, bankJson] = await Promise.all([
    counted(createStarKeys()),
    counted(bytes('mixer.wasm')),
    counted(fetch('sounds/bank.json').then((r) => r.json())),
  ]);
  mod.measureLine = (line) => app.painter.measureLine(line);
  const core = new Core(mod);
  const { M, str, put } = core;
  app.core = core;
  app.painter.core = core;
  app.audio.mixerBytes = mix;
  app.bank = new SoundBank(app, bankJson);
  app.bank.register();
  app.pictures = new PicturesAhead(app);
  app.pictures.start();
  performance.mark('module');

  // The title opens once its sounds are in and its pictures drawn ahead (it is built at once by sk_init).
  const first = str(M._sk_first_scene());
  app.loop.sceneLoading = first;
  await app.bank.loadScene(first, 30, app.pictures.ready(first));
  app.loop.sceneLoading = null;
  app.loop.resize();
  const db = await keptDb;
  await loadKept(db, M);
  app.kept = new KeptWriter(db, core);
  const renderer = new TakeRenderer({
    rate: RATE,
    wasm: mix,
    wire: core.wire.command,
    clips: app.bank.clips,
    clipBytes: (id) => app.bank.fetchClip(id),
  });
  app.sender = new TakeSender(core, renderer);
  const seed = (Math.random() * 0x7fffffff) | 0;
  // The components' diagnostic lines reach the console only when asked for: ?log in the page's address.
  M._sk_show_log(new URLSearchParams(location.search).has('log') ? 1 : 0);
  if (!M._sk_init(put(lang), seed, view.w, view.h)) throw new Error('scene ' + first + ' did not load');
  // Building the title and drawing it first (every texture handed to the canvas) are two tasks, not one.
  await new Promise((resolve) => setTimeout(resolve, 0));
  // The device's "reduce motion" setting calms the celebration's burst.
  const calm = matchMedia('(prefers-reduced-motion: reduce)');
  const followCalm = () => M._sk_set_calm_motion(calm.matches ? 1 : 0);
  followCalm();
  calm.addEventListener('change', followCalm);
  const { parents } = app;
  app.midi = createMidi({
    core: M,
    flush: (stamp) => app.audio.flush(stamp),
    wanted: () => parents.midi,
    setWanted: (on) => (parents.midi = on),
  });
  app.songFile = createSongFile({ core: M, put });
  app.running = true;
  app.midi.restore().catch(report);
  app.loop.start();
  const title = str(M._sk_first_scene());
  // A first visit installs the worker (the app shell) only once the keyboards' sounds are in.
  keepUpToDate(() => safeToUpdate(title), app.bank.prefetchKeyboards());
}

boot().catch(report);
