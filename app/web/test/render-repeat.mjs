// Renders one kept take's score many times in one page and prints whether every render is the same samples
// (printed, not asserted): a take recorded through the core on the piano screen, then its score from the core
// and its WAV samples from take-render.js, each render hashed with the score and every decoded clip it used,
// so a difference can be told apart as the score's, a clip decode's or the mixer's.
// Run: node app/web/test/render-repeat.mjs (after ./scripts/build-web). RENDERS sets how many (30);
// STARKEYS_ENGINES picks engines; FRESH=1 makes a new renderer (and decoder) for each render; RAW=1 renders
// as the page did before its renders were checked (one mix each, a module compiled for it); TAKE=FILE keeps
// the take's stored record there the first time and plays that same take every later run (so runs compare).
import fs from 'node:fs';
import { engines } from './engines.mjs';
import { startServer } from './harness.mjs';
import { recordTake } from './take-fixture.mjs';

const RENDERS = Number(process.env.RENDERS ?? 30);
const FRESH = process.env.FRESH === '1';
const PRESSES = Number(process.env.PRESSES ?? 12);
const selected = (process.env.STARKEYS_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);
const TAKE = process.env.TAKE;
const RAW = process.env.RAW === '1'; // one mix a render, in a module compiled for it, unchecked

// The takes store's records, as base64 by key, or put back from them.
const readTakes = () =>
  new Promise((resolve, reject) => {
    const open = indexedDB.open('starkeys');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const store = open.result.transaction('takes').objectStore('takes');
      const keys = store.getAllKeys();
      const values = store.getAll();
      values.onsuccess = () => {
        open.result.close();
        const b64 = (v) => btoa(String.fromCharCode(...new Uint8Array(v)));
        resolve(keys.result.map((k, i) => [k, b64(values.result[i])]));
      };
    };
  });
const writeTakes = (records) =>
  new Promise((resolve, reject) => {
    const open = indexedDB.open('starkeys');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('takes', 'readwrite');
      tx.objectStore('takes').clear();
      for (const [k, v] of records) tx.objectStore('takes').put(Uint8Array.from(atob(v), (c) => c.charCodeAt(0)).buffer, k);
      tx.oncomplete = () => (open.result.close(), resolve());
    };
  });

// In the page: a renderer as main.js makes one, and a hash of each stage of one render.
const setUp = () =>
  (async () => {
    const { TakeRenderer } = await import('./take-render.js');
    const core = window.starkeys.core();
    const wasm = await (await fetch('mixer.wasm')).arrayBuffer();
    const bank = await (await fetch('sounds/bank.json')).json();
    const files = new Map();
    const clipBytes = async (id) => {
      const c = bank.clips[id];
      if (!files.has(c.file)) files.set(c.file, fetch('sounds/' + c.file).then((r) => r.arrayBuffer()));
      return (await files.get(c.file)).slice(c.offset, c.offset + c.length);
    };
    const hash = (view) => {
      const b = new Uint8Array(view.buffer, view.byteOffset, view.byteLength);
      let h = 0x811c9dc5;
      for (let i = 0; i < b.length; i++) h = Math.imul(h ^ b[i], 0x01000193);
      return (h >>> 0).toString(16).padStart(8, '0');
    };
    const make = () => {
      const r = new TakeRenderer({ rate: 48000, wasm, wire: core.wire.command, clips: bank.clips, clipBytes });
      const decode = r.decode.bind(r);
      r.decoded = {};
      r.decode = async (id) => {
        const pcm = await decode(id);
        r.decoded[bank.clips[id].name] = hash(pcm) + ':' + pcm.length;
        return pcm;
      };
      return r;
    };
    window.__rr = { core, make, hash, shared: make(), samples: [] };
  })();

const renderOnce = ({ key, fresh, raw }) =>
  (async () => {
    const { core, make, hash } = window.__rr;
    const score = core.floats(core.M._sk_take_score(core.put(key)));
    const r = fresh ? make() : window.__rr.shared;
    r.decoded = {};
    let samples;
    try {
      if (raw) {
        // As a render was before it was checked: one mix, its module compiled afresh.
        const { floats, fields: f, kinds } = core.wire.command;
        const clips = [];
        for (let i = 1 + floats; i < score.length; i += 1 + floats) if (score[i + 1 + f.kind] === kinds.play && !clips.includes(score[i + 1 + f.clip])) clips.push(score[i + 1 + f.clip]);
        const pcm = await Promise.all(clips.map((id) => r.decode(id)));
        r.module = null;
        samples = await r.mix(clips, pcm, score);
      } else samples = await r.render(score);
    } catch (e) {
      return { score: hash(score) + ':' + score.length, clips: JSON.stringify(Object.entries(r.decoded).sort()), samples: 'threw ' + e.name + ': ' + e.message };
    }
    const out = { score: hash(score) + ':' + score.length, clips: JSON.stringify(Object.entries(r.decoded).sort()), samples: hash(samples) + ':' + samples.length };
    // The first render kept whole, so a later one that differs can say where.
    const first = window.__rr.samples[0];
    if (!first) window.__rr.samples.push(samples);
    else {
      let k = 0;
      const n = Math.min(first.length, samples.length);
      while (k < n && Object.is(first[k], samples[k])) k++;
      out.firstDiff = k === n && first.length === samples.length ? -1 : k;
      let diffs = 0;
      let last = -1;
      for (let j = 0; j < n; j++) if (first[j] !== samples[j]) (diffs++, (last = j));
      out.diffs = diffs;
      if (k < n) out.detail = `frame ${k >> 1} (quantum ${Math.floor(k / 256)} at float ${k % 256}) to float ${last} (quantum ${Math.floor(last / 256)} at ${last % 256}): ${Array.from(first.subarray(k, k + 4))} became ${Array.from(samples.subarray(k, k + 4))}`;
    }
    return out;
  })();

const { server, url } = await startServer();
try {
  for (const name of selected) {
    const engine = await engines[name]();
    const tab = await engine.open(url, {});
    try {
      let take;
      if (TAKE && fs.existsSync(TAKE)) {
        await tab.waitFor(() => window.starkeys && window.starkeys.ready, null, 20000);
        await tab.eval(writeTakes, JSON.parse(fs.readFileSync(TAKE, 'utf8')));
        await tab.goto(url);
        await tab.waitFor(() => window.starkeys && window.starkeys.ready && window.starkeys.kept().takes.length > 0, null, 20000);
        take = await tab.eval(() => window.starkeys.kept().takes[0]);
      } else {
        take = await recordTake(tab, PRESSES);
        if (TAKE) fs.writeFileSync(TAKE, JSON.stringify(await tab.eval(readTakes)));
      }
      await tab.eval(setUp);
      const seen = new Map();
      const clips = new Map();
      const scores = new Set();
      for (let i = 0; i < RENDERS; i++) {
        const r = await tab.eval(renderOnce, { key: take.key, fresh: FRESH, raw: RAW });
        scores.add(r.score);
        clips.set(r.clips, (clips.get(r.clips) ?? 0) + 1);
        seen.set(r.samples, (seen.get(r.samples) ?? 0) + 1);
        if (r.firstDiff !== undefined && r.firstDiff >= 0) console.log(`${name}: render ${i + 1} differs from the first from float ${r.firstDiff} (${r.diffs} floats differ) ${r.detail}`);
      }
      console.log(`${name}: take of ${take.presses} presses, ${RENDERS} renders (${FRESH ? 'a new renderer each' : 'one renderer'}${RAW ? ', one unchecked mix each' : ''}): ` +
        `${scores.size} distinct score(s), ${clips.size} distinct set(s) of decoded clips, ${seen.size} distinct WAV sample hash(es): ` +
        [...seen].map(([h, n]) => `${h} x${n}`).join(', '));
      if (clips.size > 1) for (const [c, n] of clips) console.log(`  clips x${n}: ${c}`);
      const errors = await tab.eval(() => window.starkeys.errors);
      if (errors.length) console.log(`${name}: page errors: ${errors.join(' | ')}`);
    } finally {
      await tab.close();
      await engine.stop();
    }
  }
} finally {
  server.close();
}
