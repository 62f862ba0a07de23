// Figures of the first visit on a slow phone, in headless Chromium (printed, not asserted): the CPU 4x slower
// (and, in the second case, the network at 1.6 Mbit/s with 150 ms round trips as well), from the start screen
// to the piano screen's first key sounding. Prints every task over 50 ms the page ran (PerformanceObserver
// 'longtask', observed from the document's start), in which stretch it fell (start screen, start tap to the
// title, title to the piano screen, piano screen to the first sound), the longest and how many passed 100 ms,
// and how often the start screen's progress bar moved while the child waited; then how many of the pictures
// were drawn ahead by then, and which single pictures took longer than the slice they were drawn in.
// Run: node app/web/test/long-task-figures.mjs (after ./scripts/build-web), or through scripts/measure-web.
// STARKEYS_SITE picks another built site; RUNS sets the runs per case (2 by default).
import { launch, openPage, startAudio, startServer, tapObject, touch, where } from './harness.mjs';

const PIANO = 'SceneA1';
const KEY = 'Key_C3';
const RUNS = Number(process.env.RUNS ?? 2);

// In the page before its own scripts: long tasks from the first moment, and the progress bar's width every
// 50 ms until the start button can be pressed.
function observe() {
  window.longTasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.longTasks.push([e.startTime, e.duration]);
  }).observe({ type: 'longtask', buffered: true });
  window.barWidths = [];
  const sample = () => {
    const bar = document.getElementById('bar');
    if (bar) window.barWidths.push([performance.now(), parseFloat(bar.style.width) || 0]);
    if (!(window.starkeys && window.starkeys.ready)) setTimeout(sample, 50);
  };
  sample();
}

async function firstVisit(browser, url, network) {
  const { page, cdp, context } = await openPage(browser, url, {
    before: async (p, c) => {
      await p.addInitScript(observe);
      await c.send('Network.enable');
      await c.send('Network.setCacheDisabled', { cacheDisabled: true });
      await c.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      if (network) {
        await c.send('Network.emulateNetworkConditions', {
          offline: false,
          latency: 150,
          downloadThroughput: 1.6e6 / 8,
          uploadThroughput: 1.6e6 / 8,
        });
      }
    },
  });
  try {
    const marks = { ready: await page.evaluate(() => performance.now()) };
    await startAudio(page);
    await page.waitForFunction(() => window.starkeys.scene() === 'TitleScene' && !window.starkeys.pending(), null, {
      timeout: 60000,
    });
    marks.title = await page.evaluate(() => performance.now());
    await page.evaluate(() => (window.starkeys.echo = true));
    await tapObject(page, 'ONScene1');
    await page.waitForFunction((s) => window.starkeys.scene() === s && !window.starkeys.pending(), PIANO, {
      polling: 'raf',
      timeout: 60000,
    });
    marks.piano = await page.evaluate(() => performance.now());
    const key = await where(page, KEY);
    const before = await page.evaluate(() => window.starkeys.worklet.length);
    await touch(cdp, 'touchStart', [key]);
    await page.waitForFunction((n) => window.starkeys.worklet.some((m, i) => i >= n && m.t === 'first'), before, {
      polling: 5,
      timeout: 60000,
    });
    marks.sounded = await page.evaluate(
      (n) => window.starkeys.worklet.slice(n).find((m) => m.t === 'first').received,
      before,
    );
    await touch(cdp, 'touchEnd', []);
    await page.waitForTimeout(200); // the observer hears of the last task
    const { longTasks, barWidths } = await page.evaluate(() => ({ longTasks: window.longTasks, barWidths: window.barWidths }));
    const pictures = await page.evaluate(() => window.starkeys.pictures?.());
    return { marks, longTasks: longTasks.filter(([at]) => at <= marks.sounded), barWidths, pictures };
  } finally {
    await context.close();
  }
}

const stretch = (marks, at) =>
  at < marks.ready ? 'start screen' : at < marks.title ? 'to the title' : at < marks.piano ? 'to the piano' : 'to the sound';

const { server, url } = await startServer();
const browser = await launch();
try {
  for (const network of [false, true]) {
    for (let run = 1; run <= RUNS; run++) {
      const { marks, longTasks, barWidths, pictures } = await firstVisit(browser, url, network);
      const name = network ? 'CPU 4x slower, 1.6 Mbit/s, 150 ms RTT' : 'CPU 4x slower, loopback';
      const longest = longTasks.reduce((m, [, ms]) => Math.max(m, ms), 0);
      const over100 = longTasks.filter(([, ms]) => ms > 100).length;
      // Gaps between two changes of the bar's width while the start screen showed.
      const moves = barWidths.filter((w, i) => i > 0 && w[1] !== barWidths[i - 1][1]);
      let still = 0;
      let stillFrom = 0;
      let last = barWidths.length ? barWidths[0][0] : 0;
      // Up to the last sample too: a bar that stops moving stands still until the start button is ready.
      const end = barWidths.length ? barWidths[barWidths.length - 1][0] : 0;
      for (const at of [...moves.map(([t]) => t), end]) {
        if (at - last > still) [still, stillFrom] = [at - last, last];
        last = at;
      }
      console.log(`${name}, run ${run}: start button ready ${marks.ready.toFixed(0)} ms, title ${marks.title.toFixed(0)} ms, ` +
        `piano screen ${marks.piano.toFixed(0)} ms, first key sounding ${marks.sounded.toFixed(0)} ms (from navigation)`);
      console.log(`  tasks over 50 ms: ${longTasks.length}, over 100 ms: ${over100}, longest ${longest.toFixed(0)} ms; ` +
        `progress bar moved ${moves.length} times, longest still stretch ${still.toFixed(0)} ms (from ${stillFrom.toFixed(0)} ms)`);
      const byStretch = {};
      for (const [at, ms] of longTasks) (byStretch[stretch(marks, at)] ??= []).push(`${ms.toFixed(0)}@${at.toFixed(0)}`);
      for (const [where_, list] of Object.entries(byStretch)) console.log(`    ${where_}: ${list.join(' ')}`);
      if (pictures) {
        const over = pictures.overruns.map(([n, ms]) => `${n} ${ms.toFixed(1)} ms`).join(', ') || 'none';
        console.log(`  pictures drawn ahead by the first note: ${pictures.drawn} of ${pictures.total} in ` +
          `${pictures.ms.toFixed(0)} ms (textures the screens drew themselves: ${pictures.byScreens}); ` +
          `slowest ${pictures.longest} ${pictures.longestMs.toFixed(1)} ms; ` +
          `over their slice's budget: ${over}`);
      }
    }
  }
} finally {
  await browser.close();
  server.close();
}
