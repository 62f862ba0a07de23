// The screens as a small child meets them on a phone (844x390 CSS px) and a tablet (1024x768), read from
// what the page draws (window.starkeys.describe() and the canvas's pixels), in Chromium, Firefox and WebKit:
// - a keyboard screen shows at most 9 buttons besides the keys, each at least 64 px on the phone and 96 px
//   on the tablet, and so are the buttons of its effect tray once opened;
// - the songs and lesson screens keep to their few buttons (OTHER_SCREENS), each at least a finger (48 px on
//   the phone, 71 on the tablet), the songs screen's song buttons as big as a keyboard's; every screen's
//   count and smallest button are printed;
// - every text lies inside the screen and inside each button or card it sits on;
// - the nine drum pads are an even grid;
// - the title's language labels read at a contrast of at least 4.5:1 on the pixels drawn behind them;
// - the congratulation, with its burst, covers at least 40 % of the screen and still does 1.5 s later.
// Run by scripts/test.d/60-browser.sh; STARKEYS_ENGINES picks engines. Fails on a console or page error.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { engines } from './engines.mjs';
import { saveArtifact, startServer } from './harness.mjs';

const selected = (process.env.STARKEYS_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);

const SHAPES = [
  { name: 'phone', width: 844, height: 390, button: 64 },
  { name: 'tablet', width: 1024, height: 768, button: 96 },
];
const KEYBOARDS = ['SceneA1', 'SceneA2', 'SceneA3', 'SceneA4'];
const MAX_KEYBOARD_BUTTONS = 9;
const TRAY = ['ButtonA00', 'ButtonA01', 'ButtonA02', 'ButtonA03', 'ButtonA04', 'ButtonB01', 'ButtonB02Down'];
// The songs and lesson screens: what each holds besides the keys, at most, and which buttons must be as big
// as a keyboard screen's. Songs: the 24 song buttons, the four tune buttons, language, my songs, home and the
// parents' two; key lesson: 8 songs, the two modes, my songs, home and the parents' two; star lesson: its
// two songs, the menu, home and the parents' two.
const OTHER_SCREENS = {
  Scene2: { most: 33, big: /^But[EFG]\d\d$/ },
  SceneL1: { most: 14, big: null },
  SceneT1: { most: 6, big: /^ButtonB0[12]Down$/ },
};
const FINGER = { phone: 48, tablet: 71 };
const MIN_CONTRAST = 4.5;
const MIN_CELEBRATION = 0.4;

let server;
let url;
before(async () => {
  ({ server, url } = await startServer());
});
after(() => server?.close());

const steps = (tab, n = 2) => tab.eval((n) => window.starkeys.afterSteps(n), n);
async function enter(tab, scene) {
  assert.ok(await tab.eval((s) => window.starkeys.load(s), scene), `scene ${scene} exists`);
  await tab.waitFor((s) => window.starkeys.scene() === s && !window.starkeys.pending(), scene, 30000);
  await steps(tab, 3);
}
async function tapObject(tab, name) {
  const at = await tab.eval((n) => window.starkeys.find(n), name);
  assert.ok(at, `${name} is drawn`);
  await tab.tap(at.x, at.y);
  await steps(tab, 2);
}
async function startAudio(tab) {
  await tab.waitFor(() => window.starkeys?.ready && document.getElementById('play'), null, 30000);
  const at = await tab.eval(() => {
    const b = document.getElementById('play').getBoundingClientRect();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  });
  await tab.tap(at.x, at.y);
  await tab.waitFor(() => window.starkeys.marks['audio-ready'] && window.starkeys.audioState() === 'running', null, 30000);
}

// Every drawn item with its box in CSS px (x0 < x1, y0 < y1, y down).
function drawnInCss() {
  const s = window.starkeys;
  return s.describe().map((d) => {
    const a = s.toCss(d.box[0], d.box[1]);
    const b = s.toCss(d.box[2], d.box[3]);
    return {
      name: d.name,
      tag: d.tag,
      kind: d.kind,
      picture: d.picture,
      text: d.text,
      pressable: d.pressable,
      alpha: d.color[3],
      color: d.color,
      x0: Math.min(a.x, b.x), x1: Math.max(a.x, b.x), y0: Math.min(a.y, b.y), y1: Math.max(a.y, b.y),
    };
  });
}
const items = (tab) => tab.eval(drawnInCss);

// The buttons a child sees: drawn, taking presses, neither a key nor a touch area over the keys, nor the
// colour veil of the background.
const isButton = (d) =>
  d.kind === 'picture' && d.pressable && d.alpha > 0 && !d.tag.startsWith('Key_') &&
  d.name !== 'eazyTauchL01' && d.tag !== 'Back02';
const side = (d) => Math.min(d.x1 - d.x0, d.y1 - d.y0);
const inside = (a, b, slack = 0.5) =>
  a.x0 >= b.x0 - slack && a.y0 >= b.y0 - slack && a.x1 <= b.x1 + slack && a.y1 <= b.y1 + slack;

// Each text drawn lies inside the screen and inside every button or card under its centre.
function textFaults(drawn, shape) {
  const screen = { x0: 0, y0: 0, x1: shape.width, y1: shape.height };
  const cards = drawn.filter((d) => d.kind === 'picture' && d.alpha > 0 &&
    (d.pressable || /Panel|Pill|Card|Omede\d/.test(d.picture)) &&
    (d.x1 - d.x0) * (d.y1 - d.y0) < 0.5 * shape.width * shape.height);
  const faults = [];
  for (const t of drawn.filter((d) => d.kind === 'text' && d.text && d.alpha > 0)) {
    if (!inside(t, screen)) faults.push(`"${t.text}" (${t.name}) leaves the screen`);
    const cx = (t.x0 + t.x1) / 2;
    const cy = (t.y0 + t.y1) / 2;
    for (const under of cards.filter((c) => c.x0 <= cx && cx <= c.x1 && c.y0 <= cy && cy <= c.y1)) {
      if (!inside(t, under)) faults.push(`"${t.text}" (${t.name}) crosses the rim of ${under.name || under.picture}`);
    }
  }
  return faults;
}

// The contrast between a label's colour and the face drawn behind it: of the face pixels in bands above
// and below its text (clear of the glyphs, whatever the engine's font, and of the pill's round ends), the
// worst but for the last tenth (the anti-aliased edge of the rim).
function labelContrast(name) {
  const s = window.starkeys;
  const label = s.describe().find((d) => d.name === name);
  const canvas = document.querySelector('canvas');
  const g = canvas.getContext('2d');
  const k = canvas.width / canvas.getBoundingClientRect().width;
  const a = s.toCss(label.box[0], label.box[1]);
  const b = s.toCss(label.box[2], label.box[3]);
  const [x0, x1] = [Math.min(a.x, b.x) * k, Math.max(a.x, b.x) * k];
  const [y0, y1] = [Math.min(a.y, b.y) * k, Math.max(a.y, b.y) * k];
  const lin = (c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
  const luminance = ([r, g2, b2]) => 0.2126 * lin(r) + 0.7152 * lin(g2) + 0.0722 * lin(b2);
  const text = luminance(label.color);
  const ratios = [];
  for (const [f0, f1] of [[0.15, 0.22], [0.78, 0.85]]) {
    const px = g.getImageData(Math.round(x0 + (x1 - x0) * 0.3), Math.round(y0 + (y1 - y0) * f0),
      Math.max(1, Math.round((x1 - x0) * 0.4)), Math.max(1, Math.round((y1 - y0) * (f1 - f0)))).data;
    for (let i = 0; i < px.length; i += 4) {
      const face = luminance([px[i] / 255, px[i + 1] / 255, px[i + 2] / 255]);
      ratios.push((Math.max(face, text) + 0.05) / (Math.min(face, text) + 0.05));
    }
  }
  ratios.sort((p, q) => p - q);
  return { worst: ratios[Math.floor(ratios.length / 10)], text: label.text, color: label.color };
}

// The share of the screen under the celebration (the glow, the card and its burst, each at least faintly
// drawn), by a grid of points; `parts` picks which of them.
function celebrationShare(drawn, shape, parts = /^omede(Glow|P|Piece)$/) {
  const shown = drawn.filter((d) => parts.test(d.name) && d.alpha >= 0.3);
  const n = 80;
  let covered = 0;
  for (let i = 0; i < n; i++) {
    for (let j = 0; j < n; j++) {
      const x = ((i + 0.5) / n) * shape.width;
      const y = ((j + 0.5) / n) * shape.height;
      if (shown.some((d) => d.x0 <= x && x <= d.x1 && d.y0 <= y && y <= d.y1)) covered++;
    }
  }
  return covered / (n * n);
}

for (const name of selected) {
  describe(name, () => {
    let engine;
    let tab;
    before(async () => {
      engine = await engines[name]();
      tab = await engine.open(url, { viewport: { width: SHAPES[0].width, height: SHAPES[0].height } });
      await startAudio(tab);
    });
    after(async () => {
      await tab?.close();
      await engine?.stop();
    });

    for (const shape of SHAPES) {
      test(`${shape.name} ${shape.width}x${shape.height}: buttons, texts in their boxes, the drum grid, the language labels`, async () => {
        await tab.resize(shape.width, shape.height);
        const scenes = await tab.eval(() => window.starkeys.scenes());
        const counts = [];
        const faults = [];
        for (const scene of scenes) {
          await enter(tab, scene);
          const drawn = await items(tab);
          const buttons = drawn.filter(isButton);
          const least = buttons.reduce((m, b) => (side(b) < side(m) ? b : m), buttons[0]);
          counts.push(`${scene} ${buttons.length} (smallest ${least ? `${side(least).toFixed(1)} px, ${least.name}` : '-'})`);
          faults.push(...textFaults(drawn, shape).map((f) => `${scene}: ${f}`));
          const other = OTHER_SCREENS[scene];
          if (other) {
            assert.ok(buttons.length <= other.most,
              `${scene}: ${buttons.length} buttons (${buttons.map((b) => b.name).join(' ')})`);
            for (const b of buttons) {
              const least = other.big?.test(b.name) ? shape.button : FINGER[shape.name];
              assert.ok(side(b) >= least, `${scene} ${b.name}: ${side(b).toFixed(1)} px, less than ${least}`);
            }
          }
          if (!KEYBOARDS.includes(scene)) continue;
          assert.ok(buttons.length <= MAX_KEYBOARD_BUTTONS,
            `${scene}: ${buttons.length} buttons (${buttons.map((b) => b.name).join(' ')})`);
          for (const b of buttons) {
            assert.ok(side(b) >= shape.button, `${scene} ${b.name}: ${side(b).toFixed(1)} px`);
          }
          // The tray shows its buttons as big; open, it is still at most 9 besides its own.
          await tapObject(tab, 'EffectTray');
          const open = (await items(tab)).filter(isButton);
          const onTray = [...TRAY, ...(scene === 'SceneA4' ? ['Aoto_kira'] : [])];
          for (const n of onTray) {
            const b = open.find((d) => d.name === n);
            assert.ok(b, `${scene}: ${n} on the open tray`);
            assert.ok(side(b) >= shape.button, `${scene} ${n} on the tray: ${side(b).toFixed(1)} px`);
          }
          faults.push(...textFaults(await items(tab), shape).map((f) => `${scene} (tray open): ${f}`));
          if (scene === 'SceneA4') saveArtifact(`tray-open-${scene}-${shape.width}x${shape.height}-${name}.png`, await tab.screenshot());
          await tapObject(tab, 'EffectTray');
          assert.equal((await items(tab)).filter((d) => onTray.includes(d.name)).length, 0, `${scene}: the tray closed`);
        }
        assert.deepEqual(faults, []);
        console.log(`${name} ${shape.name} buttons besides the keys: ${counts.join(', ')}`);

        // The drum pads: the two gaps between neighbouring columns alike, and the two between the rows.
        await enter(tab, 'DDramu');
        const pads = (await items(tab)).filter((d) => d.name.startsWith('dromsTauch'));
        assert.equal(pads.length, 9);
        const lines = (key0, key1) => {
          const starts = [...new Set(pads.map((p) => Math.round(p[key0])))].sort((a, b) => a - b);
          assert.equal(starts.length, 3, `three lines of pads by ${key0}`);
          const ends = starts.map((s0) => Math.max(...pads.filter((p) => Math.round(p[key0]) === s0).map((p) => p[key1])));
          return [starts[1] - ends[0], starts[2] - ends[1]];
        };
        for (const gaps of [lines('x0', 'x1'), lines('y0', 'y1')]) {
          assert.ok(Math.abs(gaps[0] - gaps[1]) <= 1, `drum gaps ${gaps.map((g) => g.toFixed(1)).join(' / ')} px`);
          assert.ok(Math.min(...gaps) > 0, 'the pads do not overlap');
        }

        // The title's language labels, chosen and not, in both orders.
        await enter(tab, 'TitleScene');
        for (const choose of ['English_Lang', 'Japanese_Lang']) {
          await tapObject(tab, choose);
          for (const label of ['English_LangLabel', 'Japanese_LangLabel']) {
            const c = await tab.eval(labelContrast, label);
            assert.ok(c.worst >= MIN_CONTRAST, `${label} "${c.text}" [${c.color}] at ${c.worst.toFixed(2)}:1 after ${choose}`);
          }
        }
        const chosen = (await items(tab)).find((d) => d.name === 'Japanese_LangLabel');
        assert.deepEqual(chosen.color.slice(0, 3), [1, 0, 0], 'the chosen label stays red');
        assert.deepEqual(await tab.errors(), []);
      });

      test(`${shape.name} ${shape.width}x${shape.height}: the congratulation covers ${MIN_CELEBRATION * 100} % of the screen for 1.5 s`, async () => {
        await tab.resize(shape.width, shape.height);
        await enter(tab, 'SceneL1');
        await tapObject(tab, 'easyLbutdoun');
        await tapObject(tab, 'kirakira');
        const pad = await tab.eval(() => window.starkeys.find('eazyTauchL01'));
        const shown = () => window.starkeys.describe().some((d) => d.name === 'omedeP');
        for (let taps = 0; taps < 200 && !(await tab.eval(shown)); taps++) {
          await tab.tap(pad.x, pad.y);
        }
        assert.ok(await tab.eval(shown), 'the congratulation shows');
        await steps(tab, 10); // the glow opens in a third of a second
        const since = await tab.eval(() => window.starkeys.steps);
        const firstLook = await items(tab);
        const first = celebrationShare(firstLook, shape);
        const cardAndBurst = celebrationShare(firstLook, shape, /^omede(P|Piece)$/);
        // 1.5 s of the page's own steps (30 a second) after the first look, however slow the driver is.
        await tab.waitFor((n) => window.starkeys.steps >= n, since + 45, 20000);
        const later = celebrationShare(await items(tab), shape);
        saveArtifact(`celebration-${shape.width}x${shape.height}-${name}.png`, await tab.screenshot());
        console.log(`${name} ${shape.name} the celebration covers ${(first * 100).toFixed(0)} % (the card and its burst alone ${(cardAndBurst * 100).toFixed(0)} %), 1.5 s later ${(later * 100).toFixed(0)} %`);
        assert.ok(first >= MIN_CELEBRATION, `covers ${(first * 100).toFixed(0)} %`);
        assert.ok(later >= MIN_CELEBRATION, `1.5 s later covers ${(later * 100).toFixed(0)} %`);
        assert.deepEqual(await tab.errors(), []);
      });
    }
  });
}
