// Browser test of the core's audio clock across the page's buffer switch (app/web/static/audio-clock.js), in
// headless Chromium with touch: late renders make the page build its audio context again, whose own clock
// starts from 0; the core's clock must go on from where it was. A song cut by the switch shows stopped at
// once, a take playing across it ends on time with every key up, and a take recorded across it keeps its
// spacing after the switch. Run by scripts/test.d/60-browser.sh as `node --test`.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, serveAndLaunch, startAudio, touch, waitScene, where } from './harness.mjs';

const shared = serveAndLaunch();
const RATE = 48000;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const itemOf = (page, name) => page.evaluate((n) => window.starkeys.describe().find((d) => d.name === n || d.tag === n), name);

// Watches the core's clock at every core step from now on: the smallest step it took (negative: it ran back).
const watchClock = (page) =>
  page.evaluate(() => {
    const s = window.starkeys;
    window.clockWatch = { last: s.clock(), least: Infinity };
    const look = () => {
      const now = s.clock();
      window.clockWatch.least = Math.min(window.clockWatch.least, now - window.clockWatch.last);
      window.clockWatch.last = now;
      s.afterSteps(1).then(look);
    };
    look();
  });
const leastClockStep = (page) => page.evaluate(() => window.clockWatch.least);

async function tap(page, cdp, name) {
  const at = await where(page, name);
  await touch(cdp, 'touchStart', [{ x: at.x, y: at.y }]);
  await touch(cdp, 'touchEnd', []);
}

// Stalls the audio renders until the page has made its context again, and returns the switch.
async function bufferSwitch(page) {
  await page.evaluate(() => window.starkeys.stallAudio(8, 800));
  await page.waitForFunction(() => window.starkeys.switches.length > 0, null, { timeout: 15000, polling: 20 });
  await page.waitForFunction(() => window.starkeys.audioState() === 'running', null, { timeout: 5000, polling: 20 });
  return page.evaluate(() => window.starkeys.switches[0]);
}

const KEYS = ['Key_C3', 'Key_D3', 'Key_E3', 'Key_F3', 'Key_G3'];
const keysUp = (page) =>
  page.evaluate((keys) => keys.every((k) => /A01$/.test(window.starkeys.describe().find((d) => d.tag === k)?.picture ?? '')), KEYS);

test('a song cut by the buffer switch shows stopped within a step; the clock never runs back', async () => {
  const { context, page, cdp, errors } = await openPage(shared.browser, shared.url);
  try {
    await startAudio(page);
    assert.ok(await page.evaluate(() => window.starkeys.load('Scene2')));
    await waitScene(page, 'Scene2');
    await sleep(3000); // some sound has run: a clock that ran back would have far to go
    await watchClock(page);
    await tap(page, cdp, 'ButE01');
    await page.waitForFunction(() => window.starkeys.describe().find((d) => d.name === 'Bgmtitle')?.text, null, { timeout: 5000 });
    // The step at which the title clears, seen from inside the page at every step.
    await page.evaluate(() => {
      const s = window.starkeys;
      const look = () => {
        if (!s.describe().find((d) => d.name === 'Bgmtitle')?.text) window.titleCleared = s.steps;
        else s.afterSteps(1).then(look);
      };
      look();
    });
    const cut = await bufferSwitch(page);
    await page.waitForFunction(() => window.titleCleared !== undefined, null, { timeout: 5000, polling: 10 });
    const steps = await page.evaluate(() => window.titleCleared);
    assert.ok(steps - cut.steps <= 2, `the song still showed playing ${steps - cut.steps} steps after the switch`);
    assert.ok((await leastClockStep(page)) >= 0, 'the core clock ran back');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a take playing across the switch ends on time with every key up, and one recorded across it keeps its spacing', async () => {
  const { context, page, cdp, errors } = await openPage(shared.browser, shared.url);
  try {
    await startAudio(page);
    assert.ok(await page.evaluate(() => window.starkeys.load('SceneA1')));
    await waitScene(page, 'SceneA1');
    await page.evaluate(() => (window.starkeys.echo = true));
    await sleep(3000);
    await watchClock(page);

    // Recorded across the switch: three notes, the switch, three notes, about 500 ms apart on either side.
    // The spacing to keep is the one the notes sounded with as they were played, not the test's own sleeps
    // (a busy machine delays a tap by more than the tolerance).
    const liveFrom = await page.evaluate(() => window.starkeys.worklet.length);
    await tap(page, cdp, 'TakeRecord');
    const tapKeys = async (keys) => {
      for (const key of keys) {
        await tap(page, cdp, key);
        await sleep(500);
      }
    };
    await tapKeys(['Key_C3', 'Key_D3', 'Key_E3']);
    await bufferSwitch(page);
    await tapKeys(['Key_F3', 'Key_G3', 'Key_C3']);
    await tap(page, cdp, 'TakeRecord');
    await sleep(1500);
    const live = await page.evaluate((n) => window.starkeys.worklet.slice(n).filter((m) => m.t === 'first').map((m) => m.start), liveFrom);
    assert.equal(live.length, 6, 'every live note sounded');

    // The take keeps the spacing the notes were played with through the switch: the core's clock went on
    // (it ran back to 0 at the switch once, so the notes after it were recorded before the ones ahead). A live
    // note starts at the render after its press reaches the worklet, and a press is recorded at the clock of
    // the page's last step: each is tens of ms off the other, more on a busy machine.
    const CORE_RATE = 48000;
    const take = (await page.evaluate(() => window.starkeys.kept())).takes[0];
    assert.equal(take.pressClocks.length, 6, 'every press recorded');
    const rate = await page.evaluate(() => window.starkeys.sampleRate());
    for (let i = 1; i < 6; i++) {
      const recorded = (take.pressClocks[i] - take.pressClocks[i - 1]) / CORE_RATE;
      if (i === 3) {
        // Across the switch the live notes sound on two contexts, each counting from its own start; the taps
        // were at least the test's 500 ms apart.
        assert.ok(recorded > 0.4, `gap 3, across the switch: recorded ${recorded.toFixed(3)} s`);
        continue;
      }
      const played = (live[i] - live[i - 1]) / rate;
      assert.ok(Math.abs(recorded - played) < 0.15, `gap ${i}: recorded ${recorded.toFixed(3)} s, played ${played.toFixed(3)} s`);
    }

    // Played back on the new context: every note where the take has it, to the millisecond, and the take
    // ends with its button back and every key up, within a second of its last note.
    const since = await page.evaluate(() => window.starkeys.worklet.length);
    await tap(page, cdp, 'TakePlay');
    await page.waitForFunction((n) => window.starkeys.worklet.slice(n).filter((m) => m.t === 'first').length >= 6, since, { timeout: 30000 });
    const firsts = await page.evaluate((n) => window.starkeys.worklet.slice(n).filter((m) => m.t === 'first'), since);
    const starts = firsts.map((m) => m.start);
    for (let i = 1; i < 6; i++) {
      const gap = (starts[i] - starts[i - 1]) / rate;
      const recorded = (take.pressClocks[i] - take.pressClocks[i - 1]) / CORE_RATE;
      assert.ok(Math.abs(gap - recorded) < 0.001, `gap ${i} played back: ${gap.toFixed(4)} s, recorded ${recorded.toFixed(4)} s`);
    }
    const lastNote = firsts[5].date;
    await page.waitForFunction(() => window.starkeys.describe().find((d) => d.name === 'TakePlay')?.picture === 'TakePlayMae', null, { timeout: 10000, polling: 10 });
    const ended = await page.evaluate(() => Date.now());
    assert.ok(ended - lastNote < 1500, `the play button stayed on ${ended - lastNote} ms after the last note`);
    assert.ok(await keysUp(page), 'a key stayed pressed after the take');

    // Playing across a switch: the take goes on in the new context and ends, every key up.
    await tap(page, cdp, 'TakePlay');
    await page.waitForFunction(() => window.starkeys.describe().find((d) => d.name === 'TakePlay')?.picture === 'TakePlayAto', null, { timeout: 5000 });
    const started = Date.now();
    await page.evaluate(() => window.starkeys.stallAudio(8, 800));
    await page.waitForFunction(() => window.starkeys.switches.length > 1, null, { timeout: 15000, polling: 20 });
    await page.waitForFunction(() => window.starkeys.describe().find((d) => d.name === 'TakePlay')?.picture === 'TakePlayMae', null, { timeout: 15000, polling: 10 });
    assert.ok(Date.now() - started < 15000);
    await page.evaluate(() => window.starkeys.afterSteps(2));
    assert.ok(await keysUp(page), 'a key stayed pressed after the take that played across the switch');
    assert.equal((await itemOf(page, 'TakeRecord'))?.picture, 'TakeRecMae');
    assert.ok((await leastClockStep(page)) >= 0, 'the core clock ran back');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
