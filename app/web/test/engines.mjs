// One small driver per browser engine, all with the same face, so the browser tests run unchanged in
// Chromium (playwright-core), Firefox (puppeteer-core over WebDriver BiDi) and WebKit (WebKitGTK's
// MiniBrowser through WebKitWebDriver, plain W3C WebDriver over HTTP, under xvfb-run).
//
//   const engine = await engines.firefox.start();
//   const tab = await engine.open(url, { viewport: { width: 1024, height: 768 } });
//   await tab.eval((n) => window.starkeys.find(n), 'Key_C3');
//
// A tab: eval(fn, arg) runs fn(arg) in the page (awaited, JSON back, no user activation in Firefox);
// waitFor(fn, arg, ms); tap(x, y) is a real touch (WebKit's driver makes it a mouse click);
// touchStart(points) puts fingers down beside those already down, touchMove(points) moves them,
// touchLift(ids) lifts some and touchEnd() all (WebKit: script-dispatched pointer events,
// `scriptedFingers`); resize(w, h, dpr); screenshot(); goto(url); errors(); close().
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { artifacts, chromiumPath, withProbe } from './harness.mjs';

const CHROMIUM_ARGS = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--no-first-run', '--disable-quic', '--disable-sync'];
const MINIBROWSER = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// WebKitGTK's web process has been seen to stop on one of WebKit's own assertions (the kernel logs an invalid
// opcode inside libwebkit2gtk), a few times in an hour of tests and soak on a loaded machine; its driver then
// answers that the session is gone ("page crash or hang", "invalid session id"). The test's `body` runs once
// more then, in a tab of its own, and the loss is said on stderr so it stays seen; any other failure, and a
// second loss, fail as they are.
export async function againIfWebKitLost(body) {
  try {
    return await body();
  } catch (e) {
    const message = String(e?.message ?? e);
    if (!/^webkit .*(page crash or hang|invalid session id)/.test(message)) throw e;
    console.error(`webkit: the browser lost the page (${message.split('\n')[0]}); the test runs once more`);
    return body();
  }
}

const expression = (fn, arg) => `(${fn})(${JSON.stringify(arg ?? null)})`;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls fn(arg) until it returns something truthy.
async function waitFor(tab, fn, arg, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await tab.eval(fn, arg);
    if (value) return value;
    if (Date.now() > end) throw new Error(`${tab.engine}: timed out after ${timeout} ms waiting for ${fn}`);
    await sleep(25);
  }
}

// ---- Chromium: playwright-core with Debian's chromium ----

async function startChromium({ autoplay = true } = {}) {
  const args = [...CHROMIUM_ARGS];
  if (autoplay) args.push('--autoplay-policy=no-user-gesture-required');
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });
  return {
    name: 'chromium',
    scriptedFingers: false,
    canInit: true,
    locales: ['en-US', 'ja-JP'],
    // init: { fn, arg } run in the page before its own scripts, at every load (not in WebKit's driver).
    async open(url, { locale = 'en-US', viewport = { width: 1280, height: 720 }, dpr = 1, serviceWorkers = false, init } = {}) {
      const context = await browser.newContext({
        hasTouch: true,
        locale,
        viewport,
        deviceScaleFactor: dpr,
        serviceWorkers: serviceWorkers ? 'allow' : 'block',
      });
      const page = await context.newPage();
      if (init) await page.addInitScript(init.fn, init.arg);
      const errors = [];
      page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      page.on('pageerror', (e) => errors.push(e.message));
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
      // The driver takes every finger on the screen at a start or a move, presses those new since the last
      // and keeps the others down, so the fingers down are kept here and sent whole; an end lifts the fingers
      // it names (Chromium 156), or all of them when it names none.
      const down = new Map(); // id -> point
      const point = ([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 });
      const touch = (type, points) => {
        if (type === 'touchEnd') down.clear();
        for (const [i, p] of points.entries()) down.set(p.id ?? i, p);
        return cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [...down].map(point) });
      };
      const tab = {
        engine: 'chromium',
        eval: (fn, arg) => page.evaluate(expression(fn, arg)),
        waitFor: (fn, arg, timeout) => waitFor(tab, fn, arg, timeout),
        tap: (x, y) => page.touchscreen.tap(x, y),
        touchStart: (points) => touch('touchStart', points),
        touchMove: (points) => touch('touchMove', points),
        touchEnd: () => touch('touchEnd', []),
        async touchLift(ids) {
          const lifted = ids.filter((id) => down.has(id)).map((id) => point([id, down.get(id)]));
          ids.forEach((id) => down.delete(id));
          if (lifted.length) await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: lifted });
        },
        async resize(width, height, scale = dpr) {
          if (scale !== dpr) throw new Error('chromium: open a new tab for another pixel ratio');
          await page.setViewportSize({ width, height });
        },
        screenshot: () => page.screenshot(),
        goto: (u) => page.goto(withProbe(u)),
        errors: () => errors,
        close: () => context.close(),
      };
      await page.goto(withProbe(url));
      return tab;
    },
    stop: () => browser.close(),
  };
}

// ---- Firefox: puppeteer-core over WebDriver BiDi ----

// The page's language is the browser's: one language per launch. Service workers are off unless the file
// asks for them, as Chromium's tabs block them unless a tab asks: a worker serving a sound pack that a reload
// cancels makes Firefox log an error for the page that is gone, which a test would take for the page's own.
async function startFirefox({ language = 'ja-JP', serviceWorkers = false } = {}) {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    // Without a sound device only the mock audio backend lets resume() settle.
    extraPrefsFirefox: {
      'media.cubeb.force_mock_context': true,
      'intl.accept_languages': `${language}, ${language.slice(0, 2)}`,
      'dom.serviceWorkers.enabled': serviceWorkers,
    },
  });
  const bidi = browser.connection;
  return {
    name: 'firefox',
    scriptedFingers: false,
    canInit: true,
    locales: [language],
    async open(url, { viewport = { width: 1280, height: 720 }, dpr = 1, init } = {}) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      if (init) await page.evaluateOnNewDocument(init.fn, init.arg);
      const errors = [];
      page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      page.on('pageerror', (e) => errors.push(e.message));
      const target = { context: page.mainFrame()._id };
      const down = new Set(); // finger ids down
      const act = (actions) => bidi.send('input.performActions', { context: target.context, actions });
      const finger = (id, steps) => ({ type: 'pointer', id: `finger${id}`, parameters: { pointerType: 'touch' }, actions: steps });
      const at = (p) => ({ type: 'pointerMove', x: Math.round(p.x), y: Math.round(p.y) });
      const tab = {
        engine: 'firefox',
        // Through BiDi without user activation: only the test's touches count as gestures.
        async eval(fn, arg) {
          const { result } = await bidi.send('script.evaluate', {
            expression: `Promise.resolve(${expression(fn, arg)}).then((v) => JSON.stringify(v === undefined ? null : v))`,
            target,
            awaitPromise: true,
            userActivation: false,
          });
          if (result.type === 'exception') throw new Error(`firefox: ${result.exceptionDetails.text}`);
          return JSON.parse(result.result.value);
        },
        waitFor: (fn, arg, timeout) => waitFor(tab, fn, arg, timeout),
        tap: (x, y) => act([finger('tap', [at({ x, y }), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }])]),
        // A second finger must go down at least one tick after the first.
        touchStart(points) {
          const ids = points.map((p, i) => p.id ?? i);
          ids.forEach((id) => down.add(id));
          return act(points.map((p, k) =>
            finger(ids[k], [at(p), ...Array.from({ length: k }, () => ({ type: 'pause' })), { type: 'pointerDown', button: 0 }])));
        },
        touchMove: (points) => act(points.map((p, i) => finger(p.id ?? i, [at(p)]))),
        touchEnd() {
          const ids = [...down];
          down.clear();
          return act(ids.map((id) => finger(id, [{ type: 'pointerUp', button: 0 }])));
        },
        touchLift(ids) {
          ids.forEach((id) => down.delete(id));
          return act(ids.map((id) => finger(id, [{ type: 'pointerUp', button: 0 }])));
        },
        resize: (width, height, scale = dpr) => page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: true }),
        screenshot: () => page.screenshot(),
        goto: (u) => page.goto(withProbe(u)),
        errors: () => errors,
        close: () => context.close(),
      };
      await tab.resize(viewport.width, viewport.height, dpr);
      await page.goto(withProbe(url));
      return tab;
    },
    stop: () => browser.close(),
  };
}

// ---- WebKit: WebKitWebDriver under xvfb-run, W3C WebDriver over HTTP ----

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function startWebKit() {
  if (!fs.existsSync(MINIBROWSER)) throw new Error(`no MiniBrowser at ${MINIBROWSER} (webkit2gtk-driver; or set MINIBROWSER)`);
  const port = await freePort();
  // The driver's and the browsers' own output, kept: a crashed web process says why only there.
  fs.mkdirSync(artifacts, { recursive: true });
  const logPath = path.join(artifacts, `webkit-driver-${port}.log`);
  const log = fs.openSync(logPath, 'w');
  // Its own process group, so stopping it takes Xvfb along. LANG gives the page its language. -noreset: a
  // server left without clients resets, and a browser starting meanwhile cannot open the display.
  const driver = spawn('xvfb-run', ['-a', '-s', '-screen 0 1920x1280x24 -nolisten tcp -noreset', 'WebKitWebDriver', `--port=${port}`], {
    env: { ...process.env, LANG: 'ja_JP.UTF-8', LC_ALL: 'ja_JP.UTF-8' },
    stdio: ['ignore', log, log],
    detached: true,
  });
  fs.closeSync(log);
  const base = `http://127.0.0.1:${port}`;
  async function wd(method, route, body) {
    // A driver that never answers (a browser that could not start) fails the test instead of hanging the run.
    const r = await fetch(base + route, {
      signal: AbortSignal.timeout(60000),
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await r.json();
    if (json.value && json.value.error) {
      throw new Error(`webkit ${method} ${route}: ${json.value.error}: ${json.value.message} (driver log: ${logPath})`);
    }
    return json.value;
  }
  const ready = Date.now() + 20000;
  for (;;) {
    try {
      if ((await wd('GET', '/status')).ready) break;
    } catch {
      if (Date.now() > ready) throw new Error(`webkit: WebKitWebDriver did not start (driver log: ${logPath})`);
    }
    await sleep(50);
  }
  let chrome = null; // window size minus page size
  let S = null; // the open tab's session

  // A tab is a session of its own, a fresh MiniBrowser, as a tablet opening the toy. Ending the session at
  // close takes that browser down, so a web process lost in one test (WebKitGTK once lost one while a
  // page navigated away after its test had passed) cannot fail the tests after it.
  return {
    name: 'webkit',
    scriptedFingers: true,
    locales: ['ja-JP'], // LANG of the driver (the only generated locale besides C)
    async open(url, { viewport = { width: 1280, height: 720 } } = {}) {
      if (S) throw new Error('webkit: one tab at a time');
      const session = await wd('POST', '/session', {
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } },
      });
      const own = `/session/${session.sessionId}`;
      S = own;
      const run = async (fn, arg) => {
        const request = {
          script: `const done = arguments[arguments.length - 1];
            Promise.resolve().then(() => ${expression(fn, arg)})
              .then((v) => done({ v: JSON.stringify(v === undefined ? null : v) }), (e) => done({ e: String(e && e.stack || e) }));`,
          args: [],
        };
        let out;
        try {
          out = await wd('POST', `${own}/execute/async`, request);
        } catch (e) {
          // WebKitWebDriver now and then answers a finished script with "Could not parse script result"
          // although the page is fine (seen in about one full run in three, in different tests each time):
          // that answer alone is asked again, once.
          if (!String(e.message).includes('Could not parse script result')) throw e;
          out = await wd('POST', `${own}/execute/async`, request);
        }
        if (out.e) throw new Error(`webkit: ${out.e}`);
        return JSON.parse(out.v);
      };
      // Console errors: the driver does not report them, so the page's console.error is wrapped after each load.
      const watchConsole = () =>
        run(() => {
          window.__consoleErrors = [];
          const original = console.error.bind(console);
          console.error = (...a) => {
            window.__consoleErrors.push(a.map(String).join(' '));
            original(...a);
          };
        });
      const fingers = new Map(); // id -> last point
      const pointer = (type, p, id, primary) =>
        run(({ type, x, y, id, primary }) => {
          const stage = document.getElementById('stage');
          stage.dispatchEvent(new PointerEvent(type, {
            pointerId: 100 + id, pointerType: 'touch', isPrimary: primary, clientX: x, clientY: y,
            button: type === 'pointermove' ? -1 : 0, buttons: type === 'pointerup' ? 0 : 1, bubbles: true, cancelable: true,
          }));
        }, { type, x: p.x, y: p.y, id, primary });
      const tab = {
        engine: 'webkit',
        eval: run,
        waitFor: (fn, arg, timeout) => waitFor(tab, fn, arg, timeout),
        tap: (x, y) =>
          wd('POST', `${own}/actions`, {
            actions: [{ type: 'pointer', id: 'tap', parameters: { pointerType: 'touch' }, actions: [
              { type: 'pointerMove', x: Math.round(x), y: Math.round(y) }, { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }],
          }),
        async touchStart(points) {
          for (const [k, p] of points.entries()) {
            const id = p.id ?? k;
            fingers.set(id, p);
            await pointer('pointerdown', p, id, fingers.size === 1);
          }
        },
        async touchMove(points) {
          for (const [k, p] of points.entries()) {
            const id = p.id ?? k;
            fingers.set(id, p);
            await pointer('pointermove', p, id, false);
          }
        },
        async touchEnd() {
          for (const [id, p] of fingers) await pointer('pointerup', p, id, false);
          fingers.clear();
        },
        async touchLift(ids) {
          for (const id of ids) {
            if (fingers.has(id)) await pointer('pointerup', fingers.get(id), id, false);
            fingers.delete(id);
          }
        },
        async resize(width, height) {
          if (!chrome) {
            const size = await run(() => [outerWidth - innerWidth, outerHeight - innerHeight]);
            chrome = { w: size[0], h: size[1] };
          }
          await wd('POST', `${own}/window/rect`, { width: width + chrome.w, height: height + chrome.h });
          await waitFor(tab, ([w, h]) => innerWidth === w && innerHeight === h, [width, height], 5000);
        },
        screenshot: async () => Buffer.from(await wd('GET', `${own}/screenshot`), 'base64'),
        async goto(u) {
          await wd('POST', `${own}/url`, { url: withProbe(u) });
          await watchConsole();
        },
        errors: () => run(() => window.__consoleErrors ?? []),
        async close() {
          if (S !== own) return;
          S = null;
          await wd('DELETE', own);
        },
      };
      try {
        await tab.goto('about:blank');
        await tab.resize(viewport.width, viewport.height);
        await tab.goto(url);
      } catch (e) {
        await tab.close().catch(() => {});
        throw e;
      }
      return tab;
    },
    async stop() {
      if (S) await wd('DELETE', S).catch(() => {});
      S = null;
      try {
        process.kill(-driver.pid);
      } catch {
        // already gone
      }
    },
  };
}

export const engines = { chromium: startChromium, firefox: startFirefox, webkit: startWebKit };
