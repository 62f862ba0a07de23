// Browser tests of sending a kept take from the parents' page in the built web app (build/web/site), in
// Chromium, Firefox and WebKit (app/web/test/engines.mjs): a take recorded and played, then sent through a
// shimmed Web Share API and, with none, as downloads. The WAV starts at the first note's clip frame 0, holds
// the live output's very sample at its first sound, and sounds at each later note's gap as the take played;
// the MIDI file's notes and ticks are the take's.
// Run by scripts/test.d/60-browser.sh as `node --test`. STARKEYS_ENGINES picks engines.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { engines } from './engines.mjs';
import { startServer } from './harness.mjs';

const selected = (process.env.STARKEYS_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const KEYS = ['Key_C3', 'Key_G3', 'Key_E3', 'Key_C4'];
const NOTES = [48, 55, 52, 60]; // C3 G3 E3 C4, with C4 = 60

let server;
let url;
before(async () => ({ server, url } = await startServer()));
after(() => server?.close());

async function ready(tab) {
  await tab.waitFor(() => window.starkeys && window.starkeys.ready && !!window.starkeys.keptStore, null, 20000);
}

async function where(tab, name) {
  const at = await tab.eval((n) => window.starkeys.find(n, n.startsWith('Key_') ? 0.2 : 0.5), name);
  if (!at) throw new Error(`${name} is not drawn`);
  return at;
}

async function tapObject(tab, name) {
  const at = await where(tab, name);
  await tab.tap(at.x, at.y);
}

const drawn = (tab, name) => tab.waitFor((n) => window.starkeys.describe().some((d) => d.name === n), name, 10000);

async function startAudio(tab) {
  const at = await tab.eval(() => {
    const b = document.getElementById('play').getBoundingClientRect();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  });
  await tab.tap(at.x, at.y);
  await tab.waitFor(() => window.starkeys.marks['audio-ready'] && window.starkeys.audioState() === 'running');
  await tab.eval(() => (window.starkeys.echo = true));
}

async function freshStart(tab) {
  await tab.eval(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('starkeys');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction(['takes', 'stickers'], 'readwrite');
          tx.objectStore('takes').clear();
          tx.objectStore('stickers').clear();
          tx.oncomplete = () => (open.result.close(), resolve());
        };
      }),
  );
  await tab.goto(url);
  await ready(tab);
}

// Records the tune on the piano screen, plays it, and returns each note's live report from the worklet:
// the context frame of its clip's frame 0, the clip frame of its first sound, and the output sample there.
async function recordAndPlay(tab) {
  assert.ok(await tab.eval(() => window.starkeys.load('SceneA1')));
  await tab.waitFor(() => window.starkeys.scene() === 'SceneA1' && !window.starkeys.pending(), null, 20000);
  await tab.eval(() => window.starkeys.afterSteps(2));
  await tapObject(tab, 'TakeRecord');
  await tab.waitFor(() => window.starkeys.describe().find((d) => d.name === 'TakeRecord')?.picture === 'TakeRecAto');
  for (const [i, key] of KEYS.entries()) {
    await tapObject(tab, key);
    await sleep([350, 180, 420, 300][i]);
  }
  await tapObject(tab, 'TakeRecord');
  await tab.waitFor(() => window.starkeys.keptStore().pending === 0, null, 10000);
  await sleep(6000); // the recorded notes have died away: the take's playback sounds alone
  const since = await tab.eval(() => window.starkeys.worklet.length);
  await tapObject(tab, 'TakePlay');
  await tab.waitFor(
    (s) => window.starkeys.worklet.slice(s).filter((m) => m.t === 'first').length >= 4,
    since,
    10000,
  );
  await sleep(3000); // every note has died away, so nothing else sounds in the live reports
  return tab.eval(
    (s) =>
      window.starkeys.worklet
        .slice(s)
        .filter((m) => m.t === 'first')
        .map((m) => ({ clip: window.starkeys.clipName(m.clip), start: m.start, lead: m.frame + m.offset - m.start, sample: m.sample, voices: m.voices })),
    since,
  );
}

// Opens the parents' panel (a held button), its Kept page, and presses the newest take's send button.
async function pressSend(tab) {
  assert.ok(await tab.eval(() => window.starkeys.pressOn('ParentButton')), 'the parents\u2019 button is drawn');
  await drawn(tab, 'ParentKept');
  await tab.eval(() => window.starkeys.releaseFinger());
  await tapObject(tab, 'ParentKept');
  await drawn(tab, 'KeptSend1');
  await tapObject(tab, 'KeptSend1');
}

// In the page: the files handed on, each as { name, type, bytes (array) } for the MIDI file and, for the
// WAV, its header fields and the samples the test asks about, so no large array crosses to the driver.
const filesOf = (tab, source, frames) =>
  tab.eval(
    async ([src, at]) => {
      const files = await Promise.all(window[src].map(async (f) => ({ name: f.name, type: f.type, buffer: await f.buffer })));
      return files.map((f) => {
        const v = new DataView(f.buffer);
        if (!f.name.endsWith('.wav')) return { name: f.name, type: f.type, bytes: [...new Uint8Array(f.buffer)] };
        const tag = (o) => String.fromCharCode(...new Uint8Array(f.buffer, o, 4));
        const samples = new Float32Array(f.buffer.slice(58));
        let silent = 0;
        while (silent < samples.length && samples[silent] === 0) silent++;
        return {
          name: f.name,
          type: f.type,
          riff: tag(0) + tag(8) + tag(12) + tag(38) + tag(50),
          format: v.getUint16(20, true),
          channels: v.getUint16(22, true),
          rate: v.getUint32(24, true),
          bits: v.getUint16(34, true),
          dataBytes: v.getUint32(54, true),
          frames: samples.length / 2,
          firstSound: Math.floor(silent / 2),
          peaks: at.map((k) => [-1, 0, 1].map((d) => Math.max(Math.abs(samples[2 * (k + d)]), Math.abs(samples[2 * (k + d) + 1])))),
          // The loudest sample in the tenth of a second from each note's first sound.
          loud: at.map((k) => {
            let m = 0;
            for (let j = 2 * k; j < Math.min(samples.length, 2 * (k + 4800)); j++) m = Math.max(m, Math.abs(samples[j]));
            return m;
          }),
          finite: samples.every(Number.isFinite),
        };
      });
    },
    [source, frames],
  );

// A Standard MIDI File's note-ons and note-offs with their absolute ticks.
function readMidi(bytes) {
  const b = Uint8Array.from(bytes);
  const v = new DataView(b.buffer);
  const tag = (o) => String.fromCharCode(...b.subarray(o, o + 4));
  assert.equal(tag(0), 'MThd');
  const head = { format: v.getUint16(8), tracks: v.getUint16(10), division: v.getUint16(12) };
  assert.equal(tag(14), 'MTrk');
  const end = 22 + v.getUint32(18);
  const notes = [];
  let program = null;
  let tempo = null;
  let tick = 0;
  let status = 0;
  for (let at = 22; at < end; ) {
    let delta = 0;
    for (let byte = 0x80; byte & 0x80; ) delta = (delta << 7) | ((byte = b[at++]) & 0x7f);
    tick += delta;
    if (b[at] & 0x80) status = b[at++];
    if (status === 0xff) {
      const type = b[at++];
      const length = b[at++];
      if (type === 0x51) tempo = (b[at] << 16) | (b[at + 1] << 8) | b[at + 2];
      at += length;
    } else if ((status & 0xf0) === 0xc0) {
      program = b[at++];
    } else {
      const [note, velocity] = [b[at], b[at + 1]];
      at += 2;
      const on = (status & 0xf0) === 0x90 && velocity > 0;
      notes.push({ on, note, tick, channel: status & 0x0f });
    }
  }
  return { ...head, program, tempo, notes };
}

describe('send', { concurrency: true }, () => {
  for (const name of selected) {
    describe(name, { concurrency: 1 }, () => {
      let engine;
      before(async () => (engine = await engines[name]()));
      after(async () => engine?.stop());

      async function check(share) {
        const tab = await engine.open(url, {});
        try {
          await ready(tab);
          await freshStart(tab);
          await startAudio(tab);
          const live = await recordAndPlay(tab);
          assert.deepEqual(live.map((n) => n.clip), ['piano/C3', 'piano/G3', 'piano/E3', 'piano/C4']);
          if (share) {
            // A share sheet that takes files: what it is given is kept.
            await tab.eval(() => {
              window.handedOn = [];
              Object.defineProperty(navigator, 'canShare', { configurable: true, value: (d) => !!d && Array.isArray(d.files) });
              Object.defineProperty(navigator, 'share', {
                configurable: true,
                value: async (d) => {
                  for (const f of d.files) window.handedOn.push({ name: f.name, type: f.type, buffer: f.arrayBuffer() });
                },
              });
            });
          } else {
            // No Web Share: the downloads' links are followed here instead of saved.
            await tab.eval(() => {
              window.handedOn = [];
              Object.defineProperty(navigator, 'canShare', { configurable: true, value: undefined });
              Object.defineProperty(navigator, 'share', { configurable: true, value: undefined });
              // The page's policy lets no fetch of a blob URL through: the blob behind each URL is kept instead.
              const blobs = new Map();
              const make = URL.createObjectURL;
              URL.createObjectURL = (blob) => {
                const u = make(blob);
                blobs.set(u, blob);
                return u;
              };
              HTMLAnchorElement.prototype.click = function () {
                const blob = blobs.get(this.href);
                window.handedOn.push({ name: this.download, type: blob.type, buffer: blob.arrayBuffer() });
              };
            });
          }
          await pressSend(tab);
          await tab.waitFor(() => window.handedOn.length === 2, null, 20000).catch(async (e) => {
            const status = await tab.eval(() => [window.starkeys.describe().find((d) => d.name === 'KeptStatus')?.text, window.starkeys.errors, window.starkeys.sent()]);
            throw new Error(`${e.message}; the page says ${JSON.stringify(status)}`);
          });
          const sent = await tab.eval(() => window.starkeys.sent());
          assert.equal(sent.length, 1);
          assert.equal(sent[0].how, share ? 'share' : 'download');

          // Each note's first sound in the file: its offset from the first note, as played live, plus its lead.
          const at = live.map((n) => n.start - live[0].start + n.lead);
          const [wav, mid] = await filesOf(tab, 'handedOn', at);
          // The mixer's own rate: the context's, 48 kHz on a device that runs at it (44.1 kHz on some).
          const rate = await tab.eval(() => window.starkeys.sampleRate());
          assert.match(wav.name, /^starkeys-\d+-\w+-\w+\.wav$/);
          assert.equal(mid.name, wav.name.replace(/\.wav$/, '.mid'));
          assert.deepEqual([wav.type, mid.type], ['audio/wav', 'audio/midi']);
          assert.deepEqual(
            [wav.riff, wav.format, wav.channels, wav.rate, wav.bits, wav.dataBytes],
            ['RIFFWAVEfmt factdata', 3, 2, rate, 32, wav.frames * 8],
          );
          assert.ok(wav.finite);
          // The file starts at the first note's clip frame 0: silent until its lead, sounding there.
          assert.equal(wav.firstSound, live[0].lead);
          // The same mixer on the same clips: at the first note's first sound (it sounded alone live) the file
          // holds the very sample the live output had, to the float. At another rate than the take's clock a
          // start is rounded to the context's frames, so it may land a frame either side.
          assert.equal(live[0].voices, 1);
          assert.ok(wav.peaks[0].includes(live[0].sample), `${wav.peaks[0]} for ${live[0].sample}`);
          if (rate === 48000) assert.equal(wav.peaks[0][1], live[0].sample);
          // Every later note sounds where the take played it.
          for (const [i, m] of wav.loud.entries()) assert.ok(m > 0.01, `note ${i + 1} is silent in the file`);
          // It lasts until the last note has died away.
          assert.ok(wav.frames > at[3] + 4800, `${wav.frames} frames`);

          const midi = readMidi(mid.bytes);
          assert.deepEqual([midi.format, midi.tracks, midi.division, midi.tempo, midi.program], [0, 1, 960, 500000, 0]);
          const ons = midi.notes.filter((n) => n.on);
          assert.deepEqual(ons.map((n) => n.note), NOTES);
          // 25 frames of the take's 48 kHz clock a tick, rounded to the nearest tick. The live frames are the
          // context's: at another rate they give the clock to within a frame, so the tick to within one.
          const ticks = live.map((n) => ((n.start - live[0].start) * 48000) / rate / 25);
          if (rate === 48000) assert.deepEqual(ons.map((n) => n.tick), ticks.map((t) => Math.floor(t + 0.5)));
          else ons.forEach((n, i) => assert.ok(Math.abs(n.tick - ticks[i]) <= 1, `tick ${n.tick} for ${ticks[i]}`));
          assert.equal(midi.notes.filter((n) => !n.on).length, 4);

          const line = await tab.eval(() => window.starkeys.describe().map((d) => d.text ?? '').join('\n'));
          assert.ok(line.includes(wav.name.replace(/\.wav$/, '')), 'the page says where the tune went');
          const pageErrors = await tab.eval(() => window.starkeys.errors);
          assert.deepEqual([...(await tab.errors()), ...pageErrors], [], 'console errors');
        } finally {
          await tab.close();
        }
      }

      test('a kept take shared: the WAV sounds as the take played, the MIDI file holds its notes and ticks', () =>
        check(true));
      test('with no Web Share the take is downloaded as the same two files', () => check(false));
    });
  }
});
