// Figures for sending a kept take from the page, in headless Chromium (printed, not asserted): the longest
// take the recorder keeps (500 presses, just under its 60 s) recorded through the core, then sent as files.
// Prints the WAV's length and size, the render's time on the main thread and the longest task the page ran
// meanwhile (PerformanceObserver 'longtask': tasks over 50 ms), so a send never stalls the page for long;
// and the take's size as the page keeps it.
// Run: node app/web/test/send-figures.mjs (after ./scripts/build-web). STARKEYS_SITE picks another built site; PRESSES sets the take's size.
import { launch, openPage, startAudio, startServer, waitScene, where } from './harness.mjs';

const PRESSES = Number(process.env.PRESSES ?? 500);
const KEYS = ['Key_C3', 'Key_D3', 'Key_E3', 'Key_F3', 'Key_G3', 'Key_A3', 'Key_B3', 'Key_C4'];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const { server, url } = await startServer();
const browser = await launch();
try {
  const { page } = await openPage(browser, url);
  await startAudio(page);
  await page.evaluate(() => window.starkeys.load('SceneA1'));
  await waitScene(page, 'SceneA1');
  const record = await where(page, 'TakeRecord');
  await page.touchscreen.tap(record.x, record.y);
  // Presses straight into the core, 8 a second: 500 of them in about 58 s, inside the recorder's minute.
  const gap = Math.min(100, 50000 / PRESSES);
  for (let i = 0; i < PRESSES; i++) {
    await page.evaluate((key) => window.starkeys.pressOn(key, 60), KEYS[i % KEYS.length]);
    await sleep(gap / 2);
    await page.evaluate(() => window.starkeys.releaseFinger(60));
    await sleep(gap / 2);
  }
  await page.touchscreen.tap(record.x, record.y);
  await page.waitForFunction(() => window.starkeys.keptStore().pending === 0, null, { timeout: 10000 });
  const presses = await page.evaluate(() => window.starkeys.kept().takes[0].presses);
  // The take as the page keeps it: its IndexedDB record's bytes, and the origin's use as the browser counts it.
  const recordBytes = await page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('starkeys');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const values = open.result.transaction('takes').objectStore('takes').getAll();
          values.onsuccess = () => {
            open.result.close();
            resolve(values.result.map((v) => v.byteLength));
          };
        };
      }),
  );
  const usage = await page.evaluate(async () => (await navigator.storage.estimate()).usageDetails?.indexedDB ?? null);
  console.log(`kept take record: ${recordBytes.join(', ')} bytes in IndexedDB (the origin's IndexedDB use as Chromium counts it: ${usage} bytes)`);
  // A full shelf's worth: eleven more values of the same size beside it (under keys the core never reads,
  // gone again before the send), for the browser's own count of a store of twelve such takes.
  const usage12 = await page.evaluate(
    (n) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('starkeys');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const read = db.transaction('takes').objectStore('takes').getAll();
          read.onsuccess = () => {
            const tx = db.transaction('takes', 'readwrite');
            for (let i = 1; i < n; i++) tx.objectStore('takes').put(read.result[0].slice(0), `figures-${i}`);
            tx.oncomplete = async () => {
              const used = (await navigator.storage.estimate()).usageDetails?.indexedDB ?? null;
              const clean = db.transaction('takes', 'readwrite');
              for (let i = 1; i < n; i++) clean.objectStore('takes').delete(`figures-${i}`);
              clean.oncomplete = () => (db.close(), resolve(used));
            };
          };
        };
      }),
    12,
  );
  console.log(`twelve such take records: ${12 * recordBytes[0]} bytes of values; the origin's IndexedDB use as Chromium counts it: ${usage12} bytes`);

  await page.evaluate(async () => {
    const { TakeRenderer } = await import('./take-render.js');
    const render = TakeRenderer.prototype.render;
    // When each part of the send began and ended: the core's score (from the tap), decoding, mixing.
    window.phases = {};
    TakeRenderer.prototype.render = async function (score) {
      window.phases.scored = performance.now();
      const out = await render.call(this, score);
      window.phases.mixed = performance.now();
      return out;
    };
    const play = TakeRenderer.prototype.play;
    TakeRenderer.prototype.play = function (...a) {
      window.phases.decoded ??= performance.now();
      window.phases.mixes = (window.phases.mixes ?? 0) + 1;
      return play.apply(this, a);
    };
    window.longTasks = [];
    new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map((e) => [e.startTime, e.duration]))).observe({ type: 'longtask' });
    window.handedOn = [];
    Object.defineProperty(navigator, 'canShare', { configurable: true, value: (d) => !!d && Array.isArray(d.files) });
    Object.defineProperty(navigator, 'share', { configurable: true, value: async (d) => window.handedOn.push(...d.files) });
  });
  await page.evaluate(() => window.starkeys.pressOn('ParentButton'));
  await page.waitForFunction(() => window.starkeys.describe().some((d) => d.name === 'ParentKept'), null, { timeout: 10000 });
  await page.evaluate(() => window.starkeys.releaseFinger());
  const kept = await where(page, 'ParentKept');
  await page.touchscreen.tap(kept.x, kept.y);
  await page.waitForFunction(() => window.starkeys.describe().some((d) => d.name === 'KeptSend1'), null, { timeout: 10000 });
  const send = await where(page, 'KeptSend1');
  const tapAt = await page.evaluate(() => performance.now());
  await page.touchscreen.tap(send.x, send.y);
  await page.waitForFunction(() => window.handedOn.length === 2, null, { timeout: 120000 });
  await sleep(200); // the observer hears of the last task
  const figures = await page.evaluate(() => {
    const sent = window.starkeys.sent().at(-1);
    const wav = sent.files.find((f) => f.name.endsWith('.wav'));
    const mid = sent.files.find((f) => f.name.endsWith('.mid'));
    return { renderMs: sent.renderMs, wavBytes: wav.size, midBytes: mid.size, longTasks: window.longTasks };
  });
  const seconds = (figures.wavBytes - 58) / 8 / 48000;
  const phases = await page.evaluate(() => window.phases);
  console.log(`take: ${presses} presses`);
  console.log(`WAV: ${seconds.toFixed(1)} s at 48 kHz, ${(figures.wavBytes / 1e6).toFixed(1)} MB; MIDI file: ${figures.midBytes} bytes`);
  console.log(`score and render: ${figures.renderMs.toFixed(0)} ms (clips decoded at 48 kHz ${(phases.decoded - phases.scored).toFixed(0)} ms, mixed in slices ${(phases.mixed - phases.decoded).toFixed(0)} ms, ${phases.mixes} renders of the take)`);
  console.log(`from the tap to the render (a step, the core's score of the take): ${(phases.scored - tapAt).toFixed(0)} ms`);
  const longest = figures.longTasks.length ? Math.max(...figures.longTasks.map((t) => t[1])) : 0;
  const tasks = figures.longTasks.map(([at, ms]) => `${ms.toFixed(0)} ms at +${(at - tapAt).toFixed(0)} ms`);
  console.log(`tasks over 50 ms from the tap on: ${tasks.length ? tasks.join(', ') : 'none'}${longest ? ` (longest ${longest.toFixed(0)} ms)` : ''}`);
} finally {
  await browser.close();
  server.close();
}
