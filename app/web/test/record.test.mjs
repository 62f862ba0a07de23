// Browser test of a child's own tune in the built web app (build/web/site), in headless Chromium with
// touch: record a chord and a run on the piano screen, play it back there and on the organ screen. Run by
// scripts/test.d/60-browser.sh as `node --test`; fails on a console error or a page error.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, saveArtifact, serveAndLaunch, startAudio, touch, waitScene, where } from './harness.mjs';

const shared = serveAndLaunch();

const RATE = 48000;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const pictureOf = (page, name) =>
  page.evaluate((n) => window.starkeys.describe().find((d) => d.name === n || d.tag === n)?.picture, name);
const waitPicture = (page, name, picture, timeout = 5000) =>
  page.waitForFunction(
    ({ n, p }) => window.starkeys.describe().find((d) => d.name === n || d.tag === n)?.picture === p,
    { n: name, p: picture },
    { timeout, polling: 'raf' },
  );
const mark = (page) => page.evaluate(() => ({ plays: window.starkeys.plays.length, worklet: window.starkeys.worklet.length }));

// Fingers on keys (touched low, clear of the black keys), held for `hold` ms.
async function play(page, cdp, keys, hold) {
  const points = [];
  for (const [i, key] of keys.entries()) {
    const at = await where(page, key);
    points.push({ x: at.x, y: at.y, id: i });
  }
  await touch(cdp, 'touchStart', points);
  await sleep(hold);
  await touch(cdp, 'touchEnd', []);
}

async function tapButton(page, cdp, name) {
  const at = await where(page, name);
  await touch(cdp, 'touchStart', [{ x: at.x, y: at.y }]);
  await touch(cdp, 'touchEnd', []);
}

// The clips the note player started since `since`, and where the worklet rendered each one's frame 0.
async function heard(page, since, count) {
  await page.waitForFunction(
    ({ s, n }) => window.starkeys.worklet.slice(s).filter((m) => m.t === 'first').length >= n,
    { s: since.worklet, n: count },
    { timeout: 5000 },
  );
  return page.evaluate(
    ({ s }) => ({
      clips: window.starkeys.plays.slice(s.plays).map((p) => p.clip),
      starts: window.starkeys.worklet
        .slice(s.worklet)
        .filter((m) => m.t === 'first')
        .map((m) => ({ clip: window.starkeys.clipName(m.clip), start: m.start, sample: m.sample })),
    }),
    { s: since },
  );
}

const gaps = (starts) => starts.slice(1).map((x, i) => x.start - starts[i].start);

async function playBack(page, cdp, count) {
  const since = await mark(page);
  await tapButton(page, cdp, 'TakePlay');
  await waitPicture(page, 'TakePlay', 'TakePlayAto');
  await waitPicture(page, 'Key_C3', 'C3C01'); // the chord's keys light as they sound
  await waitPicture(page, 'TakePlay', 'TakePlayMae', 10000); // the end flips the button back
  assert.equal(await pictureOf(page, 'Key_C3'), 'C3A01');
  return heard(page, since, count);
}

test('a tune recorded on the piano plays back with its spacing kept to the sample, here and on the organ', async () => {
  const session = await openPage(shared.browser, shared.url);
  const { page, cdp } = session;
  try {
    await startAudio(page);
    assert.ok(await page.evaluate(() => window.starkeys.load('SceneA1')));
    await waitScene(page, 'SceneA1');
    await page.evaluate(() => (window.starkeys.echo = true));

    assert.equal(await pictureOf(page, 'TakeRecord'), 'TakeRecMae');
    await tapButton(page, cdp, 'TakeRecord');
    await waitPicture(page, 'TakeRecord', 'TakeRecAto');
    const since = await mark(page);
    await play(page, cdp, ['Key_C3', 'Key_E3'], 300);
    for (const [key, pause] of [['Key_D3', 180], ['Key_F3', 260], ['Key_A3', 120]]) {
      await sleep(pause);
      await play(page, cdp, [key], 120);
    }
    await sleep(200);
    await tapButton(page, cdp, 'TakeRecord');
    await waitPicture(page, 'TakeRecord', 'TakeRecMae');
    const live = await heard(page, since, 5);
    const tune = ['C3', 'E3', 'D3', 'F3', 'A3'];
    assert.deepEqual(live.clips, tune.map((n) => `piano/${n}`));
    await sleep(1500); // let the notes die away

    const first = await playBack(page, cdp, 5);
    assert.deepEqual(first.clips, tune.map((n) => `piano/${n}`));
    assert.ok(first.starts.every((s) => s.sample > 0), 'each replayed note is in the output on its first frame');
    // A tune's spacing is the recorded one: the page reads the audio clock once a frame, so a live note
    // lies within a frame or two of its recorded time.
    const replayed = gaps(first.starts);
    for (const [i, gap] of gaps(live.starts).entries()) {
      assert.ok(Math.abs(replayed[i] - gap) < 0.1 * RATE, `gap ${i}: replayed ${replayed[i]}, played ${gap}`);
    }
    saveArtifact('record-playback.png', await page.screenshot());

    // The same take on the organ screen: the organ's voice, the very same spacing to the sample.
    await sleep(1500);
    assert.ok(await page.evaluate(() => window.starkeys.load('SceneA3')));
    await waitScene(page, 'SceneA3');
    const organ = await playBack(page, cdp, 5);
    assert.deepEqual(organ.clips, tune.map((n) => `organ/${n}`));
    // To the sample at the core's 48 kHz clock; a context at another rate puts each start on its nearest
    // frame, so a gap may differ by one frame there.
    const slack = (await page.evaluate(() => window.starkeys.sampleRate())) === RATE ? 0 : 1;
    for (const [i, gap] of gaps(organ.starts).entries()) {
      assert.ok(Math.abs(gap - replayed[i]) <= slack, `gap ${i}: organ ${gap}, piano ${replayed[i]}`);
    }

    const pageErrors = await page.evaluate(() => window.starkeys.errors);
    assert.deepEqual([...session.errors, ...pageErrors], [], 'console errors');
  } finally {
    await session.context.close();
  }
});
