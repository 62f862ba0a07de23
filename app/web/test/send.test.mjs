// Browser tests of sending a kept take from the parents' page in the built web app (build/web/site), in
// Chromium, Firefox and WebKit (app/web/test/engines.mjs). A take recorded and sent at the context's own rate
// (44.1 kHz here), then, after a reload, played and sent again with the context at 48 kHz: both WAVs are
// 48 kHz and the same bytes (ffprobe and ffmpeg read them), and at 48 kHz every note's live sample at its
// first sound is in the file at that very frame. The MIDI file's notes and ticks are the take's.
// Run by scripts/test.d/60-browser.sh as `node --test`. STARKEYS_ENGINES picks engines.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { engines } from './engines.mjs';
import { startServer } from './harness.mjs';
import { freshStart, keptReady as ready, startAudio, tapObject, where } from './tab-steps.mjs';

const selected = (process.env.STARKEYS_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const KEYS = ['Key_C3', 'Key_G3', 'Key_E3', 'Key_C4'];
const NOTES = [48, 55, 52, 60]; // C3 G3 E3 C4, with C4 = 60

let server;
let url;
before(async () => ({ server, url } = await startServer()));
after(() => server?.close());

const drawn = (tab, name) => tab.waitFor((n) => window.starkeys.describe().some((d) => d.name === n), name, 10000);

// A page whose audio context runs at 48 kHz, as on a device at that rate (set before the first touch).
const at48k = (tab) =>
  tab.eval(() => {
    const Base = window.AudioContext;
    window.AudioContext = class extends Base {
      constructor(options) {
        super({ ...options, sampleRate: 48000 });
      }
    };
  });

async function enterPiano(tab) {
  assert.ok(await tab.eval(() => window.starkeys.load('SceneA1')));
  await tab.waitFor(() => window.starkeys.scene() === 'SceneA1' && !window.starkeys.pending(), null, 20000);
  await tab.eval(() => window.starkeys.afterSteps(2));
}

// Records the tune on the piano screen and waits until its notes have died away.
async function record(tab) {
  await tapObject(tab, 'TakeRecord');
  await tab.waitFor(() => window.starkeys.describe().find((d) => d.name === 'TakeRecord')?.picture === 'TakeRecAto');
  for (const [i, key] of KEYS.entries()) {
    await tapObject(tab, key);
    await sleep([350, 180, 420, 300][i]);
  }
  await tapObject(tab, 'TakeRecord');
  await tab.waitFor(() => window.starkeys.keptStore().pending === 0, null, 10000);
  await sleep(6000); // the take's playback sounds alone
}

// Plays the newest take and returns each note's live report from the worklet: the context frame of its
// clip's frame 0, the clip frame of its first sound, and the output sample there.
async function playBack(tab) {
  const since = await tab.eval(() => window.starkeys.worklet.length);
  await tapObject(tab, 'TakePlay');
  await tab.waitFor((s) => window.starkeys.worklet.slice(s).filter((m) => m.t === 'first').length >= 4, since, 10000);
  await sleep(3000); // every note has died away, so nothing else sounds in the live reports
  const live = await tab.eval(
    (s) =>
      window.starkeys.worklet
        .slice(s)
        .filter((m) => m.t === 'first')
        .map((m) => ({ clip: window.starkeys.clipName(m.clip), start: m.start, lead: m.frame + m.offset - m.start, sample: m.sample, voices: m.voices })),
    since,
  );
  assert.deepEqual(live.map((n) => n.clip), ['piano/C3', 'piano/G3', 'piano/E3', 'piano/C4']);
  return live;
}

// What the page hands on is kept in window.handedOn: through a share sheet that takes files, or, with no
// Web Share, the blobs behind the downloads' links (the page's policy lets no fetch of a blob URL through).
const catchFiles = (tab, share) =>
  tab.eval((viaShare) => {
    window.handedOn = [];
    if (viaShare) {
      Object.defineProperty(navigator, 'canShare', { configurable: true, value: (d) => !!d && Array.isArray(d.files) });
      Object.defineProperty(navigator, 'share', {
        configurable: true,
        value: async (d) => {
          for (const f of d.files) window.handedOn.push({ name: f.name, type: f.type, buffer: f.arrayBuffer() });
        },
      });
      return;
    }
    Object.defineProperty(navigator, 'canShare', { configurable: true, value: undefined });
    Object.defineProperty(navigator, 'share', { configurable: true, value: undefined });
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
  }, share);

// Opens the parents' panel (a held button), its Kept page, and presses the newest take's send button.
async function pressSend(tab) {
  assert.ok(await tab.eval(() => window.starkeys.pressOn('ParentButton')), 'the parents\u2019 button is drawn');
  await drawn(tab, 'ParentKept');
  await tab.eval(() => window.starkeys.releaseFinger());
  await tapObject(tab, 'ParentKept');
  await drawn(tab, 'KeptSend1');
  await tapObject(tab, 'KeptSend1');
}

// Sends the newest take and returns the two files handed on, each { name, type, bytes (Buffer) }.
async function send(tab, share) {
  await catchFiles(tab, share);
  await pressSend(tab);
  await tab.waitFor(() => window.handedOn.length === 2, null, 30000).catch(async (e) => {
    const status = await tab.eval(() => [window.starkeys.describe().find((d) => d.name === 'KeptStatus')?.text, window.starkeys.errors, window.starkeys.sent()]);
    throw new Error(`${e.message}; the page says ${JSON.stringify(status)}`);
  });
  const sent = await tab.eval(() => window.starkeys.sent());
  assert.equal(sent.at(-1).how, share ? 'share' : 'download');
  const renderMs = sent.at(-1).renderMs;
  const files = await tab.eval(async () => {
    window.handedBytes = await Promise.all(window.handedOn.map((f) => f.buffer));
    return window.handedOn.map((f, i) => ({ name: f.name, type: f.type, size: window.handedBytes[i].byteLength }));
  });
  const CHUNK = 1 << 20; // base64 a megabyte at a time across the driver
  for (const [k, file] of files.entries()) {
    const parts = [];
    for (let at = 0; at < file.size; at += CHUNK) {
      const text = await tab.eval(
        ([i, from, n]) => {
          const b = new Uint8Array(window.handedBytes[i], from, Math.min(n, window.handedBytes[i].byteLength - from));
          let s = '';
          for (let j = 0; j < b.length; j += 8192) s += String.fromCharCode(...b.subarray(j, j + 8192));
          return btoa(s);
        },
        [k, at, CHUNK],
      );
      parts.push(Buffer.from(text, 'base64'));
    }
    file.bytes = Buffer.concat(parts);
    assert.equal(file.bytes.length, file.size);
  }
  const wav = files.find((f) => f.name.endsWith('.wav'));
  const mid = files.find((f) => f.name.endsWith('.mid'));
  assert.match(wav.name, /^starkeys-\d+-\w+-\w+\.wav$/);
  assert.equal(mid.name, wav.name.replace(/\.wav$/, '.mid'));
  assert.deepEqual([wav.type, mid.type], ['audio/wav', 'audio/midi']);
  const line = await tab.eval(() => window.starkeys.describe().map((d) => d.text ?? '').join('\n'));
  assert.ok(line.includes(wav.name.replace(/\.wav$/, '')), 'the page says where the tune went');
  return { wav, mid, renderMs };
}

// The WAV as ffprobe and ffmpeg read it: its stream and its samples (interleaved stereo floats).
function readWav(bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'starkeys-send-'));
  try {
    const file = path.join(dir, 'take.wav');
    fs.writeFileSync(file, bytes);
    const probe = JSON.parse(execFileSync('ffprobe', ['-v', 'error', '-show_streams', '-of', 'json', file], { encoding: 'utf8' }));
    const raw = execFileSync('ffmpeg', ['-v', 'error', '-i', file, '-f', 'f32le', '-c:a', 'pcm_f32le', '-'], { maxBuffer: 1 << 28 });
    const samples = new Float32Array(raw.buffer.slice(raw.byteOffset, raw.byteOffset + raw.byteLength));
    return { stream: probe.streams[0], samples };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const peak = (s, k) => Math.max(Math.abs(s[2 * k]), Math.abs(s[2 * k + 1]));
const firstSound = (s) => {
  let k = 0;
  while (k < s.length && s[k] === 0) k++;
  return Math.floor(k / 2);
};
// The loudest sample in the tenth of a second from frame k.
const loudAfter = (s, k) => {
  let m = 0;
  for (let j = 2 * k; j < Math.min(s.length, 2 * (k + 4800)); j++) m = Math.max(m, Math.abs(s[j]));
  return m;
};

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

      test('a kept take sent at any context rate is the same 48 kHz WAV, sample for sample as it plays at 48 kHz', async (t) => {
        const tab = await engine.open(url, {});
        try {
          await ready(tab);
          await freshStart(tab, url);

          // At the context's own rate (44.1 kHz in these engines here), downloaded.
          await startAudio(tab, { echo: true });
          const rate = await tab.eval(() => window.starkeys.sampleRate());
          t.diagnostic(`the context's own rate: ${rate} Hz`);
          await enterPiano(tab);
          await record(tab);
          const liveThere = await playBack(tab);
          const there = await send(tab, false);
          const wavThere = readWav(there.wav.bytes);
          const s = wavThere.samples;
          assert.deepEqual(
            [wavThere.stream.codec_name, wavThere.stream.sample_rate, wavThere.stream.channels],
            ['pcm_f32le', '48000', 2],
          );
          assert.equal(Number(wavThere.stream.duration_ts), s.length / 2);
          assert.ok(s.every(Number.isFinite));
          // Each note sounds at its gap as the take played, the context's frames taken to 48 kHz.
          const to48 = (frames) => Math.round((frames * 48000) / rate);
          const lead = firstSound(s);
          assert.ok(Math.abs(lead - to48(liveThere[0].lead)) <= 1, `the file's first sound at ${lead}`);
          for (const [i, n] of liveThere.entries()) {
            assert.ok(loudAfter(s, to48(n.start - liveThere[0].start) + lead) > 0.01, `note ${i + 1} is silent in the file`);
          }

          // The page again, its context at 48 kHz: the take kept, played and shared.
          await tab.goto(url);
          await ready(tab);
          await at48k(tab);
          await startAudio(tab, { echo: true });
          assert.equal(await tab.eval(() => window.starkeys.sampleRate()), 48000);
          await enterPiano(tab);
          await sleep(1200); // the screen's sounds decoded and the page idle before the play press
          const live = await playBack(tab);
          const here = await send(tab, true);
          t.diagnostic(`the WAV: ${here.wav.bytes.length} bytes, rendered in ${there.renderMs.toFixed(1)} ms and ${here.renderMs.toFixed(1)} ms`);
          // The render does not depend on the context: the same files, byte for byte.
          assert.equal(here.wav.name, there.wav.name);
          assert.ok(here.wav.bytes.equals(there.wav.bytes), 'the WAV differs with the context rate');
          assert.ok(here.mid.bytes.equals(there.mid.bytes), 'the MIDI file differs with the context rate');

          // The file starts at the first note's clip frame 0, and at each note's first sound it holds the
          // live output's very sample (where the notes overlap, the mix of all of them).
          assert.equal(firstSound(s), live[0].lead);
          assert.equal(live[0].voices, 1);
          const at = live.map((n) => n.start - live[0].start + n.lead);
          const gaps = live.map((n) => n.start - live[0].start);
          const found = live.map((n, i) => [-2, -1, 0, 1, 2].find((d) => peak(s, at[i] + d) === n.sample));
          assert.deepEqual(
            live.map((n, i) => peak(s, at[i])),
            live.map((n) => n.sample),
            `live gaps ${gaps}; each live sample lies in the file that many frames off: ${found}`,
          );
          assert.ok(s.length / 2 > at[3] + 4800, `${s.length / 2} frames`);

          const midi = readMidi(here.mid.bytes);
          assert.deepEqual([midi.format, midi.tracks, midi.division, midi.tempo, midi.program], [0, 1, 960, 500000, 0]);
          const ons = midi.notes.filter((n) => n.on);
          assert.deepEqual(ons.map((n) => n.note), NOTES);
          // 25 frames of the take's 48 kHz clock a tick, rounded to the nearest.
          assert.deepEqual(ons.map((n) => n.tick), gaps.map((g) => Math.floor(g / 25 + 0.5)));
          assert.equal(midi.notes.filter((n) => !n.on).length, 4);

          const pageErrors = await tab.eval(() => window.starkeys.errors);
          assert.deepEqual([...(await tab.errors()), ...pageErrors], [], 'console errors');
        } finally {
          await tab.close();
        }
      });
    });
  }
});
