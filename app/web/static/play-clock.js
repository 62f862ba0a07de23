// The play time under a parent's limit and a running rest, kept in this browser's localStorage beside the
// parents' settings: a reload (or a closed and reopened tab) neither restarts the play time nor ends a
// rest, so only the grown-ups' gate does. The core counts the time; this module reads it after each step,
// writes it when the rest begins or ends, when the time starts again, every few seconds of play and as
// the page goes away, and puts it back at start once the limit is restored.

export const PLAY_CLOCK_KEY = 'starkeys.playClock';
const KEY = PLAY_CLOCK_KEY;
const SAVE_EVERY_S = 5; // a killed tab loses at most this much play time

// What was stored, with anything missing or malformed read as none played and no rest.
export function readPlayClock(storage = localStorage) {
  let stored = null;
  try {
    stored = JSON.parse(storage.getItem(KEY));
  } catch {
    stored = null; // unreadable storage or not JSON
  }
  const object = stored !== null && typeof stored === 'object';
  const p = object ? stored.played : 0;
  const played = typeof p === 'number' && Number.isFinite(p) && p > 0 ? p : 0;
  const resting = object && stored.resting === true;
  return { played, resting };
}

// `core` is the core module; call it once the parents' settings (the limit) are in the core, then tick()
// after every core step. state() is what the core counts now; set() puts a play time in the core.
export function keepPlayClock(core, storage = localStorage) {
  const saved = { played: -1, resting: null };
  const now = () => ({ played: core._sk_play_seconds(), resting: core._sk_resting() === 1 });

  function save(state) {
    saved.played = state.played;
    saved.resting = state.resting;
    try {
      storage.setItem(KEY, JSON.stringify(state));
    } catch {
      // storage full or blocked: the play time lasts for this visit only
    }
  }

  function tick() {
    const state = now();
    const due =
      state.resting !== saved.resting ||
      state.played < saved.played || // the time started again: a new limit or the end of a rest
      state.played - saved.played >= SAVE_EVERY_S;
    if (due) save(state);
  }

  const flush = () => save(now());
  window.addEventListener('pagehide', flush);
  document.addEventListener('visibilitychange', () => document.visibilityState === 'hidden' && flush());

  const kept = readPlayClock(storage);
  core._sk_set_play_clock(kept.played, kept.resting ? 1 : 0);
  save(now());

  const set = (played, resting) => core._sk_set_play_clock(played, resting ? 1 : 0);
  return { tick, flush, state: now, set };
}
