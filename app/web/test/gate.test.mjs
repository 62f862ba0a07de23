// Browser tests of the grown-ups' gate in the built web app (build/web/site), in Chromium, Firefox and
// WebKit (app/web/test/engines.mjs): a hold on the lock with other fingers resting, tapping or slapping on
// the screen opens nothing; one finger alone for 3 s, then the numbers asked for in words tapped in turn,
// switch the lock; while locked the parents' panel opens only the same way. Run by
// scripts/test.d/60-browser.sh as `node --test`. STARKEYS_ENGINES=chromium,webkit picks engines.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { engines } from './engines.mjs';
import { holdUntilGate, passGate } from './gate-steps.mjs';
import { startServer } from './harness.mjs';
import { startAudio, where } from './tab-steps.mjs';

const selected = (process.env.STARKEYS_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);

let server;
let url;

before(async () => {
  ({ server, url } = await startServer());
});

after(() => server?.close());

const drawn = (tab) => tab.eval(() => window.starkeys.describe());
const isDrawn = async (tab, name) => (await drawn(tab)).some((d) => d.name === name);
const locked = (tab) => tab.eval(() => window.starkeys.parents().core.locked);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

describe('the grown-ups\u2019 gate', { concurrency: true }, () => {
  for (const name of selected) {
    if (!engines[name]) throw new Error(`unknown engine ${name} (chromium, firefox, webkit)`);
    describe(name, { concurrency: 1 }, () => {
      let engine;
      before(async () => {
        engine = await engines[name]();
      });
      after(async () => {
        await engine?.stop();
      });

      test('a palm on the lock opens nothing; one finger alone and the numbers in turn lock, and while locked the panel needs the same', async () => {
        const tab = await engine.open(url);
        try {
          await tab.waitFor(() => window.starkeys && window.starkeys.ready, null, 20000);
          await startAudio(tab);
          assert.ok(await tab.eval(() => window.starkeys.load('SceneA1')));
          await tab.waitFor(() => window.starkeys.scene() === 'SceneA1' && !window.starkeys.pending(), null, 20000);
          await tab.eval(() => window.starkeys.afterSteps(2));

          // The palm table: the lock held for 3.6 s while 1, 3 or 5 other fingers (a palm's heel below the
          // lock, then keys) rest on the screen, tap in turn or slap all at once: no gate opens.
          const lock = await where(tab, 'LockButton');
          const keys = await Promise.all(['Key_C3', 'Key_E3', 'Key_G3', 'Key_C4'].map((k) => where(tab, k)));
          const beside = { x: lock.x - 40, y: lock.y + 150 };
          const fingers = [beside, ...keys].map((p, i) => ({ ...p, id: 2 + i }));
          const ids = (fs) => fs.map((f) => f.id);
          const table = [['holding', 1], ['holding', 5], ['tapping', 1], ['tapping', 3], ['slapping', 3], ['slapping', 5]];
          for (const [kind, count] of table) {
            const others = fingers.slice(0, count);
            const what = `${count} other fingers ${kind}`;
            const start = Date.now();
            let lastOther = start; // when another finger last came down
            let alone = 0; // the longest the lock finger was left alone, should the driver stall
            const otherDown = async (fs) => {
              await tab.touchStart(fs);
              alone = Math.max(alone, Date.now() - lastOther);
              lastOther = Date.now();
            };
            const plays = await tab.eval(() => window.starkeys.plays.length);
            // Looked for at every step, since the next tap beside it would close a gate that opened.
            await tab.eval(() => {
              window.__gateSeen = false;
              window.__watchGate = true;
              (async () => {
                while (window.__watchGate) {
                  await window.starkeys.afterSteps(1);
                  if (window.starkeys.describe().some((d) => d.name === 'GatePrompt')) window.__gateSeen = true;
                }
              })();
            });
            await tab.touchStart([{ ...lock, id: 1 }]);
            if (kind === 'holding') await otherDown(others);
            await tab.eval(() => window.starkeys.afterSteps(2));
            assert.ok(await isDrawn(tab, 'LockButtonHint'), 'the hint shows at the first touch');
            for (let n = 0; Date.now() - start < 3600; n++) {
              if (kind === 'tapping') {
                // One finger after another, each down for a moment, one every 300 ms.
                const f = others[n % others.length];
                await otherDown([f]);
                await sleep(80);
                await tab.touchLift([f.id]);
                await sleep(220);
              } else if (kind === 'slapping') {
                // All of them at once, down for a moment, every 600 ms.
                await otherDown(others);
                await sleep(100);
                await tab.touchLift(ids(others));
                await sleep(500);
              } else {
                await sleep(100);
              }
            }
            alone = Math.max(alone, kind === 'holding' ? 0 : Date.now() - lastOther);
            // The fingers on keys reached the core as fingers of their own: their keys sounded.
            const played = await tab.eval(() => window.starkeys.plays.length);
            if (count > 1) assert.ok(played > plays, `${what}: the keys play`);
            const gate = await tab.eval(() => {
              window.__watchGate = false;
              return window.__gateSeen || window.starkeys.describe().some((d) => d.name === 'GatePrompt');
            });
            // The hold counts anew from each other touch: only a driver that left the lock finger alone for
            // the whole 3 s (a stalled machine) could open it.
            assert.ok(!gate || alone >= 3000, `${what}: no gate (the lock finger was alone at most ${alone} ms)`);
            await tab.touchEnd();
            await tab.eval(() => window.starkeys.afterSteps(2));
            if (await isDrawn(tab, 'GatePrompt')) {
              const prompt = await where(tab, 'GatePrompt'); // a tap beside the targets closes it
              await tab.tap(prompt.x, prompt.y);
            }
          }
          assert.equal(await locked(tab), false);

          await holdUntilGate(tab, 'LockButton');
          assert.equal(await locked(tab), false, 'the hold alone switches nothing');
          await passGate(tab);
          await tab.waitFor(() => window.starkeys.parents().core.locked, null, 3000);
          assert.equal(await isDrawn(tab, 'GatePrompt'), false, 'the gate closes once passed');

          await holdUntilGate(tab, 'ParentButton');
          assert.equal(await isDrawn(tab, 'Volume50'), false, 'locked: the hold alone opens no panel');
          await passGate(tab);
          await tab.waitFor(() => window.starkeys.describe().some((d) => d.name === 'Volume50'), null, 3000);
          assert.equal(await locked(tab), true);

          const pageErrors = await tab.eval(() => window.starkeys.errors);
          assert.deepEqual([...(await tab.errors()), ...pageErrors], [], 'console errors');
        } finally {
          await tab.close();
        }
      });
    });
  }
});
