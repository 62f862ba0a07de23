// Browser tests of the parents' imported songs kept in the built web app (build/web/site), in Chromium, Firefox
// and WebKit (app/web/test/engines.mjs): a real MIDI file (Bach's first Invention, fetched by
// scripts/fetch-midi-corpus) added from the parents' panel, the page reloaded, the song still in "my songs"
// and playing the same notes at the same gaps; a song deleted from the parents' songs page stays gone after a
// reload; damaged and foreign song records are counted; a full quota says so and the song plays for the visit.
// STARKEYS_ENGINES picks engines.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { againIfWebKitLost, engines } from './engines.mjs';
import { root, startServer } from './harness.mjs';
import { enter as enterScreen, keptReady as ready, nextFrames, openSecondTab, settled, startAudio, stored, tapObject, where } from './tab-steps.mjs';

const selected = (process.env.STARKEYS_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);
const BACH = path.join(process.env.STARKEYS_MIDI_CORPUS ?? path.join(root, 'build/midi-corpus'), 'bach-invention-01.mid');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// The parents' lines in the language the page speaks (Chromium here runs in English, Firefox and WebKit in
// Japanese).
const LINES = {
  en: {
    full: 'Storage is full: nothing new is kept; everything kept before is safe.',
    skipped: '2 kept songs could not be read (1 damaged, 0 from a newer version, 1 not ours) and were skipped.',
    waiting: '1 more song is kept: it shows when one above is deleted.',
  },
  ja: {
    full: '保存する場所がいっぱいです。新しい記録は残せませんが、これまでの記録は消えていません。',
    skipped: '読めない曲が2曲あったので、とばしました（こわれている1曲、新しいバージョンのもの0曲、ほかのアプリのもの1曲）。',
    waiting: 'ほかに1曲とってあります。上の曲を消すと出てきます。',
  },
};
const lines = async (tab) => LINES[await tab.eval(() => document.documentElement.lang)];

let server;
let url;
before(async () => ({ server, url } = await startServer()));
after(() => server?.close());

// ---- page helpers (a `tab` from engines.mjs) ----

const textOf = async (tab, name) => (await tab.eval(() => window.starkeys.describe())).find((d) => d.name === name)?.text;
const kept = (tab) => tab.eval(() => window.starkeys.kept());

// The songs screen waits for its song tracks and, with songs of the parents', the piano's clips: on a busy
// machine WebKit takes longer than 20 s to decode them all.
const enter = (tab, scene) => enterScreen(tab, scene, scene === 'Scene2' ? 60000 : 20000);

// Puts values straight into the songs store, as another program or a damaged disk would leave them.
const putRaw = (tab, entries) =>
  tab.eval(
    (entries) =>
      new Promise((resolve) => {
        const open = indexedDB.open('starkeys');
        open.onsuccess = () => {
          const tx = open.result.transaction('songs', 'readwrite');
          for (const [key, value] of entries) tx.objectStore('songs').put(Array.isArray(value) ? new Uint8Array(value).buffer : value, key);
          tx.oncomplete = () => (open.result.close(), resolve(true));
        };
      }),
    entries,
  );

async function reload(tab) {
  await tab.goto(url);
  await ready(tab);
}

// Opens the parents' panel by its held button.
async function openPanel(tab) {
  const at = await where(tab, 'ParentButton');
  await tab.touchStart([{ x: at.x, y: at.y, id: 5 }]);
  await tab.waitFor(() => window.starkeys.describe().some((d) => d.name === 'ParentAddSong'), null, 15000);
  await tab.touchEnd();
  await nextFrames(tab);
}

// The panel's song button with the browser's picker standing in: it picks `bytes` as the file `name`.
// Returns the panel's line once it changed.
async function addSong(tab, name, bytes) {
  const before = (await textOf(tab, 'ParentSongLine')) ?? '';
  await tab.eval(([name, bytes]) => {
    HTMLInputElement.prototype.click = function () {
      if (this.type !== 'file') return;
      const files = new DataTransfer();
      files.items.add(new File([new Uint8Array(bytes)], name, { type: 'audio/midi' }));
      this.files = files.files;
      this.dispatchEvent(new Event('change'));
    };
  }, [name, bytes]);
  await tapObject(tab, 'ParentAddSong');
  await tab.waitFor(([b]) => {
    const text = window.starkeys.describe().find((d) => d.name === 'ParentSongLine')?.text;
    return text && text !== b;
  }, [before], 10000);
  return textOf(tab, 'ParentSongLine');
}

// A format 0 file with a title and three notes, written out byte by byte.
function smallMidiFile(titleText, notes = [48, 50, 52]) {
  const title = [...titleText].map((c) => c.charCodeAt(0));
  const events = [0x00, 0xff, 0x03, title.length, ...title];
  for (const note of notes) events.push(0x00, 0x90, note, 100, 0x60, 0x80, note, 0);
  events.push(0x00, 0xff, 0x2f, 0x00);
  const u32 = (n) => [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
  const ascii = (s) => [...s].map((c) => c.charCodeAt(0));
  return [...ascii('MThd'), ...u32(6), 0, 0, 0, 1, 0, 96, ...ascii('MTrk'), ...u32(events.length), ...events];
}

// Plays "my songs" number 1 on the songs screen; returns its first `count` notes: clip and worklet frame.
async function playFirstSong(tab, count) {
  await enter(tab, 'Scene2');
  await tapObject(tab, 'MySongs');
  await tab.waitFor(() => window.starkeys.describe().some((d) => d.name === 'MySong1'), null, 5000);
  // The page idle before the play press, the screen's sounds decoded: a press behind a long task schedules
  // against a stale clock, which is not what this compares.
  await sleep(1200);
  const since = await tab.eval(() => window.starkeys.worklet.length);
  await tapObject(tab, 'MySong1');
  await tab.waitFor(
    ([s, n]) => window.starkeys.worklet.slice(s).filter((m) => m.t === 'first' && window.starkeys.clipName(m.clip).startsWith('piano/')).length >= n,
    [since, count],
    20000,
  );
  const notes = await tab.eval(
    ([s, n]) =>
      window.starkeys.worklet
        .slice(s)
        .filter((m) => m.t === 'first' && window.starkeys.clipName(m.clip).startsWith('piano/'))
        .slice(0, n)
        .map((m) => ({ clip: window.starkeys.clipName(m.clip), start: m.start })),
    [since, count],
  );
  await tapObject(tab, 'MySong1'); // stop it
  return notes;
}

const NAMES = { C: 0, D: 2, E: 4, F: 5, G: 7, A: 9, B: 11 };
// "piano/C3" -> 48, "piano/A2S" -> 46.
function midiOf(clip) {
  const m = /\/([A-G])(\d)(S?)$/.exec(clip);
  assert.ok(m, `a piano key clip: ${clip}`);
  return 12 * (Number(m[2]) + 1) + NAMES[m[1]] + (m[3] ? 1 : 0);
}

describe('songs kept', { concurrency: true }, () => {
  for (const name of selected) {
    describe(name, { concurrency: 1 }, () => {
      let engine;
      before(async () => (engine = await engines[name]()));
      after(async () => engine?.stop());

      async function withTab(body) {
        return againIfWebKitLost(async () => {
          const tab = await engine.open(url, {});
          try {
            await ready(tab);
            // A family with no songs kept (a browser's tabs share its storage).
            await tab.eval(
              () =>
                new Promise((resolve) => {
                  const open = indexedDB.open('starkeys');
                  open.onsuccess = () => {
                    const tx = open.result.transaction('songs', 'readwrite');
                    tx.objectStore('songs').clear();
                    tx.oncomplete = () => (open.result.close(), resolve());
                  };
                }),
            );
            await reload(tab);
            await body(tab);
            const pageErrors = await tab.eval(() => window.starkeys.errors);
            assert.deepEqual([...(await tab.errors()), ...pageErrors], [], 'console errors');
          } finally {
            await tab.close();
          }
        });
      }

      test('a song added from a real MIDI file is still there after a reload and plays the same notes', { skip: !fs.existsSync(BACH) && 'run scripts/fetch-midi-corpus' }, async () => {
        await withTab(async (tab) => {
          await startAudio(tab, { echo: true });
          await enter(tab, 'SceneA1');
          await openPanel(tab);
          const line = await addSong(tab, 'bach-invention-01.mid', [...fs.readFileSync(BACH)]);
          assert.match(line, /^bach-invention-01\.mid: added "bach-invention-01", \d+ notes from track 1/);
          await settled(tab);
          const records = await stored(tab, 'songs');
          assert.equal(records.length, 1, 'one song record in the store');
          assert.ok(records[0].bytes > 0);
          await tapObject(tab, 'ParentClose');
          const first = await playFirstSong(tab, 8);

          await reload(tab);
          const after = await kept(tab);
          assert.deepEqual(after.songs.map((s) => [s.key, s.title]), [[records[0].key, 'bach-invention-01']]);
          assert.deepEqual(after.skipped, { corrupt: 0, newer: 0, foreign: 0 });
          await startAudio(tab, { echo: true });
          const again = await playFirstSong(tab, 8);
          assert.deepEqual(again.map((n) => n.clip), first.map((n) => n.clip), 'the same notes after the reload');
          // The right hand's opening from the score: c' d' e' f' d' e' c' (sixteenths), then g'. The keyboard
          // folds by octaves, so the steps are compared as pitch classes.
          const keys = again.map((n) => midiOf(n.clip));
          const steps = keys.slice(1, 8).map((k, i) => (((k - keys[i]) % 12) + 12) % 12);
          assert.deepEqual(steps, [2, 2, 1, 9, 2, 8, 7], 'the score steps');
          // Sixteenths at quarter = 80: 0.1875 s apart at the context's rate, within the rounding of two
          // clocks to whole frames.
          const rate = await tab.eval(() => window.starkeys.sampleRate());
          for (let i = 1; i < 7; i++) {
            const gap = again[i].start - again[i - 1].start;
            const was = first[i].start - first[i - 1].start;
            assert.ok(Math.abs(gap - was) <= 2, `gap ${i}: ${gap} frames after the reload, ${was} before`);
            assert.ok(Math.abs(gap - 0.1875 * rate) <= 2, `gap ${i}: ${gap} frames at ${rate} Hz`);
          }
        });
      });

      test('a parent deletes a song on the songs page; it is gone after a reload', async () => {
        await withTab(async (tab) => {
          await startAudio(tab, { echo: true });
          await enter(tab, 'SceneA1');
          await openPanel(tab);
          assert.match(await addSong(tab, 'frere.mid', smallMidiFile('Frere')), /^frere\.mid: added "Frere", 3 notes/);
          assert.match(await addSong(tab, 'bingo.mid', smallMidiFile('Bingo', [55, 57, 59, 60])), /^bingo\.mid: added "Bingo", 4 notes/);
          assert.match(await addSong(tab, 'frere again.mid', smallMidiFile('Frere')), /^frere again\.mid: "Frere" is in my songs already/);
          await settled(tab);
          assert.equal((await stored(tab, 'songs')).length, 2);

          await tapObject(tab, 'ParentSongs');
          await tab.waitFor(() => window.starkeys.describe().some((d) => d.name === 'ParentSongText2'), null, 5000);
          assert.equal(await textOf(tab, 'ParentSongText1'), 'Frere: 3 notes, 0:02');
          assert.equal(await textOf(tab, 'ParentSongText2'), 'Bingo: 4 notes, 0:02');
          await tapObject(tab, 'ParentSongDelete1');
          await tab.waitFor(() => !window.starkeys.describe().some((d) => d.name === 'ParentSongText2'), null, 5000);
          assert.equal(await textOf(tab, 'ParentSongText1'), 'Bingo: 4 notes, 0:02');
          await settled(tab);
          assert.equal((await stored(tab, 'songs')).length, 1, 'the store deleted its record');

          await reload(tab);
          assert.deepEqual((await kept(tab)).songs.map((s) => s.title), ['Bingo']);
        });
      });

      test('damaged and foreign song records are counted; a full quota says so and the song plays for the visit', async () => {
        await withTab(async (tab) => {
          await putRaw(tab, [
            ['zz-foreign', 'not a song'],
            ['zz-cut', [0x53, 0x4b, 0x6b, 0x70, 3, 0, 1, 0, 99]],
          ]);
          await reload(tab);
          let now = await kept(tab);
          assert.deepEqual(now.songs, []);
          assert.deepEqual(now.skipped, { corrupt: 1, newer: 0, foreign: 1 });
          await startAudio(tab, { echo: true });
          await enter(tab, 'SceneA1');
          await openPanel(tab);
          await tapObject(tab, 'ParentSongs');
          await tab.waitFor(() => window.starkeys.describe().some((d) => d.name === 'ParentSongsStatus' && d.text), null, 5000);
          assert.equal(await textOf(tab, 'ParentSongsStatus'), (await lines(tab)).skipped);
          await tapObject(tab, 'ParentSongsClose');
          await nextFrames(tab);

          await tab.eval(() => {
            IDBObjectStore.prototype.put = function () {
              throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            };
          });
          assert.match(await addSong(tab, 'frere.mid', smallMidiFile('Frere')), /^frere\.mid: added "Frere"/);
          await tab.waitFor(() => window.starkeys.keptStore().problem === 'QuotaExceededError', null, 10000);
          now = await kept(tab);
          assert.equal(now.problem, (await lines(tab)).full, 'the core has the line for the parents');
          assert.deepEqual(now.songs.map((s) => s.title), ['Frere'], 'the song is there for this visit');
          await tapObject(tab, 'ParentClose');
          const notes = await playFirstSong(tab, 3);
          assert.deepEqual(notes.map((n) => n.clip), ['piano/C3', 'piano/D3', 'piano/E3']);

          await reload(tab);
          now = await kept(tab);
          assert.deepEqual(now.songs, [], 'nothing was kept');
          assert.deepEqual(now.skipped, { corrupt: 1, newer: 0, foreign: 1 }, 'what was there before is still there');
        });
      });

      test('two tabs importing at once: the same song kept once, past eight songs none lost', async () => {
        await withTab(async (tab) => {
          await openSecondTab(tab);
          // Each tab's store takes the core's writes at one of its next steps: waits for the store to hold
          // `n` songs, and for neither tab to owe a write.
          const storeHolds = async (n) => {
            const end = Date.now() + 10000;
            let have = -1;
            while ((have = (await stored(tab, 'songs')).length) !== n && Date.now() < end) await sleep(50);
            assert.equal(have, n, `songs in the store`);
            await tab.waitFor(() => [window, window.second].every((w) => w.starkeys.keptStore().pending === 0), null, 10000);
          };

          // The same file in both tabs at the same moment: neither tab has it, so both add it.
          const frere = smallMidiFile('Frere');
          const added = await tab.eval(
            (bytes) => Promise.all([window, window.second].map((w) => w.starkeys.importSong('frere.mid', bytes))),
            frere,
          );
          assert.deepEqual(added, [true, true]);
          await storeHolds(2); // each tab wrote its copy

          // Seven more here, and one more in the second tab (it holds only its Frere): nine in the store.
          for (let i = 1; i <= 7; i++) {
            assert.ok(await tab.eval((b) => window.starkeys.importSong('s.mid', b), smallMidiFile(`Song ${i}`, [48 + i, 50, 52])));
          }
          assert.ok(await tab.eval((b) => window.second.starkeys.importSong('bingo.mid', b), smallMidiFile('Bingo', [55, 57, 59, 60])));
          await storeHolds(10);
          await tab.eval(() => window.second.close());

          await reload(tab);
          const now = await kept(tab);
          assert.deepEqual(
            now.songs.map((s) => s.title),
            ['Frere', 'Song 1', 'Song 2', 'Song 3', 'Song 4', 'Song 5', 'Song 6', 'Song 7'],
            'Frere once, the eight added first',
          );
          // The second copy's record is deleted (the store takes the write at one of the next steps).
          const end = Date.now() + 10000;
          while ((await stored(tab, 'songs')).length !== 9 && Date.now() < end) await sleep(50);
          assert.equal((await stored(tab, 'songs')).length, 9, "the second copy's record is deleted");
          await settled(tab);
          await startAudio(tab, { echo: true });
          await enter(tab, 'SceneA1');
          await openPanel(tab);
          await tapObject(tab, 'ParentSongs');
          await tab.waitFor(() => window.starkeys.describe().some((d) => d.name === 'ParentSongText8'), null, 5000);
          assert.equal(await textOf(tab, 'ParentSongsStatus'), (await lines(tab)).waiting);
          await tapObject(tab, 'ParentSongDelete1');
          await tab.waitFor(() => window.starkeys.describe().find((d) => d.name === 'ParentSongText8')?.text?.startsWith('Bingo'), null, 5000);
          assert.equal(await textOf(tab, 'ParentSongsStatus'), '');
          await settled(tab);
          await reload(tab);
          assert.deepEqual((await kept(tab)).songs.map((s) => s.title).slice(-2), ['Song 7', 'Bingo']);
        });
      });
    });
  }
});
