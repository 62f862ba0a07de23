// The web app's MIDI latency in headless Chromium (printed, not asserted; run through scripts/measure-web-midi):
// from a MIDI message's timestamp to the first sample of its note, on the piano screen, idle (nothing moving)
// and busy (a note 150-400 ms earlier still has its effects flying). A stand-in for Web MIDI, put in place
// before the page's scripts, hands out one input; access is taken through the parents' panel's MIDI button as
// a parent would. Each message is stamped as a browser stamps a MIDIMessageEvent, when it arrives, and handed
// to the page as a task of its own, as a browser delivers it, so a busy main thread makes it wait. The first
// sample is found by the onset probe in front of the destination (measure-probe.mjs): the wall clock of the
// render that produced it plus the sample's place in its quantum. The goal is at most one audio callback
// (the context's base latency) plus 1 ms. NOTES sets the notes per case; STARKEYS_SITE another built site.
import { launch, openPage, startAudio, touch, waitScene, where } from './harness.mjs';
import { installProbe, PROBE_URL, startMeasureServer } from './measure-probe.mjs';

const PIANO = 'SceneA1';
const NOTE = 48; // C3, the reference note of the touch figures
const OTHERS = [52, 55, 57, 53]; // E3 G3 A3 F3
const NOTES = Number(process.env.NOTES ?? 100);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const pick = (a, b) => a + Math.random() * (b - a);

// Runs before the page's scripts: Web MIDI with one input. send(bytes) stamps the message now and delivers
// it in a task of its own; it returns the stamp.
function installMidi() {
  const port = { id: 'measure', name: 'measure', type: 'input', state: 'connected', connection: 'closed', onmidimessage: null };
  const access = { inputs: new Map([[port.id, port]]), outputs: new Map(), sysexEnabled: false, onstatechange: null };
  const channel = new MessageChannel();
  channel.port1.onmessage = (e) => {
    const { bytes, stamp } = e.data;
    port.onmidimessage?.({ data: new Uint8Array(bytes), timeStamp: stamp, target: port, currentTarget: port });
  };
  window.__midi = {
    asked: 0,
    send(bytes) {
      const stamp = performance.now();
      channel.port2.postMessage({ bytes, stamp });
      return stamp;
    },
  };
  Object.defineProperty(navigator, 'requestMIDIAccess', {
    configurable: true,
    value: async () => {
      window.__midi.asked++;
      return access;
    },
  });
}

async function openPiano(browser, url) {
  const { page, cdp, errors, context } = await openPage(browser, url, {
    before: async (p) => {
      await p.addInitScript(installProbe, PROBE_URL);
      await p.addInitScript(installMidi);
    },
  });
  await startAudio(page);
  await page.evaluate((s) => window.starkeys.load(s), PIANO);
  await waitScene(page, PIANO);
  await page.waitForFunction(() => window.__onset.node);
  // The parents' panel by its held button, then its MIDI button.
  const parents = await where(page, 'ParentButton');
  await touch(cdp, 'touchStart', [parents]);
  await page.waitForFunction(() => window.starkeys.describe().some((d) => d.name === 'ParentMidi'), null, { timeout: 15000 });
  await touch(cdp, 'touchEnd', []);
  const midi = await where(page, 'ParentMidi');
  await touch(cdp, 'touchStart', [midi]);
  await touch(cdp, 'touchEnd', []);
  await page.waitForFunction(() => window.starkeys.midi().devices.length === 1, null, { timeout: 10000 });
  const close = await where(page, 'ParentClose');
  await touch(cdp, 'touchStart', [close]);
  await touch(cdp, 'touchEnd', []);
  await page.waitForFunction(() => !window.starkeys.describe().some((d) => d.name === 'ParentMidi'));
  return { page, errors, context };
}

const silence = async (page) => {
  await page.evaluate(() => window.starkeys.stopSounds());
  await page.waitForFunction(() => window.__onset.quiet, null, { polling: 5 });
};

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

// One measured note: silence, a random wait, arm, note on, the onset, note off. Returns ms from the
// message's stamp to the first sample, and to the start of the render that produced it.
async function note(page, id, rate) {
  await silence(page);
  await sleep(pick(0, 67));
  const stamp = await page.evaluate(
    ([n, key]) => (window.__onset.arm(n), window.__midi.send([0x90, key, 100])),
    [id, NOTE],
  );
  await page.waitForFunction((n) => window.__onset.onsets.some((o) => o.id === n), id, { polling: 5, timeout: 5000 });
  const r = await page.evaluate((n) => ({ onset: window.__onset.onsets.find((o) => o.id === n), origin: performance.timeOrigin }), id);
  await page.evaluate((key) => window.__midi.send([0x80, key, 0]), NOTE);
  // The worklet's Date.now() counts whole milliseconds: the render happened within the next one.
  const render = r.onset.date + 0.5 - r.origin;
  return { total: render + (r.onset.offset / rate) * 1000 - stamp, render: render - stamp };
}

const pct = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};
const f1 = (x) => x.toFixed(1).padStart(5);

const { server, url } = await startMeasureServer();
const browser = await launch();
try {
  const { page, errors, context } = await openPiano(browser, url);
  const info = await page.evaluate(() => ({
    rate: window.__onset.ctx.sampleRate,
    base: window.__onset.ctx.baseLatency,
    hint: window.starkeys.latencyHint?.(),
    asked: window.__midi.asked,
  }));
  const callbackMs = info.base * 1000;
  const results = { idle: [], busy: [] };
  let id = 0;
  for (const mode of ['idle', 'busy']) {
    for (let i = 0; i < NOTES; i++) {
      if (mode === 'idle') await still(page);
      else {
        const other = OTHERS[i % OTHERS.length];
        await page.evaluate((k) => window.__midi.send([0x90, k, 100]), other);
        await sleep(40);
        await page.evaluate((k) => window.__midi.send([0x80, k, 0]), other);
        await sleep(pick(150, 400) - 67 / 2);
      }
      results[mode].push(await note(page, ++id, info.rate));
    }
  }
  console.log(`MIDI message timestamp -> first sample, ${NOTES} notes per case (ms)`);
  console.log(`  context ${info.rate} Hz, base latency ${callbackMs.toFixed(2)} ms (one audio callback), latencyHint ${info.hint}; access asked ${info.asked} time(s), from the panel`);
  console.log('  case   median   p95  worst | to its render: median  p95 | within one callback + 1 ms');
  for (const mode of ['idle', 'busy']) {
    const t = results[mode].map((r) => r.total);
    const rr = results[mode].map((r) => r.render);
    const within = t.filter((x) => x <= callbackMs + 1).length;
    console.log(`  ${mode}   ${f1(pct(t, 0.5))} ${f1(pct(t, 0.95))} ${f1(Math.max(...t))} |        ${f1(pct(rr, 0.5))} ${f1(pct(rr, 0.95))} | ${within} of ${t.length}` +
      ` (goal ${(callbackMs + 1).toFixed(1)} ms: median ${pct(t, 0.5) <= callbackMs + 1 ? 'met' : 'NOT met'})`);
  }
  if (errors.length) console.log('  page errors:', errors);
  await context.close();
} finally {
  await browser.close();
  server.close();
}
