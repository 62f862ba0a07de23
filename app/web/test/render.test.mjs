// The WAV render of a kept take (take-render.js). In Node: a render counts only once the next render gives
// the same samples, and a mixer that traps is rendered again. In Chromium, Firefox and WebKit
// (app/web/test/engines.mjs): one take rendered again and again in one page is the same samples every time
// (WebKit's JavaScriptCore now and then ran the mixer wrongly while moving its code between compiler tiers:
// with a module compiled for each render, about one render in ten differed or trapped).
// Run by scripts/test.d/60-browser.sh as `node --test`. STARKEYS_ENGINES picks engines.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { TakeRenderer } from '../static/take-render.js';
import { engines } from './engines.mjs';
import { startServer } from './harness.mjs';
import { recordTake } from './take-fixture.mjs';

const selected = (process.env.STARKEYS_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);
const RENDERS = 30;

describe('a render counts once the next is the same', () => {
  // A score with one note (the first record is the first note's frame; then frame, kind, clip, source, volume).
  const wire = { floats: 4, fields: { kind: 0, clip: 1, source: 2, volume: 3 }, kinds: { play: 0, stop: 1, stopAll: 2, masterGain: 3, startAt: 4 } };
  const score = Float32Array.of(0, 0, 0, 0, 0, 0, 0, 7, 1, 1);
  const A = Float32Array.of(0.5, -0.25, 0, 0);
  const B = Float32Array.of(0.5, -0.25, 0, 1e-9);
  const longer = Float32Array.of(0.5, -0.25, 0, 0, 0, 0);
  const trap = () => {
    throw new WebAssembly.RuntimeError('Out of bounds memory access');
  };
  const cases = [
    { name: 'two alike', mixes: [A, A], gives: A, tries: 2 },
    { name: 'a render unlike the next is dropped', mixes: [B, A, A], gives: A, tries: 3 },
    { name: 'a render a quantum longer is unlike', mixes: [longer, A, A], gives: A, tries: 3 },
    { name: 'a trap is rendered again', mixes: [trap, A, A], gives: A, tries: 3 },
    { name: 'a trap between two alike parts them', mixes: [A, trap, A, A], gives: A, tries: 4 },
    { name: 'no two alike in four', mixes: [A, B, A, B], throws: /no two renders alike/, tries: 4 },
    { name: 'a clip with no room is not rendered again', mixes: [() => { throw new Error('sound piano/C3 has no room'); }], throws: /no room/, tries: 1 },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      // An empty module's bytes: the mixer itself is the list of renders above.
      const r = new TakeRenderer({ rate: 48000, wasm: Uint8Array.of(0, 0x61, 0x73, 0x6d, 1, 0, 0, 0), wire, clips: { 7: { channels: 1, frames: 2 } } });
      r.decode = async () => new Int16Array(2);
      let tries = 0;
      r.mix = async () => {
        const m = c.mixes[tries++];
        return typeof m === 'function' ? m() : m.slice();
      };
      if (c.throws) await assert.rejects(r.render(score), c.throws);
      else assert.deepEqual(await r.render(score), c.gives);
      assert.equal(tries, c.tries);
    });
  }
});

describe('one take, the same samples at every render', { concurrency: true }, () => {
  let server;
  let url;
  before(async () => ({ server, url } = await startServer()));
  after(() => server?.close());

  for (const name of selected) {
    test(name, async () => {
      const engine = await engines[name]();
      const tab = await engine.open(url, {});
      try {
        const take = await recordTake(tab);
        const renders = [];
        for (let i = 0; i < RENDERS; i++) {
          renders.push(
            await tab.eval(async (key) => {
              const samples = await window.starkeys.renderTake(key);
              const b = new Uint8Array(samples.buffer, samples.byteOffset, samples.byteLength);
              let h = 0x811c9dc5;
              for (let j = 0; j < b.length; j++) h = Math.imul(h ^ b[j], 0x01000193);
              return `${(h >>> 0).toString(16)}, ${samples.length / 2} frames`;
            }, take.key),
          );
        }
        assert.ok(!renders[0].startsWith('811c9dc5'), 'the render has samples');
        const counts = {};
        for (const r of renders) counts[r] = (counts[r] ?? 0) + 1;
        assert.deepEqual(counts, { [renders[0]]: RENDERS }, 'every render of the take');
        assert.deepEqual(await tab.eval(() => window.starkeys.errors), [], 'page errors');
      } finally {
        await tab.close();
        await engine.stop();
      }
    });
  }
});
