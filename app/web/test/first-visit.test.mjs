// Browser test of the first visit's start screen (app/web/static/main.js, boot): on a slow network the
// progress bar shows under the dimmed start button while the module, the mixer, the bank's list and the
// first screen's sounds load, fills up as they arrive, and is gone once the start button can be pressed;
// the space bar pressed while it loads leaves the start screen as it is; a page left on the start screen
// draws every picture ahead, the title's before the title opens, and a screen asked for while its pictures
// are still being drawn opens once they are in.
// Run by scripts/test.d/60-browser.sh as `node --test`; fails on a console error or a page error.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, serveAndLaunch, startAudio, tapObject, waitScene, withProbe } from './harness.mjs';

const shared = serveAndLaunch();

// Samples the start screen every 20 ms from the first moment until the page is ready, then once more.
function sampleStartScreen() {
  window.startScreen = [];
  const sample = () => {
    const loading = document.getElementById('loading');
    const bar = document.getElementById('bar');
    const play = document.getElementById('play');
    const ready = Boolean(window.starkeys && window.starkeys.ready);
    if (loading && bar && play) {
      window.startScreen.push({
        shown: !loading.classList.contains('hidden'),
        width: parseFloat(bar.style.width) || 0,
        disabled: play.disabled,
        ready,
      });
    }
    if (!ready) setTimeout(sample, 20);
  };
  sample();
}

test('the first visit shows the progress bar under the dimmed start button', async () => {
  const { context, page, errors } = await openPage(shared.browser, shared.url, {
    before: async (p, cdp) => {
      await p.addInitScript(sampleStartScreen);
      await cdp.send('Network.enable');
      // About 2 Mbit/s: the module alone takes a second or two.
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false,
        latency: 80,
        downloadThroughput: 256 * 1024,
        uploadThroughput: 256 * 1024,
      });
    },
  });
  try {
    const samples = await page.evaluate(() => window.startScreen);
    const loading = samples.filter((s) => s.disabled && s.shown);
    assert.ok(loading.length >= 10, `the bar showed in ${loading.length} of ${samples.length} samples`);
    const widths = loading.map((s) => s.width);
    for (let i = 1; i < widths.length; i++) assert.ok(widths[i] >= widths[i - 1], `the bar went back: ${widths.join(' ')}`);
    // The three first steps may land between two samples on a busy machine: the bar moves forward at least once.
    assert.ok(new Set(widths).size >= 2, `the bar did not move: ${[...new Set(widths)].join(' ')}`);
    const last = samples[samples.length - 1];
    assert.deepEqual(last, { shown: false, width: last.width, disabled: false, ready: true });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the space bar pressed while the page loads starts nothing; the start tap then starts the sound', async () => {
  const context = await shared.browser.newContext({ hasTouch: true, serviceWorkers: 'block' });
  const errors = [];
  try {
    let letMixerThrough;
    const mixerHeld = new Promise((resolve) => (letMixerThrough = resolve));
    await context.route('**/mixer.wasm', async (route) => {
      await mixerHeld;
      await route.continue();
    });
    const page = await context.newPage();
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(withProbe(shared.url));
    await page.waitForFunction(() => window.starkeys && document.getElementById('play').disabled);
    await page.keyboard.press('Space');
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.starkeys.audioState()), 'none', 'no sound before the title');
    assert.ok(await page.isVisible('#start'), 'the start screen is still there');
    letMixerThrough();
    await page.waitForFunction(() => window.starkeys.ready, null, { timeout: 20000 });
    await page.tap('#play');
    await page.waitForFunction(() => window.starkeys.marks['audio-ready'] && window.starkeys.audioState() === 'running');
    assert.deepEqual(errors, []);
    assert.deepEqual(await page.evaluate(() => window.starkeys.errors), []);
  } finally {
    await context.close();
  }
});

// How many of a screen's pictures are not drawn ahead yet.
const picturesLeft = (page, scene) =>
  page.evaluate((s) => {
    const core = window.starkeys.core();
    return core.M._sk_scene_pictures_left(core.put(s));
  }, scene);

test('a page left on the start screen draws its pictures ahead, the title first', async () => {
  const { context, page, errors } = await openPage(shared.browser, shared.url);
  try {
    // The title was built at once when the page got ready: its pictures were in before it.
    assert.equal(await picturesLeft(page, 'TitleScene'), 0);
    const first = await page.evaluate(() => window.starkeys.pictures());
    assert.ok(first.total > 200, `only ${first.total} pictures to draw ahead`);
    await page.waitForFunction(() => {
      const p = window.starkeys.pictures();
      return p.drawn === p.total;
    }, null, { timeout: 60000 });
    const all = await page.evaluate(() => window.starkeys.pictures());
    assert.ok(all.ms > 0 && all.longestMs > 0 && all.longest, JSON.stringify(all));
    assert.equal(all.byScreens, 0);
    for (const scene of ['SceneA1', 'SceneA4', 'Scene2']) assert.equal(await picturesLeft(page, scene), 0, scene);
    assert.ok(await page.isVisible('#start'), 'still on the start screen');
    assert.equal(await page.evaluate(() => window.starkeys.scene()), 'TitleScene');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the piano screen asked for at once waits for its pictures, then opens', async () => {
  const { context, page, cdp, errors } = await openPage(shared.browser, shared.url, {
    // A slow CPU, so that the piano screen's pictures are still being drawn when its button is tapped.
    before: (p, c) => c.send('Emulation.setCPUThrottlingRate', { rate: 6 }),
  });
  try {
    await startAudio(page);
    const left = await picturesLeft(page, 'SceneA1');
    await tapObject(page, 'ONScene1');
    await waitScene(page, 'SceneA1');
    // The title and the piano screen drew none of their pictures themselves.
    assert.equal((await page.evaluate(() => window.starkeys.pictures())).byScreens, 0);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    // Not asserted (a fast machine may have drawn them all by the tap); said so when it happens.
    if (left === 0) console.log('# the piano screen\'s pictures were all in before its button was tapped');
    assert.deepEqual(errors, []);
    assert.deepEqual(await page.evaluate(() => window.starkeys.errors), []);
  } finally {
    await context.close();
  }
});
