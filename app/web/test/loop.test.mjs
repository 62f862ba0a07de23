// Browser test of the page's frame loop and cold start (static/frame-loop.js and main.js), in headless Chromium with
// touch: the core steps on its own timer whether or not anything is drawn, a screen where nothing moves is
// not drawn again and the page asks for no animation frames (a pending one holds touches back), a change
// on the screen is drawn, and the keyboard screens' sounds are fetched while the title shows.
// Run by scripts/test.d/60-browser.sh as `node --test`; fails on a console error or a page error.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, serveAndLaunch, startAudio, touch, waitScene, where } from './harness.mjs';

const shared = serveAndLaunch();
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Counts the page's own requestAnimationFrame calls.
function countAnimationFrames() {
  window.animationFrames = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    window.animationFrames++;
    return request(callback);
  };
}

const loop = (page) =>
  page.evaluate(() => ({ steps: window.starkeys.steps, draws: window.starkeys.draws, frames: window.animationFrames, at: performance.now() }));

// A checksum of the canvas's pixels.
const picture = (page) =>
  page.evaluate(() => {
    const c = document.getElementById('stage');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let h = 0;
    for (let i = 0; i < data.length; i++) h = (h * 31 + data[i]) | 0;
    return h;
  });

// Waits until nothing is drawn for half a second (the screen's own entrance is over).
async function untilStill(page) {
  for (let i = 0; i < 40; i++) {
    const a = await loop(page);
    await sleep(500);
    if ((await loop(page)).draws === a.draws) return;
  }
  throw new Error('the screen never came to rest');
}

test('an idle screen is not drawn and asks for no frames while the core steps; a change is drawn', async () => {
  const { context, page, cdp, errors } = await openPage(shared.browser, shared.url, {
    before: (p) => p.addInitScript(countAnimationFrames),
  });
  try {
    await startAudio(page);
    await page.evaluate(() => window.starkeys.load('SceneA1'));
    await waitScene(page, 'SceneA1');
    await untilStill(page);

    const a = await loop(page);
    await sleep(1000);
    const b = await loop(page);
    const seconds = (b.at - a.at) / 1000;
    assert.equal(b.draws - a.draws, 0, 'an idle screen was drawn again');
    assert.equal(b.frames - a.frames, 0, 'the page asked for animation frames');
    // 30 steps a second: never more (no catching up in bursts), and the loop does not stop for lack of drawing.
    assert.ok(b.steps - a.steps <= Math.ceil(30 * seconds) + 1, `${b.steps - a.steps} steps in ${seconds.toFixed(2)} s`);
    assert.ok(b.steps - a.steps >= 10 * seconds, `${b.steps - a.steps} steps in ${seconds.toFixed(2)} s`);

    // A press changes the screen (the key goes down, its effect flies), and it is drawn; once all is still
    // again, the screen is drawn as it was.
    const key = await where(page, 'Key_C3');
    const idle = await picture(page);
    const before = await loop(page);
    await touch(cdp, 'touchStart', [key]);
    await page.waitForFunction((n) => window.starkeys.draws > n, before.draws, { timeout: 2000, polling: 10 });
    await page.evaluate(() => window.starkeys.afterSteps(1));
    assert.notEqual(await picture(page), idle, 'the press changed nothing on the canvas');
    await touch(cdp, 'touchEnd', []);
    await untilStill(page);
    assert.equal(await picture(page), idle, 'the screen at rest again is not drawn as it was');
    assert.equal((await loop(page)).frames - a.frames, 0, 'the page asked for animation frames');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the keyboard screens’ sounds are fetched while the title shows, so the piano plays on entering', async () => {
  const { context, page, cdp, errors } = await openPage(shared.browser, shared.url);
  try {
    const soundRequests = () =>
      page.evaluate(() =>
        performance
          .getEntriesByType('resource')
          .map((e) => new URL(e.name).pathname)
          .filter((p) => p.startsWith('/sounds/') && !p.endsWith('.json'))
          .map((p) => p.slice('/sounds/'.length).replace(/\.[0-9a-f]+\.\w+$/, '')),
      );
    await startAudio(page);
    // The four voices' packs, all requested before any keyboard screen is entered.
    const title = await page.evaluate(() => window.starkeys.scene());
    for (const pack of ['piano', 'epiano', 'organ', 'grand']) {
      await page.waitForFunction((p) => performance.getEntriesByType('resource').some((e) => e.name.includes(`/sounds/${p}.`)), pack, {
        timeout: 20000,
      });
    }
    assert.equal(await page.evaluate(() => window.starkeys.scene()), title, 'left the title by itself');
    const fetched = await soundRequests();

    await page.evaluate(() => window.starkeys.load('SceneA1'));
    await waitScene(page, 'SceneA1');
    const since = await page.evaluate(() => window.starkeys.worklet.length);
    await page.evaluate(() => (window.starkeys.echo = true));
    await touch(cdp, 'touchStart', [await where(page, 'Key_C3')]);
    await page.waitForFunction((n) => window.starkeys.worklet.slice(n).some((m) => m.t === 'first'), since, { timeout: 5000 });
    await touch(cdp, 'touchEnd', []);
    assert.deepEqual(await page.evaluate(() => window.starkeys.plays.map((p) => p.clip)), ['piano/C3']);
    assert.deepEqual(await soundRequests(), fetched, 'entering the piano screen fetched sounds');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('late audio renders make the page ask for a larger buffer, and the keys sound again', async () => {
  const { context, page, cdp, errors } = await openPage(shared.browser, shared.url);
  try {
    await startAudio(page);
    await page.evaluate(() => window.starkeys.load('SceneA1'));
    await waitScene(page, 'SceneA1');
    const small = await page.evaluate(() => window.starkeys.baseLatency());
    assert.equal(await page.evaluate(() => window.starkeys.latencyHint()), 0);
    // Each render taking 8 ms where the device wants one every 2.7-2.9 ms: late, again and again.
    await page.evaluate(() => window.starkeys.stallAudio(8, 800));
    await page.waitForFunction(() => window.starkeys.latencyHint() === 'interactive', null, { timeout: 10000, polling: 50 });
    await page.waitForFunction(() => window.starkeys.audioState() === 'running', null, { timeout: 5000, polling: 50 });
    assert.ok((await page.evaluate(() => window.starkeys.baseLatency())) > small, 'the new buffer is no larger');

    await page.evaluate(() => (window.starkeys.echo = true));
    const since = await page.evaluate(() => window.starkeys.worklet.length);
    await touch(cdp, 'touchStart', [await where(page, 'Key_C3')]);
    await touch(cdp, 'touchEnd', []);
    await page.waitForFunction((n) => window.starkeys.worklet.slice(n).some((m) => m.t === 'first'), since, { timeout: 10000 });
    const first = await page.evaluate((n) => window.starkeys.worklet.slice(n).find((m) => m.t === 'first'), since);
    assert.equal(await page.evaluate((id) => window.starkeys.clipName(id), first.clip), 'piano/C3');
    assert.ok(first.sample > 0, 'the note is silent in the new context');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
