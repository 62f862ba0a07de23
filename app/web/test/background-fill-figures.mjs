// Figures of the service worker's background fetch of the sound bank on a first visit over a slow link
// (printed, not asserted), in headless Chromium, throttled at the server (slow-link.mjs: 1.6 Mbit/s shared by
// every transfer, 150 ms before each answer). Two figures per case:
//   - the first visit's keyboards: from the navigation until the four keyboards' sound packs are in (the
//     title fetches them for the first tap);
//   - the songs' screen (3.2 MB of tracks), entered once the keyboards are in and the case's worker is at
//     work: from the tap to its sounds in, and the other bytes the server sent meanwhile (the worker's).
// The cases: no service worker; this worker storing the bank in the background (it gives way to the screen);
// this worker installing (it stores the app shell, 0.3 MB, before it is active); and the site as it was
// before the bank was stored in the background (a copy of the site with that put back: the page registers
// the worker as it starts, and the install stores the shell and then the whole bank, two at a time).
// Run: node app/web/test/background-fill-figures.mjs (after ./scripts/build-web). STARKEYS_SITE picks another
// built site; RUNS sets the runs per case (2 by default).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, site, withProbe } from './harness.mjs';
import { startSlowSite } from './slow-link.mjs';

const RUNS = Number(process.env.RUNS ?? 2);
const LINK = { bytesPerSecond: 1.6e6 / 8, latencyMs: 150 };
const SONGS = 'Scene2';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(check, timeout = 180000) {
  for (const end = Date.now() + timeout; !(await check()); await sleep(20)) {
    if (Date.now() > end) throw new Error('timed out');
  }
}

// Replaces `from` by `to` in a built file, which must hold it.
function patch(file, from, to) {
  const text = fs.readFileSync(file, 'utf8');
  if (!text.includes(from)) throw new Error(`${path.basename(file)} is not as this script knows it`);
  fs.writeFileSync(file, text.replace(from, to));
}

// A copy of the built site as it was before the bank was stored in the background.
function siteBefore() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'starkeys-bank-in-install-'));
  fs.cpSync(site, dir, { recursive: true });
  patch(path.join(dir, 'main.js'), 'keepUpToDate(() => safeToUpdate(title), app.bank.prefetchKeyboards());',
    'keepUpToDate(() => safeToUpdate(title));\n  app.bank.prefetchKeyboards();');
  const shellLine = "await shell.addAll(SHELL.map((url) => new Request(url, { cache: 'reload' })));";
  patch(path.join(dir, 'sw.js'), shellLine, `${shellLine}
      const bank = await (await shell.match('sounds/bank.json')).json();
      const sounds = await caches.open(SOUND_CACHE);
      const missing = [];
      for (const file of new Set(bank.clips.map((c) => 'sounds/' + c.file))) {
        if (!(await sounds.match(file))) missing.push(file);
      }
      const worker = async () => {
        while (missing.length) await sounds.add(new Request(missing.shift(), { cache: 'no-cache' }));
      };
      await Promise.all([worker(), worker()]);`);
  return dir;
}

const open = (log) => log.filter((e) => e.end === null);
const isSound = (e) => e.path.includes('/sounds/') && !e.path.endsWith('.json');

const CASES = [
  { name: 'no service worker', workers: 'block', when: async () => true },
  {
    name: 'this worker storing the bank',
    workers: 'allow',
    when: async (page, slow) =>
      (await page.evaluate(() => Boolean(navigator.serviceWorker.controller))) && open(slow.log).some((e) => e.background),
  },
  {
    name: 'this worker installing',
    workers: 'allow',
    when: async (page, slow) => slow.log.some((e) => e.path === '/sw.js') && open(slow.log).length > 0,
  },
  {
    name: 'before: the bank in the install',
    workers: 'allow',
    root: siteBefore,
    when: async (page, slow) => open(slow.log).some((e) => isSound(e)),
  },
];

const browser = await launch();
const made = [];
try {
  for (const c of CASES) {
    const root = c.root ? c.root() : site;
    if (c.root) made.push(root);
    for (let run = 1; run <= RUNS; run++) {
      const slow = await startSlowSite({ ...LINK, root });
      const context = await browser.newContext({ serviceWorkers: c.workers });
      try {
        const page = await context.newPage();
        const navigated = slow.now();
        await page.goto(withProbe(slow.url));
        await page.waitForFunction(() => window.starkeys?.ready, null, { timeout: 180000 });
        const packs = () => slow.log.filter((e) => e.path.endsWith('.pack') && !e.background);
        await until(() => packs().length >= 4 && packs().every((e) => e.end !== null && !e.cut));
        const keyboards = Math.max(...packs().map((e) => e.end)) - navigated;

        await until(() => c.when(page, slow));
        const since = slow.log.length;
        const t0 = slow.now();
        await page.evaluate((s) => window.starkeys.load(s), SONGS);
        await page.waitForFunction((s) => window.starkeys.scene() === s && !window.starkeys.pending(), SONGS, {
          timeout: 180000,
          polling: 20,
        });
        const t1 = slow.now();
        const own = slow.log.slice(since).filter((e) => isSound(e) && !e.background);
        const ownBytes = own.reduce((n, e) => n + e.bytes, 0);
        // Other bytes sent while the screen loaded, each transfer's in proportion to its time inside.
        let others = 0;
        for (const e of slow.log.filter((x) => !own.includes(x))) {
          const end = e.end ?? t1;
          const inside = Math.max(0, Math.min(end, t1) - Math.max(e.start, t0));
          if (inside > 0 && end > e.start) others += (e.bytes * inside) / (end - e.start);
        }
        console.log(`${c.name}, run ${run}: keyboards' sounds in ${keyboards.toFixed(0)} ms from the navigation; ` +
          `songs' screen ${(t1 - t0).toFixed(0)} ms from the tap to its sounds (${(ownBytes / 1e6).toFixed(2)} MB ` +
          `fetched, ${(others / 1e6).toFixed(2)} MB of others meanwhile)`);
      } finally {
        await context.close();
        slow.close();
      }
    }
  }
} finally {
  await browser.close();
  for (const dir of made) fs.rmSync(dir, { recursive: true, force: true });
}
