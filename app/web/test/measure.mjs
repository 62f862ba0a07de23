// Figures for the web app in headless Chromium (printed, not asserted):
//  1. press to first sample: 100 presses on the piano keys (fingers, then the mouse); for each, the pointer
//     event's timestamp to the moment the worklet has rendered the note's first non-zero sample, and the
//     same from the page's handler (after the browser delivered the event).
//  2. with and without network throttling (1.6 Mbit/s, 150 ms round trip), first visit, no cache:
//     navigation to the title taking touches, bytes transferred by then, and entering the piano screen to
//     its first key sounding, with the bytes transferred by then.
// Run through scripts/measure-web.
import { launch, openPage, startAudio, startServer, tapObject, touch, waitScene, where } from './harness.mjs';

const PIANO = 'SceneA1';
const KEYS = ['Key_C3', 'Key_E3', 'Key_G3', 'Key_D3', 'Key_F3', 'Key_A3', 'Key_B3'];

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return { median: s[Math.floor(s.length / 2)], worst: s[s.length - 1], best: s[0], n: s.length };
};
const ms = (x) => x.toFixed(2) + ' ms';

// 100 presses on the piano keys with fingers (CDP touch) or the mouse; each is held until the worklet has
// reported the note's first sample, then let go.
async function latency(browser, url, pointer) {
  const { page, cdp, errors } = await openPage(browser, url);
  await startAudio(page);
  await page.evaluate((s) => window.starkeys.load(s), PIANO);
  await waitScene(page, PIANO);
  const keys = [];
  for (const k of KEYS) keys.push(await where(page, k));
  await page.evaluate(() => (window.starkeys.echo = true));
  const fromEvent = [];
  const fromHandler = [];
  const rate = await page.evaluate(() => window.starkeys.sampleRate()); // the device's own
  for (let i = 0; i < 100; i++) {
    const at = keys[i % keys.length];
    const before = await page.evaluate(() => window.starkeys.worklet.length);
    if (pointer === 'touch') await touch(cdp, 'touchStart', [at]);
    else await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', x: at.x, y: at.y, button: 'left', clickCount: 1 });
    await page.waitForFunction((n) => window.starkeys.worklet.slice(n).some((m) => m.t === 'first'), before, { polling: 5 });
    const r = await page.evaluate((n) => {
      const w = window.starkeys.worklet.slice(n).find((m) => m.t === 'first');
      const play = window.starkeys.plays.find((p) => p.stamp === w.stamp);
      return { stamp: w.stamp, at: play.at, date: w.date - performance.timeOrigin, offset: w.offset };
    }, before);
    // The worklet stamps its report with the wall clock right after rendering the quantum (Date.now: whole
    // milliseconds; the audio thread has no finer clock), and the note's first non-zero sample sits
    // `offset` frames into that quantum.
    const tail = (r.offset / rate) * 1000;
    fromEvent.push(r.date - r.stamp + tail);
    fromHandler.push(r.date - r.at + tail);
    if (pointer === 'touch') await touch(cdp, 'touchEnd', []);
    else await cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x: at.x, y: at.y, button: 'left', clickCount: 1 });
    await page.waitForTimeout(60);
  }
  const info = await page.evaluate(() => ({ rate: window.starkeys.sampleRate(), frameMs: window.starkeys.frameMs }));
  await page.context().close();
  return { fromEvent: stats(fromEvent), fromHandler: stats(fromHandler), info, errors };
}

async function loading(browser, url, throttled) {
  const { page, cdp } = await openPage(browser, url, {
    before: async (_page, c) => {
      await c.send('Network.enable');
      await c.send('Network.setCacheDisabled', { cacheDisabled: true });
      if (throttled) {
        await c.send('Network.emulateNetworkConditions', {
          offline: false,
          latency: 150,
          downloadThroughput: 1.6e6 / 8,
          uploadThroughput: 1.6e6 / 8,
        });
      }
    },
  });
  const bytes = () =>
    page.evaluate(() =>
      [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')].reduce(
        (s, e) => s + (e.transferSize || 0),
        0,
      ),
    );
  const title = await page.evaluate(() => window.starkeys.marks.title);
  const titleBytes = await bytes();
  await startAudio(page);
  await page.evaluate(() => (window.starkeys.echo = true));
  // Enter the piano screen through its button on the title, then press a key as soon as it is there.
  const t0 = await page.evaluate(() => performance.now());
  await tapObject(page, 'ONScene1');
  await page.waitForFunction((s) => window.starkeys.scene() === s, PIANO, { polling: 'raf', timeout: 60000 });
  const key = await where(page, 'Key_C3');
  const before = await page.evaluate(() => window.starkeys.worklet.length);
  await touch(cdp, 'touchStart', [key]);
  await page.waitForFunction((n) => window.starkeys.worklet.some((m, i) => i >= n && m.t === 'first'), before, { polling: 5 });
  const sounded = await page.evaluate((n) => window.starkeys.worklet.slice(n).find((m) => m.t === 'first').received, before);
  await touch(cdp, 'touchEnd', []);
  const pianoBytes = await bytes();
  await page.context().close();
  return { title, titleBytes, piano: sounded - t0, pianoBytes };
}

const { server, url } = await startServer();
const browser = await launch();
try {
  for (const pointer of process.env.SKIP_LATENCY ? [] : ['touch', 'mouse']) {
    const l = await latency(browser, url, pointer);
    const f = stats(l.info.frameMs);
    console.log(`press to first sample, 100 ${pointer} presses (AudioContext at ${l.info.rate} Hz; ` +
      `main-thread frame work median ${ms(f.median)}, worst ${ms(f.worst)}):`);
    console.log(`  pointer event timestamp -> first sample rendered: median ${ms(l.fromEvent.median)}, worst ${ms(l.fromEvent.worst)}, best ${ms(l.fromEvent.best)}`);
    console.log(`  page handler -> first sample rendered:            median ${ms(l.fromHandler.median)}, worst ${ms(l.fromHandler.worst)}, best ${ms(l.fromHandler.best)}`);
    if (l.errors.length) console.log('  console errors:', l.errors);
  }
  for (const throttled of [false, true]) {
    const r = await loading(browser, url, throttled);
    console.log(`${throttled ? 'throttled (1.6 Mbit/s, 150 ms RTT)' : 'plain (loopback)'}, first visit:`);
    console.log(`  navigation -> title taking touches: ${ms(r.title)} (${(r.titleBytes / 1024).toFixed(1)} KB transferred)`);
    console.log(`  piano button -> first key sounding: ${ms(r.piano)} (${(r.pianoBytes / 1024).toFixed(1)} KB transferred in all by then)`);
  }
} finally {
  await browser.close();
  server.close();
}
