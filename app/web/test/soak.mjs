// The soak: the built web app played for a long while in each engine, as a busy child plays it: a tap every
// 300 ms on a key or pad of the screen, an effect chosen every few seconds so effects fly, another screen
// every 20 s. Prints, per engine, the late-render reports, the voices sounding after a quiet spell (a stuck
// voice shows as more than the one note tapped then), the wasm heap, the JS heap where the engine tells it
// and the core's drawn items, at the start and every few minutes. A page the browser loses (WebKitGTK's web
// process has crashed under this load) is counted, opened again and played on: the figures at the end are
// of the page open then, and any loss makes the run NOT OK. Not part of ./scripts/test: run it with
// ./scripts/soak-web [MINUTES] (30 by default). STARKEYS_ENGINES=chromium,webkit picks engines.
import { engines } from './engines.mjs';
import { startServer } from './harness.mjs';

const minutes = Number(process.argv[2] ?? process.env.SOAK_MINUTES ?? 30);
const selected = (process.env.STARKEYS_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);
const SCREENS = ['SceneA1', 'SceneA2', 'SceneA3', 'SceneA4', 'DDramu'];
// The effect tray's button opens its board; the effect buttons on it are drawn (and picked) while it is open.
const EFFECTS = ['EffectTray', 'ButtonA01', 'ButtonA02', 'ButtonA03', 'ButtonA04'];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function sample(tab, at) {
  return {
    minute: (at / 60000).toFixed(1),
    late: await tab.eval(() => window.starkeys.lateReports),
    clockRestarts: await tab.eval(() => window.starkeys.clockRestarts),
    wasmMB: ((await tab.eval(() => window.starkeys.wasmBytes())) / 2 ** 20).toFixed(1),
    jsHeapMB: await tab.eval(() => (performance.memory ? (performance.memory.usedJSHeapSize / 2 ** 20).toFixed(1) : '-')),
    drawn: await tab.eval(() => window.starkeys.describe().length),
    errors: (await tab.eval(() => window.starkeys.errors.length)) + (await tab.errors()).length,
  };
}

async function soak(name, url) {
  const engine = await engines[name]();
  const log = (line) => console.log(`${name}: ${line}`);
  // The page opened and its sound started, as a child's first tap does.
  const start = async () => {
    const tab = await engine.open(url, { viewport: { width: 1280, height: 720 } });
    await tab.waitFor(() => window.starkeys && window.starkeys.ready, null, 20000);
    const play = await tab.eval(() => {
      const b = document.getElementById('play').getBoundingClientRect();
      return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
    });
    await tab.tap(play.x, play.y);
    await tab.waitFor(() => window.starkeys.audioState() === 'running', null, 10000);
    return tab;
  };
  try {
    let tab = await start();
    const started = Date.now();
    const samples = [await sample(tab, 0)];
    const crashes = []; // minutes at which the browser lost the page (WebKit: its web process crashed)
    let taps = 0;
    let screens = 0;
    let screenAt = 0;
    let fresh = true; // a page just opened: go to a screen at once
    let lastPick = '-'; // what the last tap aimed at, said with a lost page
    let nextSample = 5 * 60000;
    let next = started;
    while (Date.now() - started < minutes * 60000) {
      const t = Date.now() - started;
      try {
        if (t - screenAt >= 20000 || fresh) {
          const scene = SCREENS[screens % SCREENS.length];
          await tab.eval((s) => window.starkeys.load(s), scene);
          await tab.waitFor((s) => window.starkeys.scene() === s && !window.starkeys.pending(), scene, 20000);
          screens++;
          screenAt = t;
          fresh = false;
        }
        const items = await tab.eval(() =>
          window.starkeys.describe().filter((d) => d.pressable && d.kind === 'picture').map((d) => ({ name: d.name, tag: d.tag })));
        const keys = items.filter((d) => d.tag.startsWith('Key_') || d.name.startsWith('droms') || d.tag.startsWith('Dr'));
        const effects = items.filter((d) => EFFECTS.includes(d.name));
        const pick = taps % 12 === 11 && effects.length ? effects[taps % effects.length] : keys[Math.floor(Math.random() * keys.length)];
        lastPick = pick ? pick.tag || pick.name : '-';
        if (pick) {
          const at = await tab.eval(([n, f]) => window.starkeys.find(n, f), [pick.tag || pick.name, pick.tag.startsWith('Key_') ? 0.2 : 0.5]);
          if (at) {
            await tab.tap(at.x, at.y);
            taps++;
          }
        }
        if (t >= nextSample) {
          samples.push(await sample(tab, t));
          log(JSON.stringify(samples.at(-1)));
          nextSample += 5 * 60000;
        }
      } catch (e) {
        // A page the browser lost is counted and opened again, so the soak still runs its minutes and
        // says how often that happened; any other failure ends it.
        if (!/page crash|session deleted|unknown error/.test(String(e.message)) || crashes.length >= 20) throw e;
        crashes.push(Number((t / 60000).toFixed(1)));
        const on = `${SCREENS[(screens - 1 + SCREENS.length) % SCREENS.length]}, the last tap on ${lastPick}`;
        log(`the page was lost at minute ${crashes.at(-1)} on ${on} (${String(e.message).split('\n')[0]}): opened again`);
        await tab.close().catch(() => {});
        tab = await start();
        fresh = true;
        next = Date.now();
      }
      next += 300;
      await sleep(Math.max(0, next - Date.now()));
    }
    // Quiet for 5 s (songs stopped), then one note: it must be the only voice.
    await tab.eval(() => window.starkeys.stopSounds());
    await sleep(5000);
    // The probe keeps the first 2000 worklet reports: emptied, so the note's report is kept.
    await tab.eval(() => {
      window.starkeys.worklet.length = 0;
      window.starkeys.echo = true;
    });
    const since = 0;
    await tab.eval(() => window.starkeys.load('SceneA1'));
    await tab.waitFor(() => window.starkeys.scene() === 'SceneA1' && !window.starkeys.pending(), null, 20000);
    await tab.eval(() => window.starkeys.afterSteps(3)); // the scene started and drawn
    const c3 = await tab.eval(() => window.starkeys.find('Key_C3', 0.2));
    await tab.tap(c3.x, c3.y);
    const first = await tab.waitFor(
      (n) => window.starkeys.worklet.slice(n).find((m) => m.t === 'first'),
      since,
      10000,
    );
    samples.push(await sample(tab, Date.now() - started));
    log(`${taps} taps, ${screens} screens in ${minutes} min, the page lost ${crashes.length} times${crashes.length ? ` (at minutes ${crashes.join(', ')})` : ''}`);
    for (const s of samples) log(JSON.stringify(s));
    log(`voices sounding with one note after the quiet: ${first.voices}`);
    await tab.close();
    return { name, taps, screens, samples, crashes, voicesAfterQuiet: first.voices };
  } finally {
    await engine.stop();
  }
}

const { server, url } = await startServer();
try {
  const results = await Promise.allSettled(selected.map((name) => soak(name, url)));
  let failed = false;
  for (const [i, r] of results.entries()) {
    if (r.status === 'rejected') {
      failed = true;
      console.log(`${selected[i]}: FAILED ${r.reason?.stack ?? r.reason}`);
      continue;
    }
    const { name, samples, crashes, voicesAfterQuiet } = r.value;
    const first = samples[0];
    const last = samples.at(-1);
    const ok = last.late === 0 && voicesAfterQuiet === 1 && last.errors === 0 && crashes.length === 0;
    failed ||= !ok;
    console.log(
      `${name}: late reports ${last.late}, clock restarts ${last.clockRestarts}, voices after the quiet ${voicesAfterQuiet}, ` +
        `wasm ${first.wasmMB} -> ${last.wasmMB} MB, JS heap ${first.jsHeapMB} -> ${last.jsHeapMB} MB, ` +
        `drawn ${first.drawn} -> ${last.drawn}, errors ${last.errors}, page lost ${crashes.length} times: ${ok ? 'ok' : 'NOT OK'}`,
    );
  }
  process.exitCode = failed ? 1 : 0;
} finally {
  server.close();
}
