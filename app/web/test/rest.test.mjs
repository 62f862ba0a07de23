// Browser tests of the play-time limit in the built web app (build/web/site), in Chromium, Firefox and
// WebKit (app/web/test/engines.mjs): a limit chosen in the parents' panel runs out, the sound fades and the
// rest picture shows; a reload keeps the play time and the rest, and only the grown-ups' gate ends it.
// The page's setPlayClock hook stands for the minutes of play. Run by scripts/test.d/60-browser.sh as
// `node --test`. STARKEYS_ENGINES=chromium,webkit picks engines.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { engines } from './engines.mjs';
import { holdUntilGate, passGate } from './gate-steps.mjs';
import { startServer } from './harness.mjs';
import { enter, startAudio, where } from './tab-steps.mjs';
import { readPlayClock } from '../static/play-clock.js';

const selected = (process.env.STARKEYS_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);

// What a damaged or foreign stored play time reads as: none played and no rest, unless it is a real one.
test('a stored play time reads back only when it is one', () => {
  const cases = [
    { stored: null, read: { played: 0, resting: false } },
    { stored: 'not json{', read: { played: 0, resting: false } },
    { stored: '"resting"', read: { played: 0, resting: false } },
    { stored: '{"played":"300","resting":"yes"}', read: { played: 0, resting: false } },
    { stored: '{"played":-3,"resting":1}', read: { played: 0, resting: false } },
    { stored: '{"played":1e400}', read: { played: 0, resting: false } },
    { stored: '{"played":120.5}', read: { played: 120.5, resting: false } },
    { stored: '{"played":0,"resting":true}', read: { played: 0, resting: true } },
  ];
  for (const { stored, read } of cases) {
    const storage = { getItem: () => stored };
    assert.deepEqual(readPlayClock(storage), read, String(stored));
  }
  const blocked = { getItem: () => { throw new DOMException('blocked', 'SecurityError'); } };
  assert.deepEqual(readPlayClock(blocked), { played: 0, resting: false }, 'storage that throws');
});

let server;
let url;

before(async () => {
  ({ server, url } = await startServer());
});

after(() => server?.close());

const drawn = (tab) => tab.eval(() => window.starkeys.describe());
const isDrawn = async (tab, name) => (await drawn(tab)).some((d) => d.name === name);
const clock = (tab) => tab.eval(() => window.starkeys.playClock());

// The page loaded again, as a child's reload does; back once the core has restored what was kept.
async function reload(tab) {
  await tab.goto(url);
  await tab.waitFor(() => window.starkeys && window.starkeys.ready && typeof window.starkeys.playClock === 'function', null, 20000);
  await tab.eval(() => window.starkeys.afterSteps(2));
}

describe('the play-time limit', { concurrency: true }, () => {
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

      test('the limit runs out with a fade and the rest picture; a reload keeps the play time and the rest; only the gate ends it', async () => {
        const tab = await engine.open(url);
        try {
          await tab.waitFor(() => window.starkeys && window.starkeys.ready, null, 20000);
          await startAudio(tab);
          await enter(tab, 'SceneA1');

          // 10 minutes, chosen in the parents' panel (unlocked: one finger alone for 3 s opens it).
          await tab.touchStart([{ ...(await where(tab, 'ParentButton')), id: 1 }]);
          await tab.waitFor(() => window.starkeys.describe().some((d) => d.name === 'Time10'), null, 10000);
          await tab.touchEnd();
          const ten = await where(tab, 'Time10');
          await tab.tap(ten.x, ten.y);
          await tab.waitFor(() => window.starkeys.parents().core.limit === 1, null, 3000);
          const close = await where(tab, 'ParentClose');
          await tab.tap(close.x, close.y);
          await tab.waitFor(() => !window.starkeys.describe().some((d) => d.name === 'Time10'), null, 3000);

          // Five minutes played, then a reload: the time goes on from there.
          await tab.eval(() => window.starkeys.setPlayClock(300));
          await tab.eval(() => window.starkeys.afterSteps(2));
          await reload(tab);
          let c = await clock(tab);
          assert.equal(await tab.eval(() => window.starkeys.parents().core.limit), 1, 'the limit is kept');
          assert.ok(c.played >= 300 && c.played < 400, `the play time goes on after the reload (${c.played} s)`);
          assert.equal(c.resting, false);

          // Play up to the limit: two seconds before it, a key sounding as it runs out.
          await startAudio(tab);
          await enter(tab, 'SceneA1');
          await tab.eval(() => {
            window.fades = [];
            window.fadeSampler = setInterval(() => window.fades.push(window.starkeys.playClock().fade), 20);
            window.starkeys.setPlayClock(598);
          });
          const key = await where(tab, 'Key_C3');
          await tab.tap(key.x, key.y);
          await tab.waitFor(() => window.starkeys.playClock().resting && window.starkeys.playClock().fade === 0, null, 15000);
          const fades = await tab.eval(() => {
            clearInterval(window.fadeSampler);
            return window.fades;
          });
          const between = fades.filter((f) => f > 0.05 && f < 0.95);
          assert.ok(between.length >= 2, `the sound fades out, not cut (${between.length} of ${fades.length} samples mid-fade)`);
          for (let i = 1; i < fades.length; i++) assert.ok(fades[i] <= fades[i - 1], 'the fade only goes down');
          await tab.eval(() => window.starkeys.afterSteps(2));
          assert.ok(await isDrawn(tab, 'RestScreen'), 'the rest picture covers the screen');
          assert.ok(await isDrawn(tab, 'RestPicture'));
          c = await clock(tab);
          assert.equal(JSON.parse(c.stored).resting, true, 'the rest is stored as it begins');
          const plays = await tab.eval(() => window.starkeys.plays.length);
          await tab.tap(key.x, key.y);
          await tab.eval(() => window.starkeys.afterSteps(3));
          assert.equal(await tab.eval(() => window.starkeys.plays.length), plays, 'a key under the rest plays nothing');

          // A reload: still resting, silent from the start, on every screen.
          await reload(tab);
          c = await clock(tab);
          assert.equal(c.resting, true, 'still resting after the reload');
          assert.equal(c.fade, 0, 'no sound to fade in again');
          await startAudio(tab);
          await enter(tab, 'SceneA2');
          assert.ok(await isDrawn(tab, 'RestScreen'), 'the rest picture shows after the reload');
          assert.equal(await tab.eval(() => window.starkeys.parents().core.limit), 1);

          // The hold alone, or the hold and a tap beside the numbers, leave the toy resting.
          await holdUntilGate(tab, 'RestButton');
          assert.equal((await clock(tab)).resting, true, 'the hold alone ends no rest');
          const prompt = await where(tab, 'GatePrompt');
          await tab.tap(prompt.x, prompt.y);
          await tab.waitFor(() => !window.starkeys.describe().some((d) => d.name === 'GatePrompt'), null, 3000);
          assert.equal((await clock(tab)).resting, true, 'a wrong tap at the gate ends no rest');
          assert.ok(await isDrawn(tab, 'RestScreen'));

          // The hold and the numbers end the rest; a reload then starts a fresh 10 minutes.
          await holdUntilGate(tab, 'RestButton');
          await passGate(tab);
          await tab.waitFor(() => !window.starkeys.playClock().resting, null, 3000);
          await tab.eval(() => window.starkeys.afterSteps(2));
          assert.equal(await isDrawn(tab, 'RestScreen'), false, 'the gate ends the rest');
          c = await clock(tab);
          assert.equal(JSON.parse(c.stored).resting, false, 'the end of the rest is stored at once');
          await reload(tab);
          c = await clock(tab);
          assert.equal(c.resting, false);
          assert.ok(c.played < 60, `the play time started again at the gate (${c.played} s)`);

          const pageErrors = await tab.eval(() => window.starkeys.errors);
          assert.deepEqual([...(await tab.errors()), ...pageErrors], [], 'console errors');
        } finally {
          await tab.close();
        }
      });
    });
  }
});
