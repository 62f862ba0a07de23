// Browser test of the service worker's background fetch of the sound bank (app/web/static/sw.js, with
// sound-traffic.js on the page) on a first visit over a slow link, throttled at the server (slow-link.mjs) so
// the worker's own fetches are slowed as much as the page's: the worker's fetches of the bank (they carry its
// background header) never overlap the page's own sound fetches, neither while the first screens load nor
// when the child goes to a screen whose sounds are still missing while the worker is filling (its fetch under
// way is cut off, and it goes on once the screen has its sounds); in the end every sound of the bank is stored.
// A worker stopped in the middle goes on at the next visit, fetching again none it had stored.
// The same case in Chromium, Firefox and WebKit (STARKEYS_ENGINES picks); run by scripts/test.d/60-browser.sh.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { engines } from './engines.mjs';
import { launch, withProbe } from './harness.mjs';
import { startSlowSite } from './slow-link.mjs';

const selected = (process.env.STARKEYS_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);
const RATE = 256 * 1024; // bytes a second: the bank (4.4 MB) takes about 20 s
// Before each answer, as a slow link's round trip: the drums' small files each take that long.
const LATENCY_MS = 150;
// Competing is sharing the link: a background answer's bytes sent while a page's answer is sending its own. (A
// cut connection's close reaches the server after the page's next request has, on another connection: seen 24 ms
// late on a busy machine, while the page's answer starts only a round trip later.) Slices of both may interleave
// for the time one slice takes.
const SLICE_MS = (1024 / RATE) * 1000;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const isSound = (e) => e.path.includes('/sounds/') && !e.path.endsWith('.json');

async function until(what, check, timeout) {
  const end = Date.now() + timeout;
  while (!check()) {
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await sleep(20);
  }
}

// The page's own sound fetches whose bytes a background fetch's bytes shared the link with.
function overlaps(log) {
  const found = [];
  for (const page of log.filter((e) => isSound(e) && !e.background)) {
    for (const bg of log.filter((e) => e.background)) {
      if (bg.firstByte === null || page.firstByte === null) continue;
      if (bg.firstByte < page.lastByte - SLICE_MS && page.firstByte + SLICE_MS < bg.lastByte) {
        const span = (e) => `[${e.firstByte.toFixed(0)}, ${e.lastByte.toFixed(0)}]`;
        found.push(`${bg.path} ${span(bg)} over ${page.path} ${span(page)}`);
      }
    }
  }
  return found;
}

// Waits until a background fetch is under way, then takes the page to `scene`, some of whose sounds are still
// missing, and waits until it is up (its sounds in). Returns the page's own sound fetches it made.
async function enterWhileFilling(tab, slow, scene) {
  await until('a background fetch under way', () => slow.log.some((e) => e.background && e.end === null), 60000);
  const missing = await tab.eval(async (s) => {
    const stored = new Set(await window.starkeys.storedFiles());
    return window.starkeys.soundFiles(s).filter((f) => !stored.has(f));
  }, scene);
  assert.ok(missing.length > 0, `${scene}: some sounds still missing`);
  const since = slow.log.length;
  assert.ok(await tab.eval((s) => window.starkeys.load(s), scene));
  await tab.waitFor((s) => window.starkeys.scene() === s && !window.starkeys.pending(), scene, 60000);
  const own = slow.log.slice(since).filter((e) => isSound(e) && !e.background);
  assert.ok(own.length > 0, `${scene}: the page fetched its sounds over the network`);
  return own;
}

for (const name of selected) {
  if (!engines[name]) throw new Error(`unknown engine ${name} (chromium, firefox, webkit)`);
  describe(name, { concurrency: 1 }, () => {
    test('on a slow first visit the worker stores the bank only while no screen fetches its sounds', { timeout: 240000 }, async () => {
      const slow = await startSlowSite({ bytesPerSecond: RATE, latencyMs: LATENCY_MS });
      const engine = await engines[name]({ serviceWorkers: true });
      try {
        const tab = await engine.open(slow.url, { serviceWorkers: true });
        try {
          await tab.waitFor(() => window.starkeys && window.starkeys.ready, null, 60000);
          await tab.waitFor(() => Boolean(navigator.serviceWorker.controller), null, 60000);
          // The drums while the worker begins the bank (its drums come first), then the songs while it fetches
          // the songs' tracks: it gives way, goes on once the screen has its sounds, and gives way again.
          const drums = await enterWhileFilling(tab, slow, 'DDramu');
          const drumsDone = Math.max(...drums.map((e) => e.end));
          await until('the worker going on after the drums', () => slow.log.some((e) => e.background && e.start > drumsDone), 30000);
          await enterWhileFilling(tab, slow, 'Scene2');
          await tab.waitFor(() => window.starkeys.bankStored(), null, 120000);
          assert.deepEqual(overlaps(slow.log), [], 'background fetches over the page\'s own');
          assert.ok(slow.log.some((e) => e.background && e.cut), 'a background fetch under way was cut off');
          const background = slow.log.filter((e) => e.background);
          assert.ok(background.every(isSound), 'the worker fetches only sounds in the background');
          assert.deepEqual([...(await tab.errors()), ...(await tab.eval(() => window.starkeys.errors))], [], 'console errors');
        } finally {
          await tab.close();
        }
      } finally {
        await engine.stop();
        slow.close();
      }
    });
  });
}

// Chromium alone can stop a service worker from outside (DevTools' ServiceWorker domain).
if (selected.includes('chromium')) {
  test('chromium: a worker stopped in the middle of the bank goes on at the next visit', { timeout: 240000 }, async () => {
    const slow = await startSlowSite({ bytesPerSecond: RATE, latencyMs: LATENCY_MS });
    const browser = await launch();
    try {
      const context = await browser.newContext({ serviceWorkers: 'allow' });
      const page = await context.newPage();
      const errors = [];
      page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      page.on('pageerror', (e) => errors.push(e.message));
      const cdp = await context.newCDPSession(page);
      await cdp.send('ServiceWorker.enable');
      await page.goto(withProbe(slow.url));
      await page.waitForFunction(() => window.starkeys?.ready && navigator.serviceWorker.controller, null, { timeout: 60000 });
      const done = () => slow.log.filter((e) => e.background && e.status === 200 && !e.cut);
      await until('three sounds stored in the background', () => done().length >= 3, 60000);
      await cdp.send('ServiceWorker.stopAllWorkers');
      const storedBefore = await page.evaluate(() => window.starkeys.storedFiles());
      assert.equal(await page.evaluate(() => window.starkeys.bankStored()), false, 'stopped before the end');
      const stoppedAt = slow.log.length;
      // The worker stays stopped while the page says nothing; the next visit starts it.
      await page.waitForTimeout(1000);
      assert.deepEqual(slow.log.slice(stoppedAt).filter((e) => e.background), [], 'nothing fetched while stopped');
      await page.reload();
      await page.waitForFunction(() => window.starkeys?.ready, null, { timeout: 60000 });
      for (const end = Date.now() + 120000; !(await page.evaluate(() => window.starkeys.bankStored())); await sleep(100)) {
        assert.ok(Date.now() < end, 'the bank stored within two minutes');
      }
      const again = slow.log.slice(stoppedAt).filter((e) => e.background).map((e) => e.path.split('/').pop());
      assert.ok(again.length > 0, 'the next visit fetched the rest');
      assert.deepEqual(again.filter((f) => storedBefore.includes(f)), [], 'sounds stored before fetched again');
      assert.deepEqual(overlaps(slow.log), [], 'background fetches over the page\'s own');
      assert.deepEqual(errors, []);
      await context.close();
    } finally {
      await browser.close();
      slow.close();
    }
  });
}
