// Browser tests of the parents' settings in the built web app (build/web/site): what localStorage holds is
// restored at start, anything missing or malformed reads as the defaults, and what a parent changes on the
// screens is stored. Run by scripts/test.d/60-browser.sh as `node --test`.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, serveAndLaunch, startAudio, touch, where } from './harness.mjs';

const KEY = 'starkeys.parents';
const shared = serveAndLaunch();

// A page whose storage holds `stored` (a string, or null for nothing) before the app starts.
async function withStored(stored, body) {
  const session = await openPage(shared.browser, shared.url, {
    before: async (page) => {
      await page.addInitScript(
        ({ key, value }) => {
          if (sessionStorage.getItem('seeded')) return; // a reload keeps what the app stored
          sessionStorage.setItem('seeded', '1');
          if (value === null) localStorage.removeItem(key);
          else localStorage.setItem(key, value);
        },
        { key: KEY, value: stored },
      );
    },
  });
  try {
    await body(session);
    const pageErrors = await session.page.evaluate(() => window.starkeys.errors);
    assert.deepEqual([...session.errors, ...pageErrors], [], 'console errors');
  } finally {
    await session.context.close();
  }
}

// The settings the core runs with once the page has restored them, and what storage then holds.
async function settled(page) {
  await page.waitForFunction((key) => window.starkeys.parents().stored !== null || !localStorage, KEY);
  return page.evaluate(() => window.starkeys.parents());
}

// Taps the numbers the gate asks for, read from its words, in turn.
async function passGate(page) {
  const words = { one: 1, two: 2, three: 3, four: 4, five: 5 };
  const items = await page.evaluate(() => window.starkeys.describe());
  const prompt = items.find((d) => d.name === 'GatePrompt').text;
  for (const word of prompt.slice(prompt.indexOf(':') + 1).split(',')) {
    const label = items.find((d) => /^GateTarget\dLabel$/.test(d.name) && d.text === String(words[word.trim()]));
    const at = await where(page, label.name.replace('Label', ''));
    await page.touchscreen.tap(at.x, at.y);
  }
}

const padlocks = (page) =>
  page.evaluate(() => window.starkeys.describe().filter((d) => d.name.endsWith('Padlock')).length);

test('stored settings come back at start; missing or malformed ones read as unlocked at full volume, no limit', async () => {
  const cases = [
    { stored: null, core: { locked: false, volume: 0, limit: 0 } },
    { stored: 'not json{', core: { locked: false, volume: 0, limit: 0 } },
    { stored: '"locked"', core: { locked: false, volume: 0, limit: 0 } },
    { stored: '{"locked":"yes","volume":9,"limit":4}', core: { locked: false, volume: 0, limit: 0 } },
    { stored: '{"locked":true,"volume":-1,"limit":-1}', core: { locked: true, volume: 0, limit: 0 } },
    { stored: '{"locked":false,"volume":2.5,"limit":"2"}', core: { locked: false, volume: 0, limit: 0 } },
    { stored: '{"locked":true,"volume":2}', core: { locked: true, volume: 2, limit: 0 } },
    { stored: '{"volume":3}', core: { locked: false, volume: 3, limit: 0 } },
    { stored: '{"volume":5,"limit":3}', core: { locked: false, volume: 5, limit: 3 } },
    { stored: '{"locked":true,"volume":4,"limit":1}', core: { locked: true, volume: 4, limit: 1 } },
  ];
  for (const c of cases) {
    await withStored(c.stored, async ({ page }) => {
      const s = await settled(page);
      assert.deepEqual(s.core, c.core, `stored ${c.stored}`);
      // What is stored afterwards is the clean form of what runs.
      assert.deepEqual(JSON.parse(s.stored), c.core, `stored ${c.stored}`);
      assert.equal((await padlocks(page)) > 0, c.core.locked, `padlocks with ${c.stored}`);
    });
  }
});

test('a 3 s hold on the lock button and the grown-ups\u2019 gate lock, is stored, survives a reload, and catches the back gesture', async () => {
  await withStored(null, async ({ page, cdp }) => {
    await startAudio(page);
    const at = await where(page, 'LockButton');
    await touch(cdp, 'touchStart', [at]);
    await page.waitForTimeout(1200);
    await touch(cdp, 'touchEnd', []);
    assert.equal((await settled(page)).core.locked, false, 'a short hold does nothing');

    await touch(cdp, 'touchStart', [at]);
    await page.waitForFunction(() => window.starkeys.describe().some((d) => d.name === 'GatePrompt'), null, {
      timeout: 6000,
    });
    await touch(cdp, 'touchEnd', []);
    await passGate(page);
    await page.waitForFunction((key) => JSON.parse(localStorage.getItem(key)).locked === true, KEY);

    // Back: the page stays where it is, on the same screen.
    const scene = await page.evaluate(() => window.starkeys.scene());
    const href = page.url();
    await page.goBack({ timeout: 2000 }).catch(() => {});
    await page.waitForTimeout(200);
    assert.equal(page.url(), href);
    assert.equal(await page.evaluate(() => window.starkeys.scene()), scene);

    await page.reload();
    await page.waitForFunction(() => window.starkeys && window.starkeys.ready);
    const s = await settled(page);
    assert.deepEqual(s.core, { locked: true, volume: 0, limit: 0 });
    assert.ok((await padlocks(page)) > 0, 'padlocks after the reload');
  });
});

test('the volume and the play-time limit chosen in the parents\u2019 panel are stored', async () => {
  await withStored('{"locked":false,"volume":0}', async ({ page, cdp }) => {
    await startAudio(page);
    const at = await where(page, 'ParentButton');
    await touch(cdp, 'touchStart', [at]);
    await page.waitForFunction(() => window.starkeys.describe().some((d) => d.name === 'Volume50'), null, {
      timeout: 6000,
    });
    await touch(cdp, 'touchEnd', []);
    const step = await where(page, 'Volume50');
    await page.touchscreen.tap(step.x, step.y);
    await page.waitForFunction((key) => JSON.parse(localStorage.getItem(key)).volume === 2, KEY);
    const limit = await where(page, 'Time20');
    await page.touchscreen.tap(limit.x, limit.y);
    await page.waitForFunction((key) => JSON.parse(localStorage.getItem(key)).limit === 2, KEY);
    assert.deepEqual((await settled(page)).core, { locked: false, volume: 2, limit: 2 });
  });
});
