// What the browser tests and the measuring script read and drive, as window.starkeys. Loaded only when the
// page's address asks for it (?probe); nothing in the toy depends on it. It follows the page's signals and
// reads the parts of `app` (main.js) when asked.
import { PARENTS_KEY } from './parents.js';
import { PLAY_CLOCK_KEY } from './play-clock.js';
import { signals } from './signals.js';

const MAX_COMMANDS = 5000;
const MAX_WORKLET = 2000;
const MAX_FRAMES = 300;

// Decodes a bank clip the way the page does and returns its first and last samples.
async function decodeForTest(bank, name) {
  const id = bank.clips.findIndex((c) => c.name === name);
  if (id < 0) return null;
  const data = await bank.decodeClip(id);
  const { channels } = bank.clips[id];
  const toFloat = (s) => s / 32768;
  const head = Array.from(data.subarray(0, 4096), toFloat);
  const tail = Array.from(data.subarray(Math.max(0, data.length - 4096)), toFloat);
  return { channels, frames: data.length / channels, rate: bank.rate, head, tail };
}

export function attachProbe(app) {
  const core = () => app.core;
  const M = () => app.core.M;
  const str = (ptr) => app.core.str(ptr);
  const live = () => app.audio.live;
  const toScreen = (x, y) => app.view.toScreen({ clientX: x, clientY: y });
  const waiters = []; // { steps, redraw, resolve }: promises of afterSteps and redraw
  const afterSteps = (n, redraw) => new Promise((resolve) => waiters.push({ steps: probe.steps + n, redraw, resolve }));
  let due = [];

  const probe = {
    get ready() {
      return app.ready;
    },
    get echo() {
      return app.audio.echo;
    },
    set echo(on) {
      app.audio.echo = on;
    },
    // The page's performance marks by name (the last of each): boot, module, title, audio-start, audio-ready.
    get marks() {
      return Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]));
    },
    get needsSecureContext() {
      return document.getElementById('needs-https') !== null;
    },
    plays: [], // { clip, source, at, stamp } for every Play command posted
    stops: [], // { source, at, stamp }
    worklet: [], // reports from the worklet (echo on)
    errors: [],
    frameMs: [], // main-thread time of the last steps that drew (step + draw)
    steps: 0, // core steps taken
    clockRestarts: 0, // contexts made again because the clock stood still
    mixerRestarts: 0, // contexts made again because the mixer threw
    lateReports: 0, // late-render reports from the worklet (all of them; `worklet` keeps only the last ones)
    switches: [], // { at, steps } for every context made again
    draws: 0, // canvas redraws
    wasmBytes: () => M().HEAPU8.length,
    core, // the wasm boundary itself (core.js), for the tests of its exports
    describe: () => JSON.parse(str(M()._sk_describe())),
    // The pictures drawn ahead so far: { drawn, total, byScreens, ms, longestMs, longest, overruns: [[name, ms]] }
    // (pictures-ahead.js).
    pictures: () => JSON.parse(str(M()._sk_pictures_ahead())),
    scene: () => str(M()._sk_scene_name()),
    pending: () => str(M()._sk_pending_scene()),
    scenes: () => core().lines(M()._sk_scene_names()),
    load: (scene) => M()._sk_load_scene(core().put(scene)) === 1,
    // A point of the first drawn item whose object name or tag matches, in CSS pixels: the centre, or `fy` of
    // the way up its box (0.2 = low on a white key, clear of the black keys).
    find(name, fy = 0.5) {
      const item = probe.describe().find((d) => d.name === name || d.tag === name);
      if (!item) return null;
      const [x0, y0, x1, y1] = item.box;
      return { ...probe.toCss((x0 + x1) / 2, y0 + (y1 - y0) * fy), item };
    },
    toCss: (x, y) => app.view.toCss(x, y),
    // The object a press at a CSS point would go to (nothing is pressed).
    hit: (x, y) => str(M()._sk_hit_name(...toScreen(x, y))),
    clipName: (id) => app.bank.clips[id]?.name,
    // Names of what the fingers down now hold pressed in the core.
    held: () => core().lines(M()._sk_held_names()),
    audioState: () => (live() ? live().ctx.state : 'none'),
    latencyHint: () => app.audio.latencyHint(),
    baseLatency: () => (live() ? live().ctx.baseLatency : 0),
    // Makes the next `renders` audio renders each take `ms` longer (late renders, as on a slow device).
    stallAudio: (ms, renders) => live().node.port.postMessage({ t: 'stall', ms, renders }),
    trapMixer: () => live().node.port.postMessage({ t: 'trap' }),
    clock: () => app.audio.clock.frames, // the core's audio clock, as last handed to it
    sampleRate: () => (live() ? live().ctx.sampleRate : 0),
    // Suspends the context as the browser would on its own (another app's sound, a call).
    suspendAudio: () => live().ctx.suspend(),
    output: () => live() && live().gain, // the mixer's output, before the destination
    decode: (name) => decodeForTest(app.bank, name),
    stopSounds: () => (M()._sk_stop_sounds(), app.audio.flush(performance.now())),
    // Resolves after `n` more core steps, the last of them drawing the canvas again even if nothing changed.
    redraw: (n = 1) => afterSteps(n, true),
    afterSteps: (n = 1) => afterSteps(n, false),
    // The kept takes and stickers as the core holds them, and the store's completed writes and pending ones.
    kept: () => JSON.parse(str(M()._sk_kept_summary())),
    keptStore: () => {
      const { kept } = app;
      const pending = kept ? kept.pending.size + (kept.busy ? 1 : 0) : 0;
      return { writes: kept?.writes ?? 0, pending, problem: kept?.problem ?? '' };
    },
    // A finger down on (or up from) a drawn object straight into the core, sound or not: a second tab's input.
    pressOn: (name, id = 50) => {
      const at = probe.find(name, name.startsWith('Key_') ? 0.2 : 0.5);
      if (at) M()._sk_pointer_down(id, ...toScreen(at.x, at.y));
      return !!at;
    },
    releaseFinger: (id = 50) => M()._sk_pointer_up(id),
    // A MIDI file handed to the parents' song import as if picked (a second tab has no picker of the test's).
    importSong: (name, bytes) => app.songFile.importFile(new File([new Uint8Array(bytes)], name)),
    sent: () => app.sender?.sent ?? [], // what each send of a take did (take-send.js)
    // A kept take's WAV samples as a send renders them, without sending anything.
    renderTake: (key) => app.sender.renderer.render(app.sender.score(key)),
    midi: () => ({ devices: app.midi.devices(), held: app.midi.held(), wanted: app.parents.midi }),
    parents: () => ({ core: app.parents.fromCore(), stored: localStorage.getItem(PARENTS_KEY), wake: app.parents.wake !== null }),
    // The play time under the limit, the rest and its fade, and what is stored of them.
    playClock: () => ({
      ...app.parents.playClock.state(),
      fade: M()._sk_rest_fade(),
      stored: localStorage.getItem(PLAY_CLOCK_KEY),
    }),
    // The sound files a scene plays, and those the page has fetched so far.
    soundFiles: (scene) => [...new Set(app.bank.sceneClips(scene).map((id) => app.bank.clips[id].file))],
    fetchedFiles: () => [...app.bank.files.keys()],
    // The bank's sound files the service worker has stored (offline play needs them all), and whether that is all.
    storedFiles: async () => {
      const sounds = await caches.open('starkeys-sounds');
      const stored = [];
      for (const file of new Set(app.bank.clips.map((c) => c.file))) {
        if (await sounds.match('sounds/' + file)) stored.push(file);
      }
      return stored;
    },
    bankStored: async () => (await probe.storedFiles()).length === new Set(app.bank.clips.map((c) => c.file)).size,
    // The play time set as if that much had been played (the core then counts on from there).
    setPlayClock: (played, resting = false) => app.parents.playClock.set(played, resting),
  };

  signals.on('commands', (c, stamp) => {
    const { floats, fields: f, kinds } = core().wire.command;
    const at = performance.now();
    for (let i = 0; i < c.length; i += floats) {
      const kind = c[i + f.kind];
      if (kind === kinds.play && probe.plays.length < MAX_COMMANDS) {
        probe.plays.push({ clip: app.bank.clips[c[i + f.clip]].name, source: c[i + f.source], at, stamp });
      } else if (kind === kinds.stop && probe.stops.length < MAX_COMMANDS) {
        probe.stops.push({ source: c[i + f.source], at, stamp });
      }
    }
  });
  signals.on('worklet', (data) => {
    if (data.t === 'late') probe.lateReports++;
    if (probe.worklet.length < MAX_WORKLET) probe.worklet.push({ ...data, received: performance.now() });
  });
  signals.on('clock-restart', () => probe.clockRestarts++);
  signals.on('mixer-restart', () => probe.mixerRestarts++);
  signals.on('context-remade', () => probe.switches.push({ at: performance.now(), steps: probe.steps }));
  // A step: the waiters it completes are resolved once it has drawn (a redraw waiter makes it draw).
  signals.on('step', () => {
    probe.steps++;
    due = waiters.filter((w) => w.steps <= probe.steps);
    if (due.some((w) => w.redraw)) app.loop.needsDraw = true;
  });
  signals.on('drawn', (ms) => {
    probe.draws++;
    probe.frameMs.push(ms);
    if (probe.frameMs.length > MAX_FRAMES) probe.frameMs.shift();
  });
  signals.on('stepped', () => {
    for (const w of due) {
      waiters.splice(waiters.indexOf(w), 1);
      w.resolve();
    }
    due = [];
  });
  const error = (e) => probe.errors.push(String(e && e.stack ? e.stack : e));
  signals.on('error', error);
  window.addEventListener('error', (e) => probe.errors.push(String(e.message)));
  window.addEventListener('unhandledrejection', (e) => probe.errors.push(String(e.reason)));
  window.starkeys = probe;
}
