// A monkey in the built page (build/web/site), in headless Chromium with touch: random fingers held, lifted
// and moved over whatever takes presses on the screen (the lesson screens most), screens changed, and the
// page's own events mixed in: the buffer switch after late renders, the page hidden and shown, the context
// suspended by the browser. After every moment with no finger down it checks what the runner's monkey
// checks on the core (no key shows a pressed picture), and after every event that the core's audio clock
// never ran back and the page raised no error. Prints its figures (events, page events, findings).
// Run by scripts/test.d/60-browser.sh as `node --test`. MONKEY_EVENTS=N and MONKEY_SEED=S change the run.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, serveAndLaunch, startAudio, touch, waitScene } from './harness.mjs';

const shared = serveAndLaunch();
const EVENTS = Number(process.env.MONKEY_EVENTS ?? 500);
const SEED = Number(process.env.MONKEY_SEED ?? 20261231);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A small seeded generator (mulberry32), so a finding can be run again.
function dice(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return { next, below: (n) => Math.floor(next() * n), pick: (list) => list[Math.floor(next() * list.length)] };
}

// What takes presses on the screen now: drawn items a press at their centre reaches, by group.
const targets = (page) =>
  page.evaluate(() => {
    const s = window.starkeys;
    const out = [];
    const seen = new Set();
    for (const d of s.describe()) {
      if (!d.box || (!d.name && !d.tag)) continue;
      const [x0, y0, x1, y1] = d.box;
      const at = s.toCss((x0 + x1) / 2, y0 + (y1 - y0) * (d.tag?.startsWith('Key_') ? 0.2 : 0.5));
      const hit = s.hit(at.x, at.y);
      if (!hit || seen.has(hit)) continue;
      seen.add(hit);
      const group = /^Key_/.test(d.tag ?? '') ? 'key' : /^ON/.test(hit) ? 'navigation' : /Lock|Parent|Volume/.test(hit) ? 'parents' : 'button';
      out.push({ name: hit, x: at.x, y: at.y, group });
    }
    return out;
  });

// Keys that show a pressed picture (the named key pictures end in C01 or B01, the lesson's in Down).
const pressedKeys = (page) =>
  page.evaluate(() =>
    window.starkeys
      .describe()
      .filter((d) => /^Key_/.test(d.tag ?? '') && /(C01|B01|Down)$/.test(d.picture ?? ''))
      .map((d) => `${d.tag} ${d.picture}`),
  );

const SCENES = ['SceneL1', 'SceneL1', 'SceneT1', 'SceneA1', 'SceneA2', 'Scene2', 'DDramu'];

test(`the page monkey: ${EVENTS} events, seed ${SEED}`, async () => {
  const { context, page, cdp, errors } = await openPage(shared.browser, shared.url);
  const roll = dice(SEED);
  const fingers = new Map(); // touch id -> point
  const findings = [];
  const counts = { touches: 0, releases: 0, navigations: 0, switches: 0, hidden: 0, suspended: 0, checks: 0 };
  const sendTouches = (type) => touch(cdp, type, [...fingers].map(([id, p]) => ({ ...p, id })));
  const liftAll = async () => {
    if (!fingers.size) return;
    fingers.clear();
    await sendTouches('touchEnd');
  };
  try {
    await startAudio(page);
    await page.evaluate(() => {
      const s = window.starkeys;
      window.clockWatch = { last: s.clock(), least: 0 };
      const look = () => {
        const now = s.clock();
        window.clockWatch.least = Math.min(window.clockWatch.least, now - window.clockWatch.last);
        window.clockWatch.last = now;
        s.afterSteps(1).then(look);
      };
      look();
    });
    const scenes = await page.evaluate(() => window.starkeys.scenes());
    for (let i = 0; i < EVENTS && findings.length === 0; i++) {
      const r = roll.below(100);
      if (r < 40) {
        // A finger goes down on something, mostly a button (lesson touch area, modes, songs), else a key.
        const all = await targets(page);
        const want = roll.below(10) < 6 ? 'button' : roll.below(4) < 3 ? 'key' : 'navigation';
        const group = all.filter((t) => t.group === want);
        const t = roll.pick(group.length ? group : all);
        if (!t) continue;
        let id = roll.below(5);
        if (fingers.has(id)) {
          fingers.delete(id);
          await sendTouches('touchEnd');
        }
        fingers.set(id, { x: t.x, y: t.y });
        await sendTouches('touchStart');
        counts.touches++;
      } else if (r < 70) {
        if (!fingers.size) continue;
        fingers.delete(roll.pick([...fingers.keys()]));
        await sendTouches('touchEnd');
        counts.releases++;
      } else if (r < 78) {
        await page.evaluate((n) => window.starkeys.afterSteps(n), 1 + roll.below(10));
      } else if (r < 84) {
        await liftAll();
        const scene = roll.pick(SCENES.filter((s) => scenes.includes(s)));
        await page.evaluate((s) => window.starkeys.load(s), scene);
        await waitScene(page, scene).catch(() => {});
        counts.navigations++;
      } else if (r < 86 && (await page.evaluate(() => window.starkeys.latencyHint())) !== 'balanced') {
        // The buffer switch: renders late until the page makes its context again.
        const before = await page.evaluate(() => window.starkeys.switches.length);
        await page.evaluate(() => window.starkeys.stallAudio(8, 800));
        await page.waitForFunction((n) => window.starkeys.switches.length > n, before, { timeout: 20000, polling: 50 });
        counts.switches++;
      } else if (r < 90) {
        // Hidden and shown again, as when the child's parent switches apps.
        await page.evaluate(() => {
          Object.defineProperty(document, 'hidden', { value: true, configurable: true });
          document.dispatchEvent(new Event('visibilitychange'));
        });
        await sleep(100 + roll.below(300));
        await page.evaluate(() => {
          Object.defineProperty(document, 'hidden', { value: false, configurable: true });
          document.dispatchEvent(new Event('visibilitychange'));
        });
        counts.hidden++;
      } else if (r < 93) {
        await page.evaluate(() => window.starkeys.suspendAudio());
        counts.suspended++;
      } else {
        await liftAll();
      }
      if (!fingers.size) {
        // A take playing back lights its keys by itself: the keys must be let go once it has ended. describe()
        // shows the last step drawn, so the steps after the last event come first: a take the last press started
        // (on the tune shelf, at once) shows as playing only then.
        const playing = () => window.starkeys.describe().some((d) => d.name === 'TakePlay' && d.picture === 'TakePlayAto');
        const ended = () => !window.starkeys.describe().some((d) => d.name === 'TakePlay' && d.picture === 'TakePlayAto');
        await page.evaluate(() => window.starkeys.afterSteps(2));
        if (await page.evaluate(playing)) {
          const over = await page.waitForFunction(ended, null, { timeout: 30000, polling: 100 }).then(() => true, () => false);
          if (!over) findings.push(`event ${i}: a take still plays after 30 s`);
          await page.evaluate(() => window.starkeys.afterSteps(2));
        }
        const stuck = await pressedKeys(page);
        counts.checks++;
        if (stuck.length) findings.push(`event ${i}: no finger down, yet ${stuck.join(', ')} in ${await page.evaluate(() => window.starkeys.scene())}`);
      }
      const least = await page.evaluate(() => window.clockWatch.least);
      if (least < 0) findings.push(`event ${i}: the core's audio clock ran back by ${-least} frames`);
      if (errors.length) findings.push(`event ${i}: page error ${errors[0]}`);
    }
    console.log(`page monkey: seed ${SEED}, events ${EVENTS}, ${JSON.stringify(counts)}, findings ${findings.length}`);
    assert.deepEqual(findings, []);
  } finally {
    await context.close();
  }
});
