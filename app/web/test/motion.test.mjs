// Motion in headless Chromium: the device's "reduce motion" setting reaches the page, whose celebration then
// bursts smaller (the core's calm celebration, tests/design/screen_layout_test.cpp), and
// drumming fast on a pad lights it at most three times in any second, counted in the page's own steps
// (30 a second) whatever the driver's speed.
// Run by scripts/test.d/60-browser.sh as `node --test`; fails on a console error or a page error.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, serveAndLaunch, startAudio, tapObject, waitScene, where } from './harness.mjs';

const shared = serveAndLaunch();
const STEPS_A_SECOND = 30;

const steps = (page, n = 1) => page.evaluate((n) => window.starkeys.afterSteps(n), n);

async function enter(page, scene) {
  assert.ok(await page.evaluate((s) => window.starkeys.load(s), scene), scene);
  await waitScene(page, scene);
  await steps(page, 2);
}

// The easy lesson of the first song played through by taps anywhere on the keys, until the congratulation
// shows; then the farthest its burst's pieces fly from the card's centre (world units).
async function celebrate(page) {
  await enter(page, 'SceneL1');
  await tapObject(page, 'easyLbutdoun');
  await steps(page, 2);
  await tapObject(page, 'kirakira');
  await steps(page, 2);
  const pad = await where(page, 'eazyTauchL01');
  const shown = () => window.starkeys.describe().some((d) => d.name === 'omedeP');
  for (let taps = 0; taps < 200 && !(await page.evaluate(shown)); taps++) {
    await page.touchscreen.tap(pad.x, pad.y);
    await steps(page, 1);
  }
  assert.ok(await page.evaluate(shown), 'the congratulation shows');
  let farthest = 0;
  const until = (await page.evaluate(() => window.starkeys.steps)) + 1.2 * STEPS_A_SECOND;
  while ((await page.evaluate(() => window.starkeys.steps)) < until) {
    const look = await page.evaluate(() => {
      const d = window.starkeys.describe();
      const card = d.find((x) => x.name === 'omedeP');
      const pieces = d.filter((x) => x.name.startsWith('omedePiece') && x.color[3] > 0);
      return { card: card?.box, pieces: pieces.map((p) => p.box) };
    });
    if (look.card) {
      const cx = (look.card[0] + look.card[2]) / 2;
      const cy = (look.card[1] + look.card[3]) / 2;
      for (const [x0, y0, x1, y1] of look.pieces) {
        farthest = Math.max(farthest, Math.hypot((x0 + x1) / 2 - cx, (y0 + y1) / 2 - cy));
      }
    }
    await steps(page, 1);
  }
  return farthest;
}

test('the device\'s "reduce motion" calms the celebration\'s burst', async () => {
  const { context, page, errors } = await openPage(shared.browser, shared.url, { viewport: { width: 1024, height: 768 } });
  try {
    await startAudio(page);
    await page.emulateMedia({ reducedMotion: 'no-preference' });
    const lively = await celebrate(page);
    await page.emulateMedia({ reducedMotion: 'reduce' }); // changed while the page runs, as a parent would
    const calm = await celebrate(page);
    assert.ok(lively > 0, 'the burst flies');
    assert.ok(calm < 0.7 * lively, `calm flies ${calm.toFixed(2)}, lively ${lively.toFixed(2)} (world units)`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a drum pad hit ten times a second lights at most three times in any second', async () => {
  const { context, page, errors } = await openPage(shared.browser, shared.url, { viewport: { width: 844, height: 390 } });
  try {
    await startAudio(page);
    await enter(page, 'DDramu');
    const pad = await where(page, 'dromsTauch');
    const light = () => {
      const s = window.starkeys;
      const d = s.describe().find((x) => x.name === 'DrumFlash' && x.color[3] > 0);
      return { step: s.steps, alpha: d ? d.color[3] : 0 };
    };
    const rises = [];
    let last = await page.evaluate(light);
    const end = last.step + 3 * STEPS_A_SECOND;
    let nextTap = last.step;
    while (last.step < end) {
      if (last.step >= nextTap) {
        await page.touchscreen.tap(pad.x, pad.y);
        nextTap = last.step + STEPS_A_SECOND / 10;
      }
      await steps(page, 1);
      const now = await page.evaluate(light);
      if (now.alpha > last.alpha + 0.05) rises.push(now.step);
      last = now;
    }
    assert.ok(rises.length >= 3, `the pad lit ${rises.length} times in 3 s of drumming`);
    for (let i = 3; i < rises.length; i++) {
      assert.ok(rises[i] - rises[i - 3] >= STEPS_A_SECOND, `four lights within a second: steps ${rises.slice(i - 3, i + 1)}`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
