// Figures for the web app in headless Chromium (printed, not asserted). Run through scripts/measure-web.
//  1. Touch to first sound, StarKeys (latencyHint 0) beside a plain reference page (test/reference/: one
//     sampled note started on pointerdown through an AudioBufferSourceNode) in two forms: as a plain page
//     is written (the browser's default latency; the goal is measured against it) and asking for
//     latencyHint 0 (the floor any page reaches). One run, taps interleaved page by page: idle (nothing
//     moving) and busy (StarKeys: a tap 150-400 ms earlier still has its effects flying; the references: a
//     canvas animation costing about what StarKeys' busy frames cost). One probe for both pages: an AudioWorklet in front of the destination (onset-probe.js) that
//     reports the first sample above silence after it is armed. Each tap waits for silence, then a random
//     0-67 ms (so taps fall anywhere against frames, steps and audio callbacks), arms the probe and touches
//     through CDP. Split: input wait (event timeStamp to the first pointerdown listener), handler (first to
//     last listener), audio wait (handler end to the first sample rendered). Self-check: a note the
//     reference schedules 50 ms late must read 50 ms later.
//  2. Cold start, first visit, no cache, plain and throttled (1.6 Mbit/s, 150 ms round trip, CPU 4x slower):
//     navigation to the title taking touches, then entering the piano screen at once or after 3 s on the
//     title, to its first key sounding.
// STARKEYS_SITE picks another built site (e.g. an older build to compare); TAPS sets the taps per case.
import { launch, openPage, startAudio, tapObject, touch, waitScene, where } from './harness.mjs';
import { installProbe, PROBE_URL, startMeasureServer } from './measure-probe.mjs';

const PIANO = 'SceneA1';
const KEY = 'Key_C3'; // the reference plays the same clip (piano/C3)
const OTHER_KEYS = ['Key_E3', 'Key_G3', 'Key_A3', 'Key_F3'];
const TAPS = Number(process.env.TAPS ?? 100);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const pick = (a, b) => a + Math.random() * (b - a);

async function openOurs(browser, url) {
  const { page, cdp, errors, context } = await openPage(browser, url, {
    before: (p) => p.addInitScript(installProbe, PROBE_URL),
  });
  await startAudio(page);
  await page.evaluate((s) => window.starkeys.load(s), PIANO);
  await waitScene(page, PIANO);
  await page.waitForFunction(() => window.__onset.node);
  const key = await where(page, KEY);
  const others = [];
  for (const k of OTHER_KEYS) others.push(await where(page, k));
  return { name: 'StarKeys', page, cdp, errors, context, key, others };
}

async function openReference(browser, url, { name, query }) {
  const context = await browser.newContext({ hasTouch: true, viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.addInitScript(installProbe, PROBE_URL);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.goto(url + '__measure/reference/index.html' + query);
  await page.evaluate(() => window.reference.ready);
  await page.waitForFunction(() => window.__onset.node);
  return { name, reference: true, page, cdp, errors, context, key: { x: 640, y: 360 } };
}

// The screen's drawn items, to tell when nothing moves any more.
const still = async (page) => {
  let last = await page.evaluate(() => JSON.stringify(window.starkeys.describe()));
  for (let stable = 0; stable < 300; ) {
    await sleep(50);
    const now = await page.evaluate(() => JSON.stringify(window.starkeys.describe()));
    stable = now === last ? stable + 50 : 0;
    last = now;
  }
};

const silence = async (p) => {
  if (p.reference) await p.page.evaluate(() => window.reference.stopAll());
  else await p.page.evaluate(() => window.starkeys.stopSounds());
  await p.page.waitForFunction(() => window.__onset.quiet, null, { polling: 5 });
};

// One measured tap: silence, a random wait, arm, touch, the onset, let go. Returns the split in ms.
async function tap(p, id) {
  await silence(p);
  await sleep(pick(0, 67));
  const downs = await p.page.evaluate((n) => (window.__onset.arm(n), window.__onset.downs.length), id);
  await touch(p.cdp, 'touchStart', [p.key]);
  await p.page.waitForFunction((n) => window.__onset.onsets.some((o) => o.id === n), id, { polling: 5, timeout: 5000 });
  const r = await p.page.evaluate(
    ({ n, d }) => ({
      onset: window.__onset.onsets.find((o) => o.id === n),
      down: window.__onset.downs[d],
      origin: performance.timeOrigin,
    }),
    { n: id, d: downs },
  );
  await touch(p.cdp, 'touchEnd', []);
  // The worklet's Date.now() counts whole milliseconds: the render happened within the next one.
  const sound = r.onset.date + 0.5 - r.origin;
  return {
    total: sound - r.down.stamp,
    input: r.down.start - r.down.stamp,
    handler: r.down.end - r.down.start,
    audio: sound - r.down.end,
  };
}

const pct = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};
const f1 = (x) => x.toFixed(1).padStart(5);

function summary(rows) {
  const col = (k) => rows.map((r) => r[k]);
  return {
    median: pct(col('total'), 0.5),
    p95: pct(col('total'), 0.95),
    worst: Math.max(...col('total')),
    input: pct(col('input'), 0.5),
    inputP95: pct(col('input'), 0.95),
    handler: pct(col('handler'), 0.5),
    audio: pct(col('audio'), 0.5),
    audioP95: pct(col('audio'), 0.95),
  };
}

const REFERENCES = [
  { name: 'plain', query: '' },
  { name: 'floor', query: '?hint=0' },
];

async function touchToSound(browser, url) {
  const ours = await openOurs(browser, url);
  const refs = [];
  for (const r of REFERENCES) refs.push(await openReference(browser, url, r));
  const [ref] = refs;
  const info = {
    ours: await ours.page.evaluate(() => ({ rate: window.__onset.ctx.sampleRate, base: window.__onset.ctx.baseLatency })),
    refs: [],
  };
  for (const r of refs) info.refs.push({ name: r.name, ...(await r.page.evaluate(() => window.reference.latency())) });
  let id = 0;
  // Self-check on the plain reference page: 20 taps at once, 20 scheduled 50 ms late, interleaved.
  const plain = [];
  const late = [];
  for (let i = 0; i < 20; i++) {
    plain.push((await tap(ref, ++id)).total);
    await ref.page.evaluate(() => window.reference.setDelay(0.05));
    late.push((await tap(ref, ++id)).total);
    await ref.page.evaluate(() => window.reference.setDelay(0));
  }
  const check = pct(late, 0.5) - pct(plain, 0.5);

  // What one of StarKeys' busy frames costs on the main thread: a few taps in a row, then its frame times.
  for (let i = 0; i < 6; i++) {
    await touch(ours.cdp, 'touchStart', [ours.others[i % ours.others.length]]);
    await touch(ours.cdp, 'touchEnd', []);
    await sleep(120);
  }
  const frames = await ours.page.evaluate(() => window.starkeys.frameMs.filter((t) => t > 0.5));
  const busyMs = frames.length ? pct(frames, 0.5) : 2;

  const results = { ours: { idle: [], busy: [] } };
  for (const r of refs) results[r.name] = { idle: [], busy: [] };
  for (const mode of ['idle', 'busy']) {
    for (let i = 0; i < TAPS; i++) {
      if (mode === 'idle') await still(ours.page);
      else {
        await touch(ours.cdp, 'touchStart', [ours.others[i % ours.others.length]]);
        await touch(ours.cdp, 'touchEnd', []);
        await sleep(pick(150, 400) - 67 / 2);
      }
      results.ours[mode].push(await tap(ours, ++id));
      for (const r of refs) {
        if (mode === 'busy') {
          await r.page.evaluate((ms) => window.reference.busy(ms), busyMs);
          await sleep(pick(150, 400) - 67 / 2);
        }
        results[r.name][mode].push(await tap(r, ++id));
        if (mode === 'busy') await r.page.evaluate(() => window.reference.busy(0));
      }
    }
  }
  // A page that had to step its buffer up during the run measured something else: say so.
  info.oursAtEnd = await ours.page.evaluate(() => ({ hint: window.starkeys.latencyHint?.() }));
  const errors = [...ours.errors, ...refs.flatMap((r) => r.errors)];
  await ours.context.close();
  for (const r of refs) await r.context.close();
  return { info, check, busyMs, results, errors };
}

async function coldStart(browser, url, throttled, dwell) {
  const { page, cdp, context } = await openPage(browser, url, {
    before: async (_page, c) => {
      await c.send('Network.enable');
      await c.send('Network.setCacheDisabled', { cacheDisabled: true });
      if (throttled) {
        await c.send('Emulation.setCPUThrottlingRate', { rate: 4 });
        await c.send('Network.emulateNetworkConditions', {
          offline: false,
          latency: 150,
          downloadThroughput: 1.6e6 / 8,
          uploadThroughput: 1.6e6 / 8,
        });
      }
    },
  });
  const title = await page.evaluate(() => window.starkeys.marks.title);
  await startAudio(page);
  await page.evaluate(() => (window.starkeys.echo = true));
  await sleep(dwell);
  // Enter the piano screen through its button on the title, then press a key as soon as it is there.
  const t0 = await page.evaluate(() => performance.now());
  await tapObject(page, 'ONScene1');
  await page.waitForFunction((s) => window.starkeys.scene() === s, PIANO, { polling: 'raf', timeout: 60000 });
  const entered = await page.evaluate(() => performance.now());
  const key = await where(page, KEY);
  const before = await page.evaluate(() => window.starkeys.worklet.length);
  await touch(cdp, 'touchStart', [key]);
  await page.waitForFunction((n) => window.starkeys.worklet.some((m, i) => i >= n && m.t === 'first'), before, {
    polling: 5,
    timeout: 60000,
  });
  const sounded = await page.evaluate((n) => window.starkeys.worklet.slice(n).find((m) => m.t === 'first').received, before);
  await touch(cdp, 'touchEnd', []);
  await context.close();
  return { title, entered: entered - t0, piano: sounded - t0 };
}

const { server, url } = await startMeasureServer();
const browser = await launch();
try {
  if (!process.env.SKIP_LATENCY) {
    const r = await touchToSound(browser, url);
    const label = { ours: 'StarKeys', plain: 'plain page', floor: 'floor page' };
    const ms = (x) => (x * 1000).toFixed(2);
    console.log(`touch -> first sound, ${TAPS} taps per case, interleaved (ms; split medians: input wait / handler / audio wait)`);
    console.log(`  StarKeys context ${r.info.ours.rate} Hz, base latency ${ms(r.info.ours.base)} ms (latencyHint 0)`);
    for (const ref of r.info.refs) {
      console.log(`  ${label[ref.name]} context ${ref.rate} Hz, base latency ${ms(ref.base)} ms ` +
        `(${ref.name === 'plain' ? "the browser's default latency" : 'latencyHint 0'})`);
    }
    if (r.info.oursAtEnd.hint !== undefined && r.info.oursAtEnd.hint !== 0) console.log(`  StarKeys stepped its buffer up during the run: latencyHint ${r.info.oursAtEnd.hint}`);
    console.log(`  probe self-check: a note scheduled +50 ms reads ${r.check.toFixed(1)} ms later`);
    console.log(`  reference busy animation: ${r.busyMs.toFixed(1)} ms of drawing per display frame (StarKeys' busy frame median)`);
    console.log('  page       case   median   p95  worst |  input (p95)  handler  audio (p95)');
    for (const who of Object.keys(r.results)) {
      for (const mode of ['idle', 'busy']) {
        const s = summary(r.results[who][mode]);
        console.log(`  ${label[who].padEnd(10)} ${mode}   ${f1(s.median)} ${f1(s.p95)} ${f1(s.worst)} |` +
          ` ${f1(s.input)} (${f1(s.inputP95)})  ${f1(s.handler)}  ${f1(s.audio)} (${f1(s.audioP95)})`);
      }
    }
    for (const mode of ['idle', 'busy']) {
      const o = summary(r.results.ours[mode]);
      const f = summary(r.results.plain[mode]);
      const floor = summary(r.results.floor[mode]);
      const met = o.median <= 0.7 * f.median && o.p95 <= 0.7 * f.p95 && o.worst <= f.worst;
      console.log(`  goal ${mode} (median and p95 <= 0.7x the plain page's, worst <= its worst): ` +
        `${(o.median / f.median).toFixed(2)}x, ${(o.p95 / f.p95).toFixed(2)}x, worst ${f1(o.worst)} vs ${f1(f.worst)}: ${met ? 'met' : 'NOT met'}; ` +
        `against the floor page ${(o.median / floor.median).toFixed(2)}x, ${(o.p95 / floor.p95).toFixed(2)}x`);
    }
    if (r.errors.length) console.log('  page errors:', r.errors);
  }
  if (!process.env.SKIP_COLD) {
    for (const throttled of [false, true]) {
      for (const dwell of [0, 3000]) {
        const r = await coldStart(browser, url, throttled, dwell);
        console.log(`${throttled ? 'throttled (1.6 Mbit/s, 150 ms RTT, CPU 4x slower)' : 'plain (loopback)'}, first visit, ` +
          `${dwell ? dwell / 1000 + ' s on the title' : 'piano button at once'}: ` +
          `title ${r.title.toFixed(0)} ms, piano button -> screen up ${r.entered.toFixed(0)} ms, first key sounding ${r.piano.toFixed(0)} ms`);
      }
    }
  }
} finally {
  await browser.close();
  server.close();
}
