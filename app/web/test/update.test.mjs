// Publishing a new version reaches a page that stays open: the site is built into a folder of its own and
// served with its service worker on; a rebuild with a new build id is found when the page comes back into
// view, waits while the toy is away from the title screen, and runs there without a manual reload.
// Run by scripts/test.d/60-browser.sh after build-web (it needs build/web/web-out and build/bank).
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { createServer } from '../serve.mjs';
import { launch, root, withProbe } from './harness.mjs';

const site = path.join(root, 'build/web/update-site');

// Builds the site into `site` exactly as scripts/build-web does, under the given build id; in another process,
// so the server goes on answering meanwhile, as a real one would.
async function publish(buildId) {
  await promisify(execFile)(process.execPath, [
    path.join(root, 'app/web/build-site.mjs'),
    '--bank', path.join(root, 'build/bank'),
    '--modules', path.join(root, 'build/web/web-out'),
    '--cache', path.join(root, 'build/web/opus-cache'),
    '--out', site,
    '--build-id', buildId,
  ]);
  return fs.readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const VERSION = '([0-9a-f]+)'/)[1];
}

let server;
let url;
let browser;

before(async () => {
  await publish('first');
  server = createServer(site);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const running = (page) => page.evaluate(() => document.querySelector('meta[name="starkeys-version"]').content);
const waitReady = (page) => page.waitForFunction(() => window.starkeys && window.starkeys.ready, null, { timeout: 20000 });
const hasWaitingWorker = (page) =>
  page.evaluate(async () => Boolean((await navigator.serviceWorker.getRegistration())?.waiting));

test('a new version reaches the open page at the title screen, without a manual reload', { timeout: 280000 }, async () => {
  const context = await browser.newContext({ hasTouch: true, serviceWorkers: 'allow' });
  const errors = [];
  try {
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    await page.goto(withProbe(url));
    await waitReady(page);
    // The first visit installs the worker, which takes the page over (offline from now on).
    await page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated', null, { timeout: 60000 });
    const first = await running(page);
    const title = await page.evaluate(() => window.starkeys.scene());
    const elsewhere = (await page.evaluate(() => window.starkeys.scenes())).find((s) => s !== title);
    assert.ok(await page.evaluate((s) => window.starkeys.load(s), elsewhere), `scene ${elsewhere} exists`);
    await page.waitForFunction((s) => window.starkeys.scene() === s && !window.starkeys.pending(), elsewhere);

    const second = await publish('second');
    assert.notEqual(second, first, 'a new build id makes a new version');
    // The tablet wakes: the page looks for an update, the new version installs and waits.
    await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    // Chromium (headless, driven by playwright) holds an update check made within about a minute of the
    // worker's install until that minute is over; later checks take a moment (the last round below).
    for (let i = 0; i < 1200 && !(await hasWaitingWorker(page)); i++) await page.waitForTimeout(100);
    assert.ok(await hasWaitingWorker(page), 'the new version installed after the page came into view');

    // Away from the title screen nothing changes under the child's fingers.
    await page.waitForTimeout(1500);
    assert.equal(await running(page), first);
    assert.equal(await page.evaluate(() => window.starkeys.scene()), elsewhere);

    // Back on the title screen the page takes the new version by itself.
    const reloaded = page.waitForEvent('load', { timeout: 20000 });
    assert.ok(await page.evaluate((s) => window.starkeys.load(s), title));
    await reloaded;
    await waitReady(page);
    assert.equal(await running(page), second);
    assert.equal(await page.evaluate(() => window.starkeys.scene()), title);
    const shells = await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('starkeys-shell-')));
    assert.deepEqual(shells, ['starkeys-shell-' + second], 'only the new version is kept');

    // On the title screen a newer version is taken as soon as it has installed.
    const third = await publish('third');
    const reloadedAgain = page.waitForEvent('load', { timeout: 120000 });
    await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    await reloadedAgain;
    await waitReady(page);
    assert.equal(await running(page), third);
    assert.deepEqual(errors, [], 'console errors');
  } finally {
    await context.close();
  }
});
