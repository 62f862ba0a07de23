// Browser tests of the built web app (build/web/site) in headless Chromium with touch: run by
// scripts/test.d/60-browser.sh as `node --test`. Every test fails on a console error or a page error.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  launch,
  openPage,
  root,
  saveArtifact,
  startAudio,
  startServer,
  tapObject,
  touch,
  waitScene,
  where,
} from './harness.mjs';

let server;
let url;
let browser;

before(async () => {
  ({ server, url } = await startServer());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Opens the app, runs `body`, then checks that nothing went to the console as an error.
async function withPage(options, body) {
  const session = await openPage(options.browser ?? browser, url, options);
  try {
    await body(session);
    const pageErrors = await session.page.evaluate(() => window.starkeys.errors);
    assert.deepEqual([...session.errors, ...pageErrors], [], 'console errors');
  } finally {
    await session.context.close();
  }
}

const describe = (page) => page.evaluate(() => window.starkeys.describe());
const item = async (page, name) => (await describe(page)).find((d) => d.name === name || d.tag === name);
const plays = (page) => page.evaluate(() => window.starkeys.plays.map((p) => p.clip));
const nextFrames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
const isJapanese = (s) => /[\u3040-\u30ff\u4e00-\u9fff]/.test(s);

async function enter(page, scene) {
  assert.ok(await page.evaluate((s) => window.starkeys.load(s), scene), `scene ${scene} exists`);
  await waitScene(page, scene);
}

// Worklet reports ('first': a started note's first sample has been rendered) for the given clip names.
async function waitRendered(page, clips, since) {
  await page.waitForFunction(
    ({ names, since }) => {
      const ids = new Set(window.starkeys.worklet.slice(since).filter((m) => m.t === 'first').map((m) => m.clip));
      return names.every((n) => [...ids].some((id) => window.starkeys.clipName(id) === n));
    },
    { names: clips, since },
    { timeout: 5000 },
  );
  return page.evaluate(
    ({ names, since }) =>
      window.starkeys.worklet
        .slice(since)
        .filter((m) => m.t === 'first' && names.includes(window.starkeys.clipName(m.clip))),
    { names: clips, since },
  );
}

test('the title screen loads and the first touch starts the sound', async () => {
  // Without the autoplay switch the browser holds audio back until a touch, as on a tablet.
  const strict = await launch({ autoplay: false });
  try {
    await withPage({ browser: strict }, async ({ page }) => {
      assert.equal(await page.evaluate(() => window.starkeys.scene()), 'TitleScene');
      assert.ok((await describe(page)).length > 5, 'the title draws its pictures');
      assert.ok(await page.isVisible('#play'), 'the start screen shows');
      assert.equal(await page.evaluate(() => window.starkeys.audioState()), 'none');
      await page.tap('#play');
      await page.waitForFunction(() => window.starkeys.audioState() === 'running', null, { timeout: 5000 });
      assert.ok(!(await page.isVisible('#play')), 'the start screen is gone');
      await nextFrames(page);
      saveArtifact('title.png', await page.screenshot());
    });
  } finally {
    await strict.close();
  }
});

test('the language follows the browser, and Japanese glyphs render', async () => {
  for (const locale of ['en-US', 'ja-JP']) {
    await withPage({ locale }, async ({ page }) => {
      const japanese = locale === 'ja-JP';
      assert.equal(await page.evaluate(() => document.documentElement.lang), locale.slice(0, 2));
      // The title's label of the language in force is red.
      const red = (d) => d && d.color[0] > 0.8 && d.color[1] < 0.4 && d.color[2] < 0.4;
      const englishLabel = await item(page, 'English_LangLabel');
      const japaneseLabel = await item(page, 'Japanese_LangLabel');
      assert.ok(englishLabel && japaneseLabel, 'both language labels are drawn');
      assert.equal(red(englishLabel), !japanese, `English label red in ${locale}`);
      assert.equal(red(japaneseLabel), japanese, `Japanese label red in ${locale}`);
      // A font with the glyph draws something other than the missing-glyph box of a noncharacter.
      const differs = await page.evaluate(() => {
        const paint = (s) => {
          const c = document.createElement('canvas');
          c.width = c.height = 64;
          const g = c.getContext('2d');
          g.font = "48px 'Noto Sans CJK JP', 'Hiragino Sans', 'Yu Gothic', sans-serif";
          g.fillText(s, 4, 52);
          return g.getImageData(0, 0, 64, 64).data;
        };
        const a = paint('星');
        const b = paint('\u{10FFFD}');
        return a.some((v, i) => v !== b[i]);
      });
      assert.ok(differs, 'a font with Japanese glyphs is present');
      saveArtifact(`title-${locale}.png`, await page.screenshot());
      // The keyboard screen names its instrument in that language.
      await startAudio(page);
      await enter(page, 'SceneA1');
      const title = (await item(page, 'SoundText')).text;
      assert.equal(isJapanese(title), japanese, `instrument title "${title}" in ${locale}`);
      saveArtifact(`keyboard-${locale}.png`, await page.screenshot());
    });
  }
});

test('a key press starts its note in the worklet output; a chord sounds and releases both keys', async () => {
  await withPage({}, async ({ page, cdp }) => {
    await startAudio(page);
    await enter(page, 'SceneA1');
    await page.evaluate(() => (window.starkeys.echo = true));
    const c3 = await where(page, 'Key_C3');
    const g3 = await where(page, 'Key_G3');
    const upPictures = [c3.item.picture, g3.item.picture];

    let since = await page.evaluate(() => window.starkeys.worklet.length);
    await touch(cdp, 'touchStart', [c3]);
    const [one] = await waitRendered(page, ['piano/C3'], since);
    assert.ok(one.sample !== 0, 'the note is in the output from its first sample');
    await touch(cdp, 'touchEnd', []);

    since = await page.evaluate(() => window.starkeys.worklet.length);
    const before = (await plays(page)).length;
    await touch(cdp, 'touchStart', [{ ...c3, id: 3 }, { ...g3, id: 4 }]);
    const both = await waitRendered(page, ['piano/C3', 'piano/G3'], since);
    assert.ok(both.every((m) => m.sample !== 0), 'both notes sound');
    assert.deepEqual((await plays(page)).slice(before).sort(), ['piano/C3', 'piano/G3']);
    await nextFrames(page);
    const down = [(await item(page, 'Key_C3')).picture, (await item(page, 'Key_G3')).picture];
    assert.notDeepEqual(down, upPictures, 'both keys show pressed');
    await touch(cdp, 'touchEnd', []);
    await nextFrames(page);
    assert.deepEqual([(await item(page, 'Key_C3')).picture, (await item(page, 'Key_G3')).picture], upPictures);
    assert.deepEqual(await page.evaluate(() => window.starkeys.held()), [], 'no pointer holds a press');
  });
});

test('a finger sliding off a key releases it', async () => {
  await withPage({}, async ({ page, cdp }) => {
    await startAudio(page);
    await enter(page, 'SceneA1');
    const e3 = await where(page, 'Key_E3');
    await touch(cdp, 'touchStart', [e3]);
    await nextFrames(page);
    assert.equal((await page.evaluate(() => window.starkeys.held())).length, 1);
    // Straight up, off the keyboard.
    await touch(cdp, 'touchMove', [{ x: e3.x, y: 20 }]);
    await nextFrames(page);
    assert.deepEqual(await page.evaluate(() => window.starkeys.held()), []);
    assert.equal((await item(page, 'Key_E3')).picture, e3.item.picture);
    await touch(cdp, 'touchEnd', []);
  });
});

test('an easy key lesson played to the congratulation panel', async () => {
  await withPage({}, async ({ page }) => {
    await startAudio(page);
    await enter(page, 'SceneL1');
    await tapObject(page, 'easyLbutdoun');
    await tapObject(page, 'kirakira');
    await nextFrames(page);
    let taps = 0;
    while (!(await item(page, 'omedeP')) && taps < 200) {
      await tapObject(page, 'eazyTauchL01');
      taps++;
    }
    assert.ok(await item(page, 'omedeP'), `congratulation panel after ${taps} taps`);
    assert.ok(taps > 10, 'the song took its notes');
    await page.waitForFunction(() => window.starkeys.plays.some((p) => p.clip === 'omedeS'), null, { timeout: 5000 });
    saveArtifact('lesson-done.png', await page.screenshot());
  });
});

test('title → keyboard → title carries the language toggle', async () => {
  await withPage({}, async ({ page }) => {
    await startAudio(page);
    const toggle = async (tag) => (await item(page, tag)).picture;
    const first = await toggle('TitleLangBut');
    await tapObject(page, 'TitleLangBut');
    await nextFrames(page);
    const flipped = await toggle('TitleLangBut');
    assert.notEqual(flipped, first, 'the title toggle switches');
    await tapObject(page, 'ONScene1');
    await waitScene(page, 'SceneA1');
    assert.equal(await toggle('Lang'), flipped, 'the keyboard toggle carries the title toggle');
    await tapObject(page, 'ONTitle');
    await waitScene(page, 'TitleScene');
    assert.equal(await toggle('TitleLangBut'), flipped, 'back on the title, the toggle is kept');
  });
});

test('song tracks are let go when a screen no longer needs them, and come back when one does', async () => {
  await withPage({}, async ({ page }) => {
    await startAudio(page);
    await page.evaluate(() => (window.starkeys.echo = true));
    const playSong = async () => {
      const since = await page.evaluate(() => window.starkeys.worklet.length);
      await tapObject(page, 'ButE01');
      const [first] = await waitRendered(page, ['BgmA01'], since);
      assert.equal(first.ok, 1, 'the worklet has the track');
      assert.ok(first.voices >= 1, 'the track sounds');
    };
    await enter(page, 'Scene2');
    await playSong();
    await enter(page, 'DDramu');
    await page.waitForFunction(
      () => window.starkeys.worklet.some((m) => m.t === 'freed' && window.starkeys.clipName(m.clip) === 'BgmA01'),
      null,
      { timeout: 5000 },
    );
    await enter(page, 'Scene2');
    await playSong();
  });
});

test('every scene draws (screenshots in build/web/artifacts)', async () => {
  await withPage({ locale: 'ja-JP' }, async ({ page }) => {
    await startAudio(page);
    const scenes = await page.evaluate(() => window.starkeys.scenes());
    assert.equal(scenes.length, 10);
    for (const scene of scenes) {
      await enter(page, scene);
      await page.waitForTimeout(300);
      assert.ok((await describe(page)).length > 3, `${scene} draws`);
      saveArtifact(`scene-${scene}.png`, await page.screenshot());
    }
  });
});

// Reads a 16-bit PCM WAV's samples (first channel) as floats.
function wavSamples(file, count) {
  const b = fs.readFileSync(file);
  let off = 12;
  let channels = 1;
  while (off < b.length) {
    const id = b.toString('ascii', off, off + 4);
    const size = b.readUInt32LE(off + 4);
    if (id === 'fmt ') channels = b.readUInt16LE(off + 10);
    if (id === 'data') {
      const out = [];
      for (let i = 0; i < count && off + 8 + (i * channels + 1) * 2 <= b.length; i++) {
        out.push(b.readInt16LE(off + 8 + i * channels * 2) / 32768);
      }
      return out;
    }
    off += 8 + size + (size & 1);
  }
  throw new Error(`${file}: no data chunk`);
}

test('compressed notes start on their first sample (no encoder padding)', async () => {
  const manifest = fs
    .readFileSync(path.join(root, 'build/bank/manifest.tsv'), 'utf8')
    .split('\n')
    .filter((l) => l && !l.startsWith('#'))
    .map((l) => l.split('\t'));
  // Notes of each voice, low to high. (Noise-like drums are left out: a lossy codec keeps their spectrum,
  // not their waveform, so a sample-exact fit means nothing there.)
  const names = ['piano/C3', 'piano/F4', 'epiano/G2', 'epiano/D4S', 'organ/F4', 'organ/A2', 'grand/A3', 'grand/G2S'];
  await withPage({}, async ({ page }) => {
    for (const name of names) {
      const row = manifest.find((r) => r[0] === name);
      assert.ok(row, `${name} in the bank`);
      const wav = wavSamples(path.join(root, 'build/bank', row[1]), 6144);
      const decoded = await page.evaluate((n) => window.starkeys.decode(n), name);
      assert.equal(decoded.frames, Number(row[3]));
      const head = decoded.head.filter((_, i) => i % decoded.channels === 0);
      // The shift that lines the decoded clip up with the WAV best (least squared difference, silence before
      // the WAV's start) must be 0: a delay of even a few samples would fit better elsewhere.
      let best = { lag: NaN, error: Infinity };
      for (let lag = -512; lag <= 512; lag++) {
        let error = 0;
        for (let i = 0; i < 4096; i++) {
          const d = head[i] - (i + lag >= 0 ? wav[i + lag] : 0);
          error += d * d;
        }
        if (error < best.error) best = { lag, error };
      }
      assert.equal(best.lag, 0, `${name}: decoded clip lines up with the WAV`);
      // And the sound is there from the start: the first 2 ms carry energy when the WAV's do.
      const energy = (xs) => xs.slice(0, 96).reduce((s, x) => s + x * x, 0);
      if (energy(wav) > 1e-6) assert.ok(energy(head) > energy(wav) * 0.1, `${name}: onset not delayed`);
    }
  });
});

test('after the first visit the app starts and plays offline', async () => {
  const context = await browser.newContext({ hasTouch: true, viewport: { width: 1280, height: 720 } });
  const errors = [];
  try {
    const page = await context.newPage();
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url);
    await page.waitForFunction(() => window.starkeys && window.starkeys.ready);
    // The worker is active once it has stored the shell and the whole bank.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.starkeys && window.starkeys.ready, null, { timeout: 20000 });
    assert.equal(await page.evaluate(() => window.starkeys.scene()), 'TitleScene');
    await startAudio(page);
    await enter(page, 'SceneA1');
    const before = (await plays(page)).length;
    await tapObject(page, 'Key_D3');
    assert.deepEqual((await plays(page)).slice(before), ['piano/D3']);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
