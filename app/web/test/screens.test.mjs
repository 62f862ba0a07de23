// Every scene as a parent and a child see it, in headless Chromium: screenshots at a tablet's two sizes and
// a phone's two (in landscape and upright), in Japanese and in English, saved as
// build/web/artifacts/scene-NAME-WxH-LANG-chromium.png. One page per language, resized for each size. On the
// phone in landscape every button drawn is at least 48 CSS px (about 9 mm) on its shorter side.
// Run by scripts/test.d/60-browser.sh as `node --test`; fails on a console error or a page error.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, saveArtifact, serveAndLaunch, startAudio, waitScene } from './harness.mjs';

const shared = serveAndLaunch();

const SIZES = [
  { width: 1280, height: 800 },
  { width: 1024, height: 768 },
  { width: 844, height: 390 },
  { width: 390, height: 844 },
];
const PHONE = { width: 844, height: 390 };
const FINGER_PX = 48;

const frames = (page, n) =>
  page.evaluate((n) => new Promise((r) => {
    const step = (k) => (k ? requestAnimationFrame(() => step(k - 1)) : r());
    step(n);
  }), n);

// The buttons drawn (keys and the touch areas over the keyboard aside) with their shorter side in CSS px.
function drawnButtons() {
  const s = window.starkeys;
  return s.describe()
    .filter((d) => d.pressable && d.color[3] > 0 && !(d.tag ?? '').startsWith('Key_'))
    .filter((d) => d.name !== 'eazyTauchL01' && d.tag !== 'Back02')
    .map((d) => {
      const a = s.toCss(d.box[0], d.box[1]);
      const b = s.toCss(d.box[2], d.box[3]);
      return { name: d.name, px: Math.min(Math.abs(b.x - a.x), Math.abs(b.y - a.y)) };
    });
}

for (const [locale, lang] of [['ja-JP', 'ja'], ['en-US', 'en']]) {
  test(`every scene at 1280x800, 1024x768 and a phone's 844x390 and 390x844, ${lang} (screenshots); buttons of 48 px on the phone`, async () => {
    const { context, page, errors } = await openPage(shared.browser, shared.url, { locale, viewport: SIZES[0] });
    try {
      await startAudio(page); // the start screen goes, so the screenshots show the scene
      const small = [];
      const scenes = await page.evaluate(() => window.starkeys.scenes());
      assert.equal(scenes.length, 10);
      for (const scene of scenes) {
        assert.ok(await page.evaluate((s) => window.starkeys.load(s), scene), scene);
        await waitScene(page, scene);
        for (const size of SIZES) {
          await page.setViewportSize(size);
          await frames(page, 3);
          saveArtifact(`scene-${scene}-${size.width}x${size.height}-${lang}-chromium.png`, await page.screenshot());
          if (size.width === PHONE.width && size.height === PHONE.height) {
            const buttons = await page.evaluate(drawnButtons);
            assert.ok(buttons.length >= 5, `${scene}: its buttons`);
            for (const b of buttons) {
              if (b.px < FINGER_PX - 0.01) small.push(`${scene} ${b.name}: ${b.px.toFixed(1)} px`);
            }
          }
        }
      }
      assert.deepEqual(small, []);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
