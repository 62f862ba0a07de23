// Browser tests of MIDI keyboards in the built web app (build/web/site), in Chromium, Firefox and WebKit
// (app/web/test/engines.mjs): a Web MIDI stand-in replaces navigator.requestMIDIAccess and delivers
// timestamped messages from inputs the test plugs in and out. Access is asked from the parents' panel's MIDI
// button, as a parent would. STARKEYS_ENGINES=firefox,webkit picks engines.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { againIfWebKitLost, engines } from './engines.mjs';
import { saveArtifact, startServer } from './harness.mjs';
import { enter, nextFrames, startAudio, tapObject, where } from './tab-steps.mjs';

const selected = (process.env.STARKEYS_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);

let server;
let url;
before(async () => {
  ({ server, url } = await startServer());
});
after(() => server?.close());

const describeItems = (tab) => tab.eval(() => window.starkeys.describe());
const item = async (tab, name) => (await describeItems(tab)).find((d) => d.name === name || d.tag === name);
const workletCount = (tab) => tab.eval(() => window.starkeys.worklet.length);
const midiHeld = (tab) => tab.eval(() => window.starkeys.midi().held);

async function waitRendered(tab, clips, since) {
  const found = ([names, since]) => {
    const s = window.starkeys;
    const firsts = s.worklet.slice(since).filter((m) => m.t === 'first' && names.includes(s.clipName(m.clip)));
    return names.every((n) => firsts.some((m) => s.clipName(m.clip) === n)) && firsts;
  };
  return tab.waitFor(found, [clips, since], 5000);
}

// The stand-in: `mode` 'grant' hands out access to the inputs plugged in, 'refuse' rejects as a browser does
// when the permission is refused, 'missing' takes the API away (as WebKit has none).
const installShim = (tab, mode) =>
  tab.eval((mode) => {
    const inputs = new Map();
    const access = { inputs, outputs: new Map(), sysexEnabled: false, onstatechange: null };
    const shim = {
      asked: 0,
      plug(id) {
        const port = { id, name: id, type: 'input', state: 'connected', connection: 'closed', onmidimessage: null };
        inputs.set(id, port);
        access.onstatechange?.({ port });
      },
      unplug(id) {
        const port = inputs.get(id);
        port.state = 'disconnected';
        inputs.delete(id);
        access.onstatechange?.({ port });
      },
      // One message from an input, stamped now, as a MIDIMessageEvent is.
      send(id, bytes) {
        const port = inputs.get(id);
        port.onmidimessage?.({ data: new Uint8Array(bytes), timeStamp: performance.now(), target: port, currentTarget: port });
      },
    };
    const request = async () => {
      shim.asked++;
      if (mode === 'refuse') throw new DOMException('MIDI refused', 'NotAllowedError');
      return access;
    };
    Object.defineProperty(navigator, 'requestMIDIAccess', {
      configurable: true,
      writable: true,
      value: mode === 'missing' ? undefined : request,
    });
    window.midiShim = shim;
    return true;
  }, mode);

const send = (tab, id, bytes) => tab.eval(([id, bytes]) => window.midiShim.send(id, bytes), [id, bytes]);

// Opens the parents' panel by its held button.
async function openPanel(tab) {
  const at = await where(tab, 'ParentButton');
  await tab.touchStart([{ x: at.x, y: at.y, id: 5 }]);
  await tab.waitFor(() => window.starkeys.describe().some((d) => d.name === 'ParentMidi'), null, 15000);
  await tab.touchEnd();
}

// Presses a panel button and returns the panel line it changes, once it changed.
async function pressForLine(tab, button, line, before = '') {
  await tapObject(tab, button);
  await tab.waitFor(([n, b]) => {
    const text = window.starkeys.describe().find((d) => d.name === n)?.text;
    return text && text !== b;
  }, [line, before], 5000);
  await nextFrames(tab);
  return (await item(tab, line)).text;
}

// Opens the parents' panel, presses its MIDI button, closes the panel; returns the line.
async function askFromPanel(tab) {
  await openPanel(tab);
  assert.equal(await tab.eval(() => window.midiShim.asked), 0, 'opening the panel asks nothing');
  const line = await pressForLine(tab, 'ParentMidi', 'ParentMidiLine');
  await tapObject(tab, 'ParentClose');
  await nextFrames(tab);
  return line;
}

// A format 0 file with a title and three notes (C3 D3 E3), written out byte by byte.
function smallMidiFile() {
  const title = [...'Frere'].map((c) => c.charCodeAt(0));
  const events = [0x00, 0xff, 0x03, title.length, ...title];
  for (const note of [48, 50, 52]) events.push(0x00, 0x90, note, 100, 0x60, 0x80, note, 0);
  events.push(0x00, 0xff, 0x2f, 0x00);
  const u32 = (n) => [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
  const ascii = (s) => [...s].map((c) => c.charCodeAt(0));
  return [...ascii('MThd'), ...u32(6), 0, 0, 0, 1, 0, 96, ...ascii('MTrk'), ...u32(events.length), ...events];
}

// Put in place before the page's scripts, at every load: Web MIDI with one input plugged in, a grant or a
// refusal as localStorage 'shim.mode' says, and the browser's remembered permission for MIDI as
// 'shim.permission' says ('prompt' unless set). Counts this load's requests and permission queries.
function preloadShim() {
  if (!location.protocol.startsWith('http')) return; // the blank page a driver opens first keeps no storage
  const mode = localStorage.getItem('shim.mode') ?? 'grant';
  const state = localStorage.getItem('shim.permission') ?? 'prompt';
  const port = { id: 'keys-1', name: 'keys-1', type: 'input', state: 'connected', connection: 'closed', onmidimessage: null };
  const access = { inputs: new Map([[port.id, port]]), outputs: new Map(), sysexEnabled: false, onstatechange: null };
  const shim = {
    asked: 0,
    queried: 0,
    send(id, bytes) {
      port.onmidimessage?.({ data: new Uint8Array(bytes), timeStamp: performance.now(), target: port, currentTarget: port });
    },
  };
  window.midiShim = shim;
  Object.defineProperty(navigator, 'requestMIDIAccess', {
    configurable: true,
    value: async () => {
      shim.asked++;
      if (mode === 'refuse') throw new DOMException('MIDI refused', 'NotAllowedError');
      return access;
    },
  });
  const query = navigator.permissions.query.bind(navigator.permissions);
  navigator.permissions.query = async (d) => {
    if (d?.name !== 'midi') return query(d);
    shim.queried++;
    return { state, name: 'midi', onchange: null };
  };
}

for (const name of selected) {
  describe(name, { concurrency: 1 }, () => {
    let engine;
    before(async () => {
      engine = await engines[name]();
    });
    after(async () => {
      await engine?.stop();
    });

    async function withTab(body) {
      return againIfWebKitLost(async () => {
        const tab = await engine.open(url, {});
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

    test('a chord from a MIDI keyboard sounds; a keyboard unplugged mid-note lets its key go, a new one plays', async () => {
      await withTab(async (tab) => {
        await installShim(tab, 'grant');
        await tab.eval(() => window.midiShim.plug('keys-1'));
        await nextFrames(tab, 4);
        assert.equal(await tab.eval(() => window.midiShim.asked), 0, 'nothing asked at load');
        await startAudio(tab);
        await enter(tab, 'SceneA1');
        await tab.eval(() => (window.starkeys.echo = true));
        assert.equal(await askFromPanel(tab), 'MIDI オン  MIDI on');
        assert.equal(await tab.eval(() => window.starkeys.midi().devices.length), 1);
        assert.equal(await tab.eval(() => JSON.parse(localStorage.getItem('starkeys.parents')).midi), true, 'the choice is kept');
        const up = (await item(tab, 'Key_C3')).picture;

        // C3 and G3 (MIDI 48 and 55) struck together.
        let since = await workletCount(tab);
        await send(tab, 'keys-1', [0x90, 48, 100]);
        await send(tab, 'keys-1', [0x90, 55, 100]);
        const both = await waitRendered(tab, ['piano/C3', 'piano/G3'], since);
        assert.ok(both.every((m) => m.sample !== 0), 'both notes sound');
        assert.equal(await midiHeld(tab), 2);
        await send(tab, 'keys-1', [0x80, 48, 0]);
        await send(tab, 'keys-1', [0x90, 55, 0]); // a note on at velocity 0 is a note off
        assert.equal(await midiHeld(tab), 0);

        // Unplugged with C3 down: the key lets go.
        await send(tab, 'keys-1', [0x90, 48, 90]);
        await nextFrames(tab);
        assert.notEqual((await item(tab, 'Key_C3')).picture, up, 'the key shows pressed');
        await tab.eval(() => window.midiShim.unplug('keys-1'));
        assert.equal(await midiHeld(tab), 0);
        await nextFrames(tab);
        assert.equal((await item(tab, 'Key_C3')).picture, up, 'the key is up again');
        assert.deepEqual(await tab.eval(() => window.starkeys.midi().devices), []);

        // Another keyboard plugged in while playing is taken without a reload.
        await tab.eval(() => window.midiShim.plug('keys-2'));
        since = await workletCount(tab);
        await send(tab, 'keys-2', [0x90, 50, 64]);
        await waitRendered(tab, ['piano/D3'], since);
        await send(tab, 'keys-2', [0x80, 50, 0]);
      });
    });

    test('a normal key lesson takes the red key from MIDI and nothing else', async () => {
      await withTab(async (tab) => {
        await installShim(tab, 'grant');
        await tab.eval(() => window.midiShim.plug('keys-1'));
        await startAudio(tab);
        await enter(tab, 'SceneL1');
        await tab.eval(() => (window.starkeys.echo = true));
        assert.equal(await askFromPanel(tab), 'MIDI オン  MIDI on');
        await tapObject(tab, 'nomalLbutdoun');
        await tapObject(tab, 'kirakira'); // C3 C3 G3 G3 A3 A3 G3 ...
        await nextFrames(tab, 4);
        const plays = () => tab.eval(() => window.starkeys.plays.map((p) => p.clip).filter((c) => c.startsWith('piano/')));
        const before = (await plays()).length;
        const strike = async (note) => {
          await send(tab, 'keys-1', [0x90, note, 80]);
          await send(tab, 'keys-1', [0x80, note, 0]);
          await nextFrames(tab);
        };
        await strike(62); // D4: not the red key
        await strike(36); // C2, which folds to C3: the red key
        await strike(57); // A3: not yet
        await strike(48); // C3
        await strike(55); // G3
        assert.deepEqual((await plays()).slice(before), ['piano/C3', 'piano/C3', 'piano/G3']);
        const red = (await item(tab, 'Key_G3')).picture;
        assert.ok(red === 'red_key' || red.endsWith('red'), `G3 is red for its second note (${red})`);
      });
    });

    test('a reload takes access again where the browser granted it, and asks nothing where it did not', async (t) => {
      if (!engine.canInit) {
        t.skip("WebKit's driver cannot put a stand-in in place before the page's scripts");
        return;
      }
      const tab = await engine.open(url, { init: { fn: preloadShim } });
      const load = async () => {
        await tab.goto(url);
        await tab.waitFor(() => window.starkeys && window.starkeys.ready, null, 20000);
        await nextFrames(tab, 10); // the start's permission query has had its answer
      };
      const shim = () => tab.eval(() => ({ asked: window.midiShim.asked, queried: window.midiShim.queried, devices: window.starkeys.midi().devices.length }));
      try {
        await tab.waitFor(() => window.starkeys && window.starkeys.ready, null, 20000);
        await nextFrames(tab, 10);
        assert.deepEqual(await shim(), { asked: 0, queried: 0, devices: 0 }, 'a first visit asks nothing');
        await startAudio(tab);
        await enter(tab, 'SceneA1');
        assert.equal(await askFromPanel(tab), 'MIDI オン  MIDI on');

        // The browser keeps the grant: the next visit opens the inputs at once, with no prompt and no touch.
        await tab.eval(() => localStorage.setItem('shim.permission', 'granted'));
        await load();
        await tab.waitFor(() => window.starkeys.midi().devices.length === 1, null, 5000);
        assert.deepEqual(await shim(), { asked: 1, queried: 1, devices: 1 }, 'access taken again at load');
        await startAudio(tab);
        await enter(tab, 'SceneA1');
        await tab.eval(() => (window.starkeys.echo = true));
        const since = await workletCount(tab);
        await send(tab, 'keys-1', [0x90, 50, 100]);
        await waitRendered(tab, ['piano/D3'], since);
        await send(tab, 'keys-1', [0x80, 50, 0]);

        // The permission taken back in the browser's settings: the page only looks, and asks nothing.
        await tab.eval(() => localStorage.setItem('shim.permission', 'denied'));
        await load();
        assert.deepEqual(await shim(), { asked: 0, queried: 1, devices: 0 }, 'a denied permission is not asked for');

        // A parent who refused at the prompt: nothing is asked, or even looked up, at the next load.
        await tab.eval(() => (localStorage.setItem('shim.mode', 'refuse'), localStorage.setItem('shim.permission', 'prompt')));
        await load();
        await startAudio(tab);
        await enter(tab, 'SceneA1');
        assert.equal(await askFromPanel(tab), 'MIDI 拒否  MIDI refused');
        await tab.waitFor(() => JSON.parse(localStorage.getItem('starkeys.parents')).midi === undefined, null, 5000); // the refusal clears the choice
        await load();
        assert.deepEqual(await shim(), { asked: 0, queried: 0, devices: 0 }, 'a refusal asks nothing at load');
        const pageErrors = await tab.eval(() => window.starkeys.errors);
        assert.deepEqual([...(await tab.errors()), ...pageErrors], [], 'console errors');
      } finally {
        await tab.close();
      }
    });

    test('MIDI refused, or missing from the browser, says so in one line and the toy plays on', async () => {
      for (const c of [
        { mode: 'refuse', line: 'MIDI 拒否  MIDI refused', asked: 1 },
        { mode: 'missing', line: 'MIDI 非対応  No MIDI input here', asked: 0 },
      ]) {
        await withTab(async (tab) => {
          await installShim(tab, c.mode);
          await startAudio(tab);
          await enter(tab, 'SceneA1');
          await tab.eval(() => (window.starkeys.echo = true));
          assert.equal(await askFromPanel(tab), c.line, c.mode);
          assert.equal(await tab.eval(() => window.midiShim.asked), c.asked, c.mode);
          assert.equal(await tab.eval(() => window.starkeys.midi().wanted), false, c.mode);
          const since = await workletCount(tab);
          await tapObject(tab, 'Key_E3');
          await waitRendered(tab, ['piano/E3'], since);
        });
      }
    });

    test('a parent picks a MIDI file in the panel: it becomes a song, or one line says why not', async () => {
      await withTab(async (tab) => {
        await installShim(tab, 'grant');
        await startAudio(tab);
        await enter(tab, 'SceneA1');
        await openPanel(tab);
        let before = '';
        for (const c of [
          { file: 'frere.mid', bytes: smallMidiFile(), line: 'frere.mid: added "Frere", 3 notes' },
          { file: 'notes.txt', bytes: [...'not a song'].map((ch) => ch.charCodeAt(0)), line: 'notes.txt: not added' },
          { file: 'cut.mid', bytes: smallMidiFile().slice(0, 30), line: 'cut.mid: not added' },
        ]) {
          // The browser's picker stands in: a click on a file input picks the case's file.
          await tab.eval(([name, bytes]) => {
            HTMLInputElement.prototype.click = function () {
              if (this.type !== 'file') return;
              window.picks = (window.picks ?? 0) + 1;
              const files = new DataTransfer();
              files.items.add(new File([new Uint8Array(bytes)], name, { type: 'audio/midi' }));
              this.files = files.files;
              this.dispatchEvent(new Event('change'));
            };
          }, [c.file, c.bytes]);
          const line = await pressForLine(tab, 'ParentAddSong', 'ParentSongLine', before);
          assert.ok(line.startsWith(c.line), `${c.file}: "${line}"`);
          if (c.file === 'frere.mid') saveArtifact(`panel-song-${name}.png`, await tab.screenshot());
          before = line;
        }
        assert.equal(await tab.eval(() => window.picks), 3, 'one picker per press');
      });
    });
  });
}
