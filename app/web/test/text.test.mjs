// Browser test of the page's text drawing (app/web/static/painter.js, draw()): in headless Chromium with the
// page's own font, every line of every text of every scene, in Japanese and in English, at a tablet and a
// phone size, lies inside its text's rectangle and is drawn no smaller than the readable minimum.
// tests/textfit checks the same rule for every state the buttons reach; this checks the page follows it.
// Run by scripts/test.d/60-browser.sh as `node --test`; fails on a console error or a page error.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, saveArtifact, serveAndLaunch, startAudio, tapObject, touch, waitScene, where } from './harness.mjs';

const shared = serveAndLaunch();

const MIN_SIZE = 26; // canvas units (1/100 world unit)

// Records every line the page fills: its text, font size and left and right edges in canvas pixels.
function recordFilledText() {
  window.filledText = [];
  const fill = CanvasRenderingContext2D.prototype.fillText;
  CanvasRenderingContext2D.prototype.fillText = function (text, x, y, ...rest) {
    const m = this.getTransform();
    const width = this.measureText(text).width;
    const left = this.textAlign === 'center' ? x - width / 2 : x;
    const edge = (px) => m.a * px + m.c * y + m.e;
    window.filledText.push({
      text,
      size: parseFloat(/(\d+(\.\d+)?)px/.exec(this.font)[1]),
      x0: Math.min(edge(left), edge(left + width)),
      x1: Math.max(edge(left), edge(left + width)),
      y: m.b * x + m.d * y + m.f, // the line's baseline (the texts are upright)
    });
    return fill.call(this, text, x, y, ...rest);
  };
}

// The texts drawn in the current scene with their boxes in canvas pixels, and the lines filled for them.
async function drawnTexts(page) {
  await page.evaluate(() => (window.filledText = []));
  await page.evaluate(() => window.starkeys.redraw()); // an unchanged screen is not drawn again by itself
  return page.evaluate(() => {
    const c = document.getElementById('stage');
    const h = Math.min(c.height, Math.round(c.width / (16 / 9)));
    const w = Math.round(h * (16 / 9));
    const s = h / 10; // canvas pixels per world unit
    const cx = Math.floor((c.width - w) / 2) + w / 2;
    const cy = Math.floor((c.height - h) / 2) + h / 2;
    const items = window.starkeys
      .describe()
      .filter((d) => d.kind === 'text' && d.text && d.color[3] > 0)
      .map((d) => ({
        name: d.name, text: d.text, x0: cx + d.box[0] * s, x1: cx + d.box[2] * s, y0: cy - d.box[3] * s, y1: cy - d.box[1] * s, unit: s / 100,
      }));
    return { items, lines: window.filledText };
  });
}

// Each text's lines (its own, or the parts it was wrapped into, a cut one without its ellipsis) filled inside
// its box's span and no smaller than the readable size; `only` picks texts by name. A line is the text's when
// its baseline lies within the box's height, or a line's height of it.
function lineFaults(scene, { items, lines }, only = () => true) {
  const faults = [];
  for (const item of items.filter((i) => only(i.name))) {
    const mine = lines.filter((l) => item.text.includes(l.text.replace(/\u2026$/, '')) && l.x1 > item.x0 && l.x0 < item.x1 &&
      l.y > item.y0 - l.size && l.y < item.y1 + l.size);
    if (mine.length === 0) faults.push(`${scene} ${item.name} "${item.text}" is not drawn`);
    for (const l of mine) {
      const where = `${scene} ${item.name} "${l.text}"`;
      if (l.x0 < item.x0 - 1 || l.x1 > item.x1 + 1) {
        faults.push(`${where} spans ${l.x0.toFixed(0)}..${l.x1.toFixed(0)}, its box ${item.x0.toFixed(0)}..${item.x1.toFixed(0)}`);
      }
      if (l.size / item.unit < MIN_SIZE - 0.01) faults.push(`${where} is drawn at ${(l.size / item.unit).toFixed(1)}`);
    }
  }
  return faults;
}

for (const locale of ['ja-JP', 'en-US']) {
  for (const viewport of [{ width: 1280, height: 800 }, { width: 844, height: 390 }]) {
    test(`every text fits its rectangle, ${locale}, ${viewport.width}x${viewport.height}`, async () => {
      const { context, page, errors } = await openPage(shared.browser, shared.url, {
        locale,
        viewport,
        before: (p) => p.addInitScript(recordFilledText),
      });
      try {
        await startAudio(page); // the start screen goes, so the screenshots show the scene
        const faults = [];
        for (const scene of await page.evaluate(() => window.starkeys.scenes())) {
          assert.ok(await page.evaluate((s) => window.starkeys.load(s), scene), scene);
          await waitScene(page, scene);
          faults.push(...lineFaults(scene, await drawnTexts(page)));
          if (locale === 'en-US' && scene === 'SceneL1') {
            saveArtifact(`text-${locale}-${viewport.width}x${viewport.height}-${scene}.png`, await page.screenshot());
          }
        }
        assert.deepEqual([...new Set(faults)], []);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
}

// The English lesson labels that used to spill out of their buttons are drawn on two lines.
test('long English lesson labels wrap onto two lines', async () => {
  const { context, page, errors } = await openPage(shared.browser, shared.url, {
    locale: 'en-US',
    viewport: { width: 1280, height: 800 },
    before: (p) => p.addInitScript(recordFilledText),
  });
  try {
    await page.evaluate(() => window.starkeys.load('SceneL1'));
    await waitScene(page, 'SceneL1');
    const { lines } = await drawnTexts(page);
    const texts = lines.map((l) => l.text);
    for (const [first, second] of [
      ['Twinkle Twinkle', 'Little Star'],
      ['London Bridge', 'Is Falling Down'],
    ]) {
      assert.ok(texts.includes(first) && texts.includes(second), `${first} / ${second} in ${texts.join(' | ')}`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// A format 0 MIDI file with a title and three notes, written out byte by byte.
function smallMidiFile(titleText) {
  const title = [...titleText].map((c) => c.charCodeAt(0));
  const events = [0x00, 0xff, 0x03, title.length, ...title];
  for (const note of [48, 50, 52]) events.push(0x00, 0x90, note, 100, 0x60, 0x80, note, 0);
  events.push(0x00, 0xff, 0x2f, 0x00);
  const u32 = (n) => [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
  const ascii = (s) => [...s].map((c) => c.charCodeAt(0));
  return [...ascii('MThd'), ...u32(6), 0, 0, 0, 1, 0, 96, ...ascii('MTrk'), ...u32(events.length), ...events];
}

// A parent's song whose title is long: the parents' panel's line about the file (beside the song button), the
// song's "my song" button and its title while it plays keep inside their boxes (they used to spill over the
// song button, the panel's rim and the pill).
test('a parent\'s song with a long title keeps inside the panel\'s line, its button and the title', async () => {
  const { context, page, cdp, errors } = await openPage(shared.browser, shared.url, {
    viewport: { width: 844, height: 390 },
    before: (p) => p.addInitScript(recordFilledText),
  });
  try {
    await startAudio(page);
    await page.evaluate(() => window.starkeys.load('Scene2'));
    await waitScene(page, 'Scene2');
    const hold = await where(page, 'ParentButton');
    await touch(cdp, 'touchStart', [hold]);
    await page.waitForFunction(() => window.starkeys.describe().some((d) => d.name === 'ParentAddSong'), null, { timeout: 15000 });
    await touch(cdp, 'touchEnd', []);
    const title = 'The Very Long Title Of A Song Somebody Typed Into Their Sequencer Years Ago';
    await page.evaluate(([name, bytes]) => {
      HTMLInputElement.prototype.click = function () {
        if (this.type !== 'file') return;
        const files = new DataTransfer();
        files.items.add(new File([new Uint8Array(bytes)], name, { type: 'audio/midi' }));
        this.files = files.files;
        this.dispatchEvent(new Event('change'));
      };
    }, ['a-rather-long-file-name-for-a-song.mid', smallMidiFile(title)]);
    await tapObject(page, 'ParentAddSong');
    await page.waitForFunction(() => /added/.test(window.starkeys.describe().find((d) => d.name === 'ParentSongLine')?.text ?? ''), null, { timeout: 10000 });
    const faults = lineFaults('Scene2', await drawnTexts(page), (n) => n === 'ParentSongLine');
    await page.evaluate(() => window.starkeys.load('Scene2')); // built again with the song in "my songs"
    await waitScene(page, 'Scene2');
    await tapObject(page, 'MySongs');
    await page.evaluate(() => window.starkeys.afterSteps(2));
    await tapObject(page, 'MySong1');
    await page.waitForFunction((t) => window.starkeys.describe().some((d) => d.name === 'MySongTitle' && d.text === t), title, { timeout: 10000 });
    faults.push(...lineFaults('Scene2', await drawnTexts(page), (n) => n === 'MySong1Label' || n === 'MySongTitle'));
    saveArtifact('text-long-song-title-844x390.png', await page.screenshot());
    assert.deepEqual(faults, []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
