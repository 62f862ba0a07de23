// Browser tests of what the family keeps in the built web app (build/web/site), in Chromium, Firefox and WebKit
// (app/web/test/engines.mjs): a take recorded, the page reloaded, the take played with its notes and gaps to
// the sample; a lesson's sticker after a reload; a damaged and a foreign record; a full storage quota; two tabs
// recording at once. Run by scripts/test.d/60-browser.sh as `node --test`. STARKEYS_ENGINES picks engines.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { againIfWebKitLost, engines } from './engines.mjs';
import { startServer } from './harness.mjs';
import { enter, freshStart, keptReady as ready, openSecondTab, settled, startAudio, stored, tapObject, where } from './tab-steps.mjs';

const selected = (process.env.STARKEYS_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);
const RATE = 48000;
// The line the parents read while the store refuses writes, in the language the page speaks (Chromium
// here runs in English, Firefox and WebKit in Japanese).
const FULL = {
  en: 'Storage is full: nothing new is kept; everything kept before is safe.',
  ja: '保存する場所がいっぱいです。新しい記録は残せませんが、これまでの記録は消えていません。',
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let server;
let url;
before(async () => ({ server, url } = await startServer()));
after(() => server?.close());

async function reload(tab) {
  await tab.goto(url);
  await ready(tab);
}

// Records a tune on the piano screen: each note a tap, `gaps` ms apart.
async function recordTune(tab, keys, gaps) {
  await tapObject(tab, 'TakeRecord');
  await tab.waitFor(() => window.starkeys.describe().find((d) => d.name === 'TakeRecord')?.picture === 'TakeRecAto');
  for (const [i, key] of keys.entries()) {
    await tapObject(tab, key);
    await sleep(gaps[i] ?? 0);
  }
  await tapObject(tab, 'TakeRecord');
  await settled(tab);
}

// Plays the newest take and returns the clips heard and the worklet frame of each one's first sample.
async function playBack(tab, count) {
  const since = await tab.eval(() => window.starkeys.worklet.length);
  await tapObject(tab, 'TakePlay');
  await tab.waitFor(
    ([s, n]) => window.starkeys.worklet.slice(s).filter((m) => m.t === 'first').length >= n,
    [since, count],
    10000,
  );
  return tab.eval(
    (s) =>
      window.starkeys.worklet
        .slice(s)
        .filter((m) => m.t === 'first')
        .map((m) => ({ clip: window.starkeys.clipName(m.clip), start: m.start })),
    since,
  );
}

const gapsOf = (starts) => starts.slice(1).map((x, i) => x.start - starts[i].start);

describe('kept', { concurrency: true }, () => {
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
            await freshStart(tab, url);
            await body(tab);
            const pageErrors = await tab.eval(() => window.starkeys.errors);
            assert.deepEqual([...(await tab.errors()), ...pageErrors], [], 'console errors');
          } finally {
            await tab.close();
          }
        });
      }

      test('a take recorded, the page reloaded: the take plays with its notes and gaps to the sample', async () => {
        await withTab(async (tab) => {
          await startAudio(tab, { echo: true });
          await enter(tab, 'SceneA1');
          await recordTune(tab, ['Key_C3', 'Key_G3', 'Key_E3', 'Key_C4'], [350, 180, 420, 300]);
          assert.equal((await stored(tab, 'takes')).length, 1);
          await sleep(1200);
          const before = await playBack(tab, 4);
          assert.deepEqual(before.map((s) => s.clip), ['piano/C3', 'piano/G3', 'piano/E3', 'piano/C4']);

          await reload(tab);
          const kept = await tab.eval(() => window.starkeys.kept());
          assert.equal(kept.takes.length, 1);
          assert.equal(kept.takes[0].presses, 4);
          assert.equal(kept.takes[0].voice, 'piano');
          await startAudio(tab, { echo: true });
          await enter(tab, 'SceneA1');
          // As before the reload: the screen's sounds decoded and the page idle before the play press.
          await sleep(1200);
          const afterReload = await playBack(tab, 4);
          assert.deepEqual(afterReload.map((s) => s.clip), before.map((s) => s.clip));
          // To the sample at the core's 48 kHz; a context at another rate rounds each start to its own frame.
          const slack = (await tab.eval(() => window.starkeys.sampleRate())) === RATE ? 0 : 1;
          const a = gapsOf(before);
          for (const [i, gap] of gapsOf(afterReload).entries()) {
            assert.ok(Math.abs(gap - a[i]) <= slack, `gap ${i}: after the reload ${gap}, before ${a[i]}`);
          }
        });
      });

      test("a finished lesson's sticker survives a reload", async () => {
        await withTab(async (tab) => {
          await startAudio(tab, { echo: true });
          await enter(tab, 'SceneL1');
          await tapObject(tab, 'easyLbutdoun');
          await tapObject(tab, 'kirakira');
          await tab.eval(() => window.starkeys.afterSteps(2));
          const pad = await where(tab, 'eazyTauchL01');
          for (let taps = 0; taps < 200; taps++) {
            if (await tab.eval(() => window.starkeys.describe().some((d) => d.name === 'omedeP'))) break;
            await tab.tap(pad.x, pad.y);
          }
          await settled(tab);
          assert.equal((await stored(tab, 'stickers')).length, 1);
          await reload(tab);
          const { stickers } = await tab.eval(() => window.starkeys.kept());
          assert.equal(stickers.length, 1);
          assert.match(stickers[0].key, /^key-easy-\d$/);
          assert.equal(stickers[0].times, 1);
        });
      });

      test('a damaged and a foreign record are skipped and counted; a full quota keeps what is kept and says so', async () => {
        await withTab(async (tab) => {
          await startAudio(tab, { echo: true });
          await enter(tab, 'SceneA1');
          await recordTune(tab, ['Key_D3', 'Key_F3'], [200, 100]);
          // Another program's value and a record cut short, beside the good take.
          await tab.eval(
            () =>
              new Promise((resolve) => {
                const open = indexedDB.open('starkeys');
                open.onsuccess = () => {
                  const tx = open.result.transaction('takes', 'readwrite');
                  tx.objectStore('takes').put('not a take', 'zz-foreign');
                  tx.objectStore('takes').put(new Uint8Array([0x53, 0x4b, 0x6b, 0x70, 1, 0, 1, 0, 99]).buffer, 'zz-cut');
                  tx.oncomplete = () => (open.result.close(), resolve());
                };
              }),
          );
          await reload(tab);
          let kept = await tab.eval(() => window.starkeys.kept());
          assert.equal(kept.takes.length, 1, 'the good take is on the shelf');
          assert.deepEqual(kept.skipped, { corrupt: 1, newer: 0, foreign: 1 });

          // The quota is full from now on: the new take is not kept, but plays for the run.
          await tab.eval(() => {
            IDBObjectStore.prototype.put = function () {
              throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            };
          });
          await startAudio(tab, { echo: true });
          await enter(tab, 'SceneA1');
          await tapObject(tab, 'TakeRecord');
          await tapObject(tab, 'Key_A3');
          await sleep(150);
          await tapObject(tab, 'TakeRecord');
          await tab.waitFor(() => window.starkeys.keptStore().problem === 'QuotaExceededError', null, 10000);
          kept = await tab.eval(() => window.starkeys.kept());
          assert.equal(kept.problem, FULL[await tab.eval(() => document.documentElement.lang)], 'the core has the line for the parents');
          assert.equal(kept.takes.length, 2);
          await sleep(800);
          assert.deepEqual((await playBack(tab, 1)).map((s) => s.clip), ['piano/A3'], 'the new take plays for the run');
          await reload(tab);
          kept = await tab.eval(() => window.starkeys.kept());
          assert.equal(kept.takes.length, 1, 'the store still holds the take kept before');
          assert.equal(kept.takes[0].presses, 2);
        });
      });

      test('two tabs recording at once keep both takes, each once', async () => {
        await withTab(async (tab) => {
          await openSecondTab(tab);
          for (const second of [false, true]) {
            await tab.eval((s) => (s ? window.second : window).starkeys.load('SceneA1'), second);
            await tab.waitFor((s) => {
              const k = (s ? window.second : window).starkeys;
              return k.scene() === 'SceneA1' && !k.pending();
            }, second, 20000);
          }
          await tab.eval(() => window.starkeys.afterSteps(3));
          // Both record at once, their presses interleaved: a finger down in each tab, then up in each.
          const tapIn = (name) =>
            tab.eval(
              (n) =>
                Promise.all([window, window.second].map((w) => {
                  w.starkeys.pressOn(n);
                  return new Promise((r) => setTimeout(() => r(w.starkeys.releaseFinger()), 80));
                })),
              name,
            );
          await tapIn('TakeRecord');
          for (const key of ['Key_C3', 'Key_D3', 'Key_E3']) {
            await tapIn(key);
            await sleep(120);
          }
          await tapIn('TakeRecord');
          await tab.waitFor(() => [window, window.second].every((w) => w.starkeys.keptStore().pending === 0 && w.starkeys.keptStore().writes > 0), null, 10000);
          const takes = await stored(tab, 'takes');
          assert.equal(takes.length, 2, `two takes in the store: ${JSON.stringify(takes)}`);
          assert.notEqual(takes[0].key, takes[1].key);
          await tab.eval(() => window.second.close());
          await reload(tab);
          const kept = await tab.eval(() => window.starkeys.kept());
          assert.equal(kept.takes.length, 2);
          assert.deepEqual(kept.takes.map((t) => t.presses), [3, 3]);
        });
      });
    });
  }
});
