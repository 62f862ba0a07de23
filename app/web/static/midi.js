// MIDI keyboards through Web MIDI, played into the core the way the desktop's MIDI input plays them.
// Access is asked only when a parent presses the MIDI button on the parents' panel (Chromium prompts for any
// MIDI use, so never at load). The choice is kept with the parents' settings: a later visit opens access
// again at start only where the browser says the permission stands, so no prompt comes up by itself.
// Inputs plugged in or out while playing are taken or dropped at once; one that goes mid-note lets its
// keys go. Where the browser has no Web MIDI, the panel says so in one line and nothing else changes.

// The core's MIDI states (shell/parent_settings.h).
const STATE = { on: 1, refused: 2, missing: 3 };
const MAX_DEVICES = 256; // design::MidiKeys::kMaxDevices
const SCRATCH = 4096; // the core's scratch buffer

// core: the wasm module; flush(stamp): posts the mixer commands the notes made, stamped with the message's
// time; wanted(): whether a parent turned MIDI on (as stored); setWanted(on): keeps the choice.
export function createMidi({ core, flush, wanted, setWanted }) {
  const devices = new Map(); // input id -> its device number in the core
  let access = null;
  let asking = false;

  const has = () => typeof navigator.requestMIDIAccess === 'function';

  function numberFor(id) {
    const used = new Set(devices.values());
    for (let n = 0; n < MAX_DEVICES; n++) if (!used.has(n)) return n;
    return -1;
  }

  function onMessage(e) {
    const device = devices.get(e.currentTarget?.id ?? e.target?.id);
    if (device === undefined || !e.data || e.data.length === 0) return;
    const bytes = e.data.subarray(0, SCRATCH);
    core.HEAPU8.set(bytes, core._sk_scratch());
    core._sk_midi(device, bytes.length);
    flush(e.timeStamp);
  }

  function take(input) {
    if (devices.has(input.id)) return;
    const n = numberFor(input.id);
    if (n < 0) return; // more inputs than the core tells apart: this one plays nothing
    devices.set(input.id, n);
    input.onmidimessage = onMessage;
  }

  function drop(id) {
    const n = devices.get(id);
    devices.delete(id);
    core._sk_midi_gone(n);
    flush(performance.now());
  }

  // Takes every connected input and drops every one that went (or whose access went with the page's).
  function follow() {
    const live = new Set();
    if (access) {
      for (const input of access.inputs.values()) {
        if (input.state === 'disconnected') continue;
        live.add(input.id);
        take(input);
      }
    }
    for (const id of [...devices.keys()]) if (!live.has(id)) drop(id);
  }

  async function open() {
    if (!has()) {
      core._sk_set_midi_state(STATE.missing);
      return;
    }
    try {
      access = await navigator.requestMIDIAccess({ sysex: false });
    } catch {
      access = null;
      follow();
      core._sk_set_midi_state(STATE.refused);
      setWanted(false);
      return;
    }
    access.onstatechange = follow;
    follow();
    core._sk_set_midi_state(STATE.on);
    setWanted(true);
  }

  return {
    // After every input and step: a press of the panel's MIDI button asks now, in its user gesture.
    tick() {
      if (core._sk_midi_asks() === 0 || asking) return;
      asking = true;
      open().finally(() => (asking = false));
    },
    // At start: opens access again only where the parent turned it on and the permission still stands.
    async restore() {
      if (!wanted() || !has() || !navigator.permissions) return;
      let status;
      try {
        status = await navigator.permissions.query({ name: 'midi' });
      } catch {
        return; // the browser cannot say: wait for the button
      }
      if (status.state === 'granted' && !asking) {
        asking = true;
        await open().finally(() => (asking = false));
      }
    },
    devices: () => [...devices.entries()],
    held: () => core._sk_midi_held(),
  };
}
