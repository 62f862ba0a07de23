// Browser tests of the built web app (build/web/site), the same cases in Chromium, Firefox and WebKit (one
// suite each, app/web/test/engines.mjs drives them): run by scripts/test.d/60-browser.sh as `node --test`.
// STARKEYS_ENGINES=firefox,webkit picks engines. Every test fails on a console error or a page error.
// Screenshots of every scene at every screen shape land in build/web/artifacts/.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { againIfWebKitLost, engines } from './engines.mjs';
import { holdUntilGate, passGate } from './gate-steps.mjs';
import { root, saveArtifact, startServer } from './harness.mjs';
import { enter, nextFrames, startAudio, tapObject, waitScene, where } from './tab-steps.mjs';

const selected = (process.env.STARKEYS_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);
// WebKit's driver turns touch actions into the mouse: fingers held at once come from script there.
const scriptedFingers = (name) => name === 'webkit';

// Tablet and phone shapes, in CSS pixels.
const SHAPES = [
  { name: '4x3', width: 1024, height: 768 },
  { name: '16x10', width: 1280, height: 800 },
  { name: '16x9', width: 1280, height: 720 },
  { name: '19.5x9', width: 1560, height: 720 },
];

let server;
let url;

before(async () => {
  ({ server, url } = await startServer());
});

after(() => server?.close());

// ---- page helpers (a `tab` from engines.mjs) ----

const describeItems = (tab) => tab.eval(() => window.starkeys.describe());
const item = async (tab, name) => (await describeItems(tab)).find((d) => d.name === name || d.tag === name);
const plays = (tab) => tab.eval(() => window.starkeys.plays.map((p) => p.clip));
const workletCount = (tab) => tab.eval(() => window.starkeys.worklet.length);
const isJapanese = (s) => /[\u3040-\u30ff\u4e00-\u9fff]/.test(s);

// Worklet reports ('first': a started note's first sample has been rendered) for the given clip names.
async function waitRendered(tab, clips, since, timeout = 5000) {
  const found = ([names, since]) => {
    const s = window.starkeys;
    const firsts = s.worklet.slice(since).filter((m) => m.t === 'first' && names.includes(s.clipName(m.clip)));
    return names.every((n) => firsts.some((m) => s.clipName(m.clip) === n)) && firsts;
  };
  return tab.waitFor(found, [clips, since], timeout);
}

// Sets what the page's visibility reads and tells the page, as a browser does when the tab is hidden.
const setHidden = (tab, hidden) =>
  tab.eval((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);

// Share of the screen that no drawn picture covers (a grid of points every 8 CSS pixels).
const unusedArea = (tab) =>
  tab.eval(() => {
    const s = window.starkeys;
    const boxes = s.describe()
      .filter((d) => d.kind === 'picture' && d.color[3] > 0)
      .map((d) => {
        const a = s.toCss(d.box[0], d.box[3]);
        const b = s.toCss(d.box[2], d.box[1]);
        return [a.x, a.y, b.x, b.y];
      });
    let unused = 0;
    let all = 0;
    for (let y = 2; y < innerHeight; y += 8) {
      for (let x = 2; x < innerWidth; x += 8) {
        all++;
        if (!boxes.some(([x0, y0, x1, y1]) => x >= x0 && x <= x1 && y >= y0 && y <= y1)) unused++;
      }
    }
    return unused / all;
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

// The engines' suites run side by side, each one's tests one after another.
describe('browsers', { concurrency: true }, () => {
  for (const name of selected) {
    if (!engines[name]) throw new Error(`unknown engine ${name} (chromium, firefox, webkit)`);

    describe(name, { concurrency: 1 }, () => {
      let engine;

      before(async () => {
        // The last test plays offline through the service worker, which Firefox runs only when asked.
        engine = await engines[name]({ serviceWorkers: true });
      });

      after(async () => {
        await engine?.stop();
      });

      // Opens the app, waits for the title, runs `body`, then checks that nothing went to the console as an error.
      async function withTab(options, body, on = engine) {
        return againIfWebKitLost(async () => {
          const tab = await on.open(options.url ?? url, options);
          try {
            await tab.waitFor(() => window.starkeys && window.starkeys.ready, null, 20000);
            await body(tab);
            const pageErrors = await tab.eval(() => window.starkeys.errors);
            assert.deepEqual([...(await tab.errors()), ...pageErrors], [], 'console errors');
          } finally {
            await tab.close();
          }
        });
      }

      test('the title screen loads and the first touch starts the sound', async () => {
        // Without the autoplay switch Chromium holds audio back until a touch, as on a tablet. (Firefox's tests
        // run script without user activation, and WebKit's touches are the driver's.)
        const strict = name === 'chromium' ? await engines.chromium({ autoplay: false }) : engine;
        try {
          await withTab({}, async (tab) => {
            assert.equal(await tab.eval(() => window.starkeys.scene()), 'TitleScene');
            assert.ok((await describeItems(tab)).length > 5, 'the title draws its pictures');
            const shown = () => getComputedStyle(document.getElementById('start')).display !== 'none';
            assert.ok(await tab.eval(shown), 'the start screen shows');
            assert.equal(await tab.eval(() => window.starkeys.audioState()), 'none');
            await startAudio(tab);
            assert.ok(!(await tab.eval(shown)), 'the start screen is gone');
            await nextFrames(tab);
            saveArtifact(`title-${name}.png`, await tab.screenshot());
          }, strict);
        } finally {
          if (strict !== engine) await strict.stop();
        }
      });

      test('each export of the core answers in a block of its own, readable after other calls', async () => {
        await withTab({}, async (tab) => {
          const read = await tab.eval(() => {
            const core = window.starkeys.core();
            const { M } = core;
            const names = M._sk_scene_names();
            const first = M._sk_first_scene();
            const clips = M._sk_scene_clips(core.put('SceneA1'));
            const shown = M._sk_scene_name();
            const read = { names: core.lines(names), first: core.str(first), clips: core.u32s(clips), shown: core.str(shown) };
            // The same answers, each read straight after its own call.
            read.alone = { names: window.starkeys.scenes(), clips: core.u32s(M._sk_scene_clips(core.put('SceneA1'))) };
            return read;
          });
          assert.equal(read.first, 'TitleScene');
          assert.equal(read.shown, 'TitleScene');
          assert.deepEqual(read.names, read.alone.names, 'the scene names read after three other calls');
          for (const scene of ['TitleScene', 'SceneA1', 'SceneL1', 'SceneT1']) assert.ok(read.names.includes(scene), scene);
          assert.deepEqual(read.clips, read.alone.clips, "the piano's clips read after two other calls");
          assert.ok(read.clips.length > 0, "the piano's clips");
        });
      });

      test('the language follows the browser, and Japanese glyphs render', async () => {
        // Firefox takes its language at launch: English from a second one.
        const english = name === 'firefox' ? await engines.firefox({ language: 'en-US' }) : null;
        const runs = [...(english ? [[english, 'en-US']] : []), ...engine.locales.map((l) => [engine, l])];
        try {
          for (const [on, locale] of runs) {
            await withTab({ locale }, async (tab) => {
              const japanese = locale === 'ja-JP';
              await nextFrames(tab, 4); // the labels take their colours in the first frame steps
              assert.equal(await tab.eval(() => document.documentElement.lang), locale.slice(0, 2));
              // The title's label of the language in force is red.
              const red = (d) => d && d.color[0] > 0.8 && d.color[1] < 0.4 && d.color[2] < 0.4;
              const englishLabel = await item(tab, 'English_LangLabel');
              const japaneseLabel = await item(tab, 'Japanese_LangLabel');
              assert.ok(englishLabel && japaneseLabel, 'both language labels are drawn');
              assert.equal(red(englishLabel), !japanese, `English label red in ${locale}`);
              assert.equal(red(japaneseLabel), japanese, `Japanese label red in ${locale}`);
              // A font with the glyph draws something other than the missing-glyph box of a noncharacter.
              const differs = await tab.eval(() => {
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
              saveArtifact(`title-${locale}-${name}.png`, await tab.screenshot());
              // The keyboard screen names its instrument in that language.
              await startAudio(tab);
              await enter(tab, 'SceneA1');
              const title = (await item(tab, 'SoundText')).text;
              assert.equal(isJapanese(title), japanese, `instrument title "${title}" in ${locale}`);
              saveArtifact(`keyboard-${locale}-${name}.png`, await tab.screenshot());
            }, on);
          }
        } finally {
          await english?.stop();
        }
      });

      const chordHow = scriptedFingers(name) ? ' (the chord from script-dispatched pointer events)' : '';
      test(`a key tap starts its note in the worklet output; a chord sounds and releases both keys${chordHow}`, async () => {
        await withTab({}, async (tab) => {
          await startAudio(tab);
          await enter(tab, 'SceneA1');
          await tab.eval(() => (window.starkeys.echo = true));
          const c3 = await where(tab, 'Key_C3');
          const g3 = await where(tab, 'Key_G3');
          const upPictures = [c3.item.picture, g3.item.picture];

          let since = await workletCount(tab);
          await tab.tap(c3.x, c3.y);
          const [one] = await waitRendered(tab, ['piano/C3'], since);
          assert.ok(one.sample !== 0, 'the note is in the output from its first sample');

          since = await workletCount(tab);
          const before = (await plays(tab)).length;
          await tab.touchStart([{ ...c3, id: 3 }, { ...g3, id: 4 }]);
          const both = await waitRendered(tab, ['piano/C3', 'piano/G3'], since);
          assert.ok(both.every((m) => m.sample !== 0), 'both notes sound');
          assert.deepEqual((await plays(tab)).slice(before).sort(), ['piano/C3', 'piano/G3']);
          await nextFrames(tab);
          const down = [(await item(tab, 'Key_C3')).picture, (await item(tab, 'Key_G3')).picture];
          assert.notDeepEqual(down, upPictures, 'both keys show pressed');
          await tab.touchEnd();
          await nextFrames(tab);
          assert.deepEqual([(await item(tab, 'Key_C3')).picture, (await item(tab, 'Key_G3')).picture], upPictures);
          assert.deepEqual(await tab.eval(() => window.starkeys.held()), [], 'no pointer holds a press');
        });
      });

      test(`a finger sliding off a key releases it${chordHow ? ' (script-dispatched pointer events)' : ''}`, async () => {
        await withTab({}, async (tab) => {
          await startAudio(tab);
          await enter(tab, 'SceneA1');
          const e3 = await where(tab, 'Key_E3');
          await tab.touchStart([e3]);
          await nextFrames(tab);
          assert.equal((await tab.eval(() => window.starkeys.held())).length, 1);
          // Straight up, off the keyboard.
          await tab.touchMove([{ x: e3.x, y: 20 }]);
          await nextFrames(tab);
          assert.deepEqual(await tab.eval(() => window.starkeys.held()), []);
          assert.equal((await item(tab, 'Key_E3')).picture, e3.item.picture);
          await tab.touchEnd();
        });
      });

      test('an easy key lesson played to the congratulation panel', async () => {
        await withTab({}, async (tab) => {
          await startAudio(tab);
          await enter(tab, 'SceneL1');
          await tapObject(tab, 'easyLbutdoun');
          await tapObject(tab, 'kirakira');
          await nextFrames(tab);
          const pad = await where(tab, 'eazyTauchL01');
          const done = () => tab.eval(() => window.starkeys.describe().some((d) => d.name === 'omedeP'));
          let taps = 0;
          while (!(await done()) && taps < 200) {
            await tab.tap(pad.x, pad.y);
            taps++;
          }
          assert.ok(await item(tab, 'omedeP'), `congratulation panel after ${taps} taps`);
          assert.ok(taps > 10, 'the song took its notes');
          await tab.waitFor(() => window.starkeys.plays.some((p) => p.clip === 'omedeS'));
          await nextFrames(tab, 45); // the card's entrance and its burst are over
          saveArtifact(`lesson-done-${name}.png`, await tab.screenshot());
        });
      });

      test('title → keyboard → title carries the language toggle', async () => {
        await withTab({}, async (tab) => {
          await startAudio(tab);
          const toggle = async (tag) => (await item(tab, tag)).picture;
          const first = await toggle('TitleLangBut');
          await tapObject(tab, 'TitleLangBut');
          await nextFrames(tab);
          const flipped = await toggle('TitleLangBut');
          assert.notEqual(flipped, first, 'the title toggle switches');
          await tapObject(tab, 'ONScene1');
          await waitScene(tab, 'SceneA1');
          assert.equal(await toggle('Lang'), flipped, 'the keyboard toggle carries the title toggle');
          await tapObject(tab, 'ONTitle');
          await waitScene(tab, 'TitleScene');
          assert.equal(await toggle('TitleLangBut'), flipped, 'back on the title, the toggle is kept');
        });
      });

      // The page's own memory rule, the same in every engine: Chromium only.
      const chromiumOnly = { skip: name !== 'chromium' && 'the same page logic in every engine' };
      test('song tracks are let go when a screen no longer needs them, and come back when one does', chromiumOnly, async () => {
        await withTab({}, async (tab) => {
          await startAudio(tab);
          await tab.eval(() => (window.starkeys.echo = true));
          const playSong = async () => {
            const since = await workletCount(tab);
            await tapObject(tab, 'ButE01');
            const [first] = await waitRendered(tab, ['BgmA01'], since);
            assert.equal(first.ok, 1, 'the worklet has the track');
            assert.ok(first.voices >= 1, 'the track sounds');
          };
          await enter(tab, 'Scene2');
          await playSong();
          await enter(tab, 'DDramu');
          await tab.waitFor(() => window.starkeys.worklet.some((m) => m.t === 'freed' && window.starkeys.clipName(m.clip) === 'BgmA01'));
          await enter(tab, 'Scene2');
          await playSong();
        });
      });

      test('every scene fills every screen shape (screenshots in build/web/artifacts); upright, a picture asks to turn', async () => {
        await withTab({ locale: 'ja-JP' }, async (tab) => {
          await startAudio(tab);
          const scenes = await tab.eval(() => window.starkeys.scenes());
          assert.equal(scenes.length, 10);
          const turnShown = () => getComputedStyle(document.getElementById('turn')).display !== 'none';
          for (const scene of scenes) {
            await enter(tab, scene);
            for (const shape of SHAPES) {
              await tab.resize(shape.width, shape.height);
              await nextFrames(tab, 3);
              assert.ok(!(await tab.eval(turnShown)), `no turn picture at ${shape.name}`);
              const unused = await unusedArea(tab);
              assert.equal(unused, 0, `${scene} at ${shape.name}: ${(unused * 100).toFixed(1)} % of the screen unused`);
              saveArtifact(`scene-${scene}-${shape.name}-${name}.png`, await tab.screenshot());
            }
          }
          await tab.resize(768, 1024);
          await tab.waitFor(turnShown);
          saveArtifact(`portrait-${name}.png`, await tab.screenshot());
        });
      });

      // Keys are pressed for real (each finger down, then up); buttons are asked where a press would go, since
      // pressing them changes the screen.
      test(`every key and button of the title and keyboard screens takes its own presses at every shape${chordHow ? ' (keys: script-dispatched pointer events)' : ''}`, async () => {
        // A tablet's 4:3 at twice the pixels too (WebKitGTK's driver cannot set the pixel ratio).
        const runs = [{ dpr: 1, shapes: SHAPES }];
        if (name !== 'webkit') runs.push({ dpr: 2, shapes: [{ name: '4x3 at 2048x1536', width: 1024, height: 768 }] });
        for (const { dpr, shapes } of runs) {
          await withTab({ viewport: { width: shapes[0].width, height: shapes[0].height }, dpr }, async (tab) => {
            await startAudio(tab);
            for (const shape of shapes) {
              await tab.resize(shape.width, shape.height);
              for (const scene of ['TitleScene', 'SceneA1']) {
                await enter(tab, scene);
                await nextFrames(tab, 3);
                // A point of every key and button drawn: keys low, clear of the black keys.
                const targets = await tab.eval(() => {
                  const s = window.starkeys;
                  const seen = new Set();
                  return s.describe()
                    .filter((d) => d.pressable && d.color[3] > 0 && !seen.has(d.name) && seen.add(d.name))
                    .map((d) => {
                      const fy = d.name.startsWith('Key_') ? 0.2 : 0.5;
                      return { name: d.name, ...s.toCss((d.box[0] + d.box[2]) / 2, d.box[1] + (d.box[3] - d.box[1]) * fy) };
                    });
                });
                const keys = targets.filter((t) => t.name.startsWith('Key_'));
                const buttons = targets.filter((t) => !t.name.startsWith('Key_'));
                assert.equal(keys.length, scene === 'SceneA1' ? 23 : 0, `${scene}: its keys`);
                assert.ok(buttons.length >= 9, `${scene}: its buttons`);
                const reached = await tab.eval((points) => points.map((p) => window.starkeys.hit(p.x, p.y)), buttons);
                assert.deepEqual(reached, buttons.map((b) => b.name), `${scene} at ${shape.name}: where presses on the buttons go`);
                if (scene === 'SceneA1') {
                  // The effect buttons on the open tray take their own presses too (its board takes those between them).
                  await tapObject(tab, 'EffectTray');
                  await nextFrames(tab, 2);
                  const onTray = await tab.eval(() => {
                    const s = window.starkeys;
                    return s.describe().filter((d) => /^Button[AB]0/.test(d.name))
                      .map((d) => ({ name: d.name, ...s.toCss((d.box[0] + d.box[2]) / 2, (d.box[1] + d.box[3]) / 2) }));
                  });
                  assert.equal(onTray.length, 7, `${scene} at ${shape.name}: the effect buttons on the open tray`);
                  const hits = await tab.eval((points) => points.map((p) => window.starkeys.hit(p.x, p.y)), onTray);
                  assert.deepEqual(hits, onTray.map((b) => b.name), `${scene} at ${shape.name}: presses on the tray`);
                  await tapObject(tab, 'EffectTray');
                  await nextFrames(tab, 2);
                }
                for (const key of keys) {
                  await tab.touchStart([{ x: key.x, y: key.y, id: 7 }]);
                  assert.deepEqual(await tab.eval(() => window.starkeys.held()), [key.name], `${scene} at ${shape.name}: press on ${key.name}`);
                  await tab.touchEnd();
                }
              }
            }
          });
        }
      });

      test('a context the browser suspended wakes at the next press, and that press sounds', async () => {
        await withTab({}, async (tab) => {
          await startAudio(tab);
          await enter(tab, 'SceneA1');
          await tab.eval(() => (window.starkeys.echo = true));
          await tab.eval(() => window.starkeys.suspendAudio());
          assert.equal(await tab.eval(() => window.starkeys.audioState()), 'suspended');
          const since = await workletCount(tab);
          await tapObject(tab, 'Key_D3');
          const [note] = await waitRendered(tab, ['piano/D3'], since);
          assert.ok(note.sample !== 0, 'the note is in the output');
          assert.equal(await tab.eval(() => window.starkeys.audioState()), 'running');
        });
      });

      test('a hidden page stops its song and suspends the sound; shown again, the next touch sounds', async () => {
        await withTab({}, async (tab) => {
          await startAudio(tab);
          await enter(tab, 'Scene2');
          await tab.eval(() => (window.starkeys.echo = true));
          const idle = (await item(tab, 'ButE01')).picture;
          let since = await workletCount(tab);
          await tapObject(tab, 'ButE01');
          await waitRendered(tab, ['BgmA01'], since);
          await nextFrames(tab);
          assert.notEqual((await item(tab, 'ButE01')).picture, idle, 'the song button shows it plays');

          const stopsBefore = await tab.eval(() => window.starkeys.stops.length);
          await setHidden(tab, true);
          await tab.waitFor(() => window.starkeys.audioState() === 'suspended');
          assert.ok((await tab.eval(() => window.starkeys.stops.length)) > stopsBefore, 'the song is stopped');
          await setHidden(tab, false);
          await nextFrames(tab, 3);
          assert.equal((await item(tab, 'ButE01')).picture, idle, 'the song button is back to idle');
          assert.equal(await tab.eval(() => window.starkeys.audioState()), 'suspended', 'no sound before a touch');

          since = await workletCount(tab);
          await tapObject(tab, 'ButE01');
          const [first] = await waitRendered(tab, ['BgmA01'], since);
          assert.ok(first.sample !== 0 || first.voices >= 1, 'the song sounds again');
          assert.equal(await tab.eval(() => window.starkeys.audioState()), 'running');
        });
      });

      test('on a device at 44.1 kHz the context runs at that rate and a note keeps its pitch', async () => {
        await withTab({}, async (tab) => {
          // A device that runs at 44.1 kHz and refuses any other rate.
          await tab.eval(() => {
            const Base = window.AudioContext;
            window.AudioContext = class extends Base {
              constructor(options = {}) {
                if (options.sampleRate && options.sampleRate !== 44100) throw new DOMException('rate', 'NotSupportedError');
                super({ ...options, sampleRate: 44100 });
              }
            };
          });
          await startAudio(tab);
          assert.equal(await tab.eval(() => window.starkeys.sampleRate()), 44100);
          await enter(tab, 'SceneA1');
          const decoded = await tab.eval(() => window.starkeys.decode('piano/A3'));
          assert.equal(decoded.frames, 88200, 'a 2 s note decoded at 44.1 kHz');
          await tab.eval(() => {
            const out = window.starkeys.output();
            window.analyser = new AnalyserNode(out.context, { fftSize: 32768, smoothingTimeConstant: 0 });
            out.connect(window.analyser);
            window.starkeys.echo = true;
          });
          const since = await workletCount(tab);
          await tapObject(tab, 'Key_A3');
          await waitRendered(tab, ['piano/A3'], since);
          // The strongest partial near A3's fundamental, from a spectrum of the 0.74 s after the note began.
          const hz = await tab.eval(() => new Promise((resolve) => setTimeout(() => {
            const a = window.analyser;
            const db = new Float32Array(a.frequencyBinCount);
            a.getFloatFrequencyData(db);
            const bin = a.context.sampleRate / a.fftSize;
            let k = Math.floor(180 / bin);
            for (let i = k; i <= Math.ceil(260 / bin); i++) if (db[i] > db[k]) k = i;
            const [l, c, r] = [db[k - 1], db[k], db[k + 1]];
            resolve((k + (l - r) / (2 * (l - 2 * c + r) || 1)) * bin);
          }, 800)));
          // A3 is 220 Hz; clips played at the wrong rate would be 8.8 % off.
          assert.ok(Math.abs(hz / 220 - 1) < 0.015, `A3 sounds at ${hz.toFixed(1)} Hz`);
        });
      });

      test('compressed notes start on their first sample (no encoder padding)', async () => {
        const manifest = fs
          .readFileSync(path.join(root, 'build/bank/manifest.tsv'), 'utf8')
          .split('\n')
          .filter((l) => l && !l.startsWith('#'))
          .map((l) => l.split('\t'));
        // Notes of each voice, low to high. (Noise-like drums are left out: a lossy codec keeps their spectrum,
        // not their waveform, so a sample-exact fit means nothing there.)
        const names = ['piano/C3', 'piano/F4', 'epiano/G2', 'epiano/D4S', 'organ/F4', 'organ/A2', 'grand/A3', 'grand/G2S'];
        await withTab({}, async (tab) => {
          for (const clip of names) {
            const row = manifest.find((r) => r[0] === clip);
            assert.ok(row, `${clip} in the bank`);
            const wav = wavSamples(path.join(root, 'build/bank', row[1]), 6144);
            const decoded = await tab.eval((n) => window.starkeys.decode(n), clip);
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
            assert.equal(best.lag, 0, `${clip}: decoded clip lines up with the WAV`);
            // And the sound is there from the start: the first 2 ms carry energy when the WAV's do.
            const energy = (xs) => xs.slice(0, 96).reduce((s, x) => s + x * x, 0);
            if (energy(wav) > 1e-6) assert.ok(energy(head) > energy(wav) * 0.1, `${clip}: onset not delayed`);
          }
        });
      });

      test('no clip, as the page decodes it, starts or ends with a step larger than the steps of its first or last 5 ms', async () => {
        await withTab({}, async (tab) => {
          const names = await tab.eval(() => fetch('sounds/bank.json').then((r) => r.json()).then((b) => b.clips.map((c) => c.name)));
          assert.ok(names.length > 100, 'the whole bank');
          // Checked in the page, one clip at a time, so only the findings cross the driver.
          const bad = [];
          for (const clip of names) {
            bad.push(...(await tab.eval(async (n) => {
              const d = await window.starkeys.decode(n);
              const edge = Math.round(d.rate * 0.005);
              const found = [];
              for (let c = 0; c < d.channels; c++) {
                const head = d.head.filter((_, i) => i % d.channels === c).slice(0, edge);
                const tail = d.tail.filter((_, i) => i % d.channels === c).slice(-edge);
                // Below one 16-bit step the WAV itself cannot tell a step from silence.
                const largestStep = (xs) => xs.slice(1).reduce((m, x, i) => Math.max(m, Math.abs(x - xs[i])), 1 / 32768);
                // From silence into the first sample, and from the last sample into silence.
                if (Math.abs(head[0]) > largestStep(head)) found.push(`${n} starts with ${head[0].toFixed(4)} (steps ${largestStep(head).toFixed(4)})`);
                const last = tail[tail.length - 1];
                if (Math.abs(last) > largestStep(tail)) found.push(`${n} ends with ${last.toFixed(4)} (steps ${largestStep(tail).toFixed(4)})`);
              }
              return found;
            }, clip)));
          }
          assert.deepEqual(bad, []);
        });
      });

      test('the audio session asks for playback, and a running context whose clock stands still is made again (shimmed context)', async () => {
        await withTab({}, async (tab) => {
          // Before the first touch makes the context: an audio session as Safari has one, and a context whose
          // clock the test can stop while it still reports "running", as WebKit's after an interruption.
          await tab.eval(() => {
            Object.defineProperty(navigator, 'audioSession', { configurable: true, value: { type: 'auto' } });
            window.__contexts = [];
            window.__frozen = null; // { ctx, at }
            const Base = window.AudioContext;
            window.AudioContext = class extends Base {
              constructor(options) {
                super(options);
                window.__contexts.push(this);
              }
              get currentTime() {
                const f = window.__frozen;
                return f && f.ctx === this ? f.at : super.currentTime;
              }
            };
          });
          await startAudio(tab);
          assert.equal(await tab.eval(() => navigator.audioSession.type), 'playback');
          await enter(tab, 'SceneA1');
          await new Promise((r) => setTimeout(r, 1000));
          assert.equal(await tab.eval(() => window.__contexts.length), 1, 'a clock that moves keeps its context');
          const hint = await tab.eval(() => window.starkeys.latencyHint());

          // Suspended, its clock stands still as it should: no new context.
          await tab.eval(() => window.starkeys.suspendAudio());
          await new Promise((r) => setTimeout(r, 1200));
          assert.equal(await tab.eval(() => window.__contexts.length), 1, 'a suspended context is no frozen one');
          await tapObject(tab, 'Key_C3'); // a touch wakes it
          await tab.waitFor(() => window.starkeys.audioState() === 'running');

          // Running, but the clock stops: within a second a new context, with the same buffer.
          await tab.eval(() => {
            const ctx = window.__contexts[0];
            window.__frozen = { ctx, at: ctx.currentTime };
          });
          await tab.waitFor(() => window.__contexts.length === 2, null, 3000);
          assert.equal(await tab.eval(() => window.starkeys.clockRestarts), 1);
          assert.equal(await tab.eval(() => window.starkeys.latencyHint()), hint);
          // The old context closes on its own time (Firefox under load: after the new one is made).
          await tab.waitFor(() => window.__contexts[0].state === 'closed', null, 5000);
          // The next touch plays on the new context.
          await tab.eval(() => (window.starkeys.echo = true));
          const since = await workletCount(tab);
          await tapObject(tab, 'Key_E3');
          await tab.waitFor(() => window.starkeys.audioState() === 'running', null, 5000);
          // The new worklet has every clip decoded again first (WebKit under load: seconds).
          await waitRendered(tab, ['piano/E3'], since, 20000);
          assert.equal(await tab.eval(() => window.__contexts.length), 2, 'once made again, it stays');
        });
      });

      test('a mixer that throws is made again, and the next touch sounds', async () => {
        await withTab({}, async (tab) => {
          await startAudio(tab);
          await enter(tab, 'SceneA1');
          const hint = await tab.eval(() => window.starkeys.latencyHint());
          await tab.eval(() => window.starkeys.trapMixer());
          await tab.waitFor(() => window.starkeys.mixerRestarts === 1, null, 5000);
          assert.equal(await tab.eval(() => window.starkeys.latencyHint()), hint, 'the same buffer');
          await tab.eval(() => (window.starkeys.echo = true));
          const since = await workletCount(tab);
          await tapObject(tab, 'Key_E3');
          await tab.waitFor(() => window.starkeys.audioState() === 'running', null, 5000);
          // The new worklet has every clip decoded again first (WebKit under load: seconds).
          await waitRendered(tab, ['piano/E3'], since, 20000);
          assert.equal(await tab.eval(() => window.starkeys.mixerRestarts), 1);
        });
      });

      const width = (d) => d.box[2] - d.box[0];

      test(`a button the child lock holds wiggles and sounds softly, and does not act${chordHow ? ' (the hold from script-dispatched pointer events)' : ''}`, async () => {
        await withTab({}, async (tab) => {
          await startAudio(tab);
          await enter(tab, 'SceneA1');
          await tab.eval(() => (window.starkeys.echo = true));
          // A parent holds the lock button and passes the gate.
          await holdUntilGate(tab, 'LockButton');
          await passGate(tab);
          await tab.waitFor(() => window.starkeys.describe().some((d) => d.name === 'LockButton' && d.picture === 'LockClosed'));
          const home = await where(tab, 'ONTitle');
          const rest = width(home.item);
          const before = (await plays(tab)).length;
          const since = await workletCount(tab);
          await tab.tap(home.x, home.y);
          const [nudge] = await waitRendered(tab, ['nudge'], since);
          assert.ok(nudge, 'the soft sound is in the output');
          // While it swings its drawn box is wider than at rest (a turned square).
          let widest = 0;
          for (let k = 0; k < 6; k++) {
            widest = Math.max(widest, width(await item(tab, 'ONTitle')));
            await nextFrames(tab, 1);
          }
          assert.ok(widest > rest * 1.02, `it swings: ${widest} against ${rest} at rest`);
          await nextFrames(tab, 30);
          assert.equal(await tab.eval(() => window.starkeys.scene()), 'SceneA1', 'the press did not leave the screen');
          assert.ok(Math.abs(width(await item(tab, 'ONTitle')) - rest) < 1e-3, 'at rest again');
          assert.deepEqual((await plays(tab)).slice(before), ['nudge']);
        });
      });

      test('a drum pad lights up and sends out a ripple as it sounds', async () => {
        await withTab({}, async (tab) => {
          await startAudio(tab);
          await enter(tab, 'DDramu');
          await tab.eval(() => (window.starkeys.echo = true));
          const pad = await where(tab, 'dromsTauch');
          const since = await workletCount(tab);
          await tab.tap(pad.x, pad.y);
          await waitRendered(tab, ['Cymbal1'], since);
          // The light and the ripple are put up at the step after the press, which the sound may beat.
          let seen = {};
          for (let step = 0; step < 3 && !(seen.light && seen.ripple); step++) {
            if (step > 0) await nextFrames(tab, 1);
            seen = await tab.eval(() => {
              const d = window.starkeys.describe();
              return { light: d.find((x) => x.name === 'DrumFlash'), ripple: d.find((x) => x.name === 'DrumRipple') };
            });
          }
          assert.ok(seen.light, 'the light is drawn within two steps of the sound');
          assert.ok(seen.ripple, 'the ripple is drawn');
          await nextFrames(tab, 3);
          const later = await item(tab, 'DrumRipple');
          if (later) assert.ok(width(later) > width(seen.ripple), 'the ripple spreads');
          saveArtifact(`drum-flash-${name}.png`, await tab.screenshot());
          await nextFrames(tab, 20);
          const after = await tab.eval(() => window.starkeys.describe().filter((x) => x.name === 'DrumFlash' || x.name === 'DrumRipple'));
          assert.deepEqual(after, [], 'both gone once the hit has sounded');
        });
      });

      // Last: the service worker stays with its origin (WebKit keeps one window for the whole suite).
      test('after the first visit the app starts and plays offline', async () => {
        // Its own server, stopped after the first visit: nothing answers any more, as offline.
        const own = await startServer();
        try {
          await withTab({ url: own.url, serviceWorkers: true }, async (tab) => {
            // The worker is active once it has stored the shell; it stores the bank's sounds after that, once
            // the page has its own.
            await tab.eval(() => navigator.serviceWorker.ready.then(() => true));
            await tab.waitFor(() => window.starkeys.bankStored(), null, 60000);
            own.server.closeAllConnections();
            await new Promise((r) => own.server.close(r));
            await tab.goto(own.url);
            await tab.waitFor(() => window.starkeys && window.starkeys.ready, null, 20000);
            assert.equal(await tab.eval(() => window.starkeys.scene()), 'TitleScene');
            await startAudio(tab);
            await enter(tab, 'SceneA1');
            const before = (await plays(tab)).length;
            await tapObject(tab, 'Key_D3');
            await tab.waitFor((n) => window.starkeys.plays.length > n, before);
            assert.deepEqual((await plays(tab)).slice(before), ['piano/D3']);
          });
        } finally {
          own.server.close();
        }
      });
    });
  }
});
