// Shared by the browser tests and the measuring script: serves build/web/site, starts Debian's Chromium
// through playwright-core (headless, touch enabled) and drives the page through window.starkeys.
import { after, before } from 'node:test';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { createServer } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../../..');
export const site = path.resolve(process.env.STARKEYS_SITE ?? path.join(root, 'build/web/site'));
export const artifacts = path.join(root, 'build/web/artifacts');

// Chromium from the setting, else from PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // next name
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM=/path/to/chromium)');
}

// The page's address with the test probe asked for (?probe): window.starkeys exists only then.
export function withProbe(url) {
  const u = new URL(url);
  if (!/^https?:$/.test(u.protocol)) return url;
  u.searchParams.set('probe', '');
  return u.href;
}

// One served site and one Chromium for a whole test file: registers the file's before and after hooks; the
// returned object holds server, url and browser once the first test runs.
export function serveAndLaunch(options) {
  const shared = {};
  before(async () => {
    Object.assign(shared, await startServer());
    shared.browser = await launch(options);
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}

export async function startServer() {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`${site} is not built: run ./scripts/build-web`);
  const server = createServer(site);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export async function launch({ autoplay = true } = {}) {
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run',
    '--disable-quic', '--disable-sync'];
  if (autoplay) args.push('--autoplay-policy=no-user-gesture-required');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// A page with touch, the given language, and every console error and page error collected.
export async function openPage(browser, url, { locale = 'en-US', viewport = { width: 1280, height: 720 }, before } = {}) {
  const context = await browser.newContext({ hasTouch: true, locale, viewport, serviceWorkers: 'block' });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  if (before) await before(page, cdp);
  await page.goto(withProbe(url));
  await page.waitForFunction(() => window.starkeys && window.starkeys.ready, null, { timeout: 20000 });
  return { context, page, cdp, errors };
}

// Taps the start screen and waits until the worklet plays.
export async function startAudio(page) {
  await page.tap('#play');
  await page.waitForFunction(() => window.starkeys.marks['audio-ready'] && window.starkeys.audioState() === 'running');
}

// Where to touch a drawn object (by name or tag), in CSS pixels; keys are touched low, clear of the black keys.
export async function where(page, name, fy = name.startsWith('Key_') ? 0.2 : 0.5) {
  const at = await page.evaluate(({ n, f }) => window.starkeys.find(n, f), { n: name, f: fy });
  if (!at) throw new Error(`nothing named or tagged ${name} is drawn in ${await page.evaluate(() => window.starkeys.scene())}`);
  return at;
}

export async function tapObject(page, name) {
  const at = await where(page, name);
  await page.touchscreen.tap(at.x, at.y);
  return at;
}

export async function waitScene(page, scene) {
  await page.waitForFunction((s) => window.starkeys.scene() === s && !window.starkeys.pending(), scene, { timeout: 20000 });
  // One more step so the new scene is drawn.
  await page.evaluate(() => window.starkeys.afterSteps(1));
}

// Fingers down / up through CDP: several touch points in one event make a chord.
export async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

export function saveArtifact(name, data) {
  fs.mkdirSync(artifacts, { recursive: true });
  fs.writeFileSync(path.join(artifacts, name), data);
}
