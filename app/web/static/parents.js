// The parents' settings kept in this browser, and the page held in place while the toy is locked.
// The core owns the settings (a parent changes them on the screens by a 3 s hold); this module only keeps
// them in localStorage (the play time too, through play-clock.js), restores them at start, and, while the
// lock is on, asks for full screen on a tap, keeps the screen awake while it is used and catches the
// Android back gesture with a history entry.
import { keepPlayClock } from './play-clock.js';

export const PARENTS_KEY = 'starkeys.parents';
const VOLUME_STEPS = 6;
const LIMIT_STEPS = 4; // none, 10, 20, 30 minutes
const WAKE_IDLE_MS = 5 * 60 * 1000; // the screen may sleep again after five minutes without a touch

// What was stored, with anything missing or malformed read as the default (unlocked, full volume, no limit).
function readParents() {
  let stored = null;
  try {
    stored = JSON.parse(localStorage.getItem(PARENTS_KEY));
  } catch {
    stored = null; // unreadable storage or not JSON
  }
  const locked = stored !== null && typeof stored === 'object' && stored.locked === true;
  const v = stored !== null && typeof stored === 'object' ? stored.volume : 0;
  const volume = Number.isInteger(v) && v >= 0 && v < VOLUME_STEPS ? v : 0;
  const l = stored !== null && typeof stored === 'object' ? stored.limit : 0;
  const limit = Number.isInteger(l) && l >= 0 && l < LIMIT_STEPS ? l : 0;
  const midi = stored !== null && typeof stored === 'object' && stored.midi === true;
  return { locked, volume, limit, midi };
}

export class Parents {
  // `app`: core, audio and midi, read when needed.
  constructor(app) {
    this.app = app;
    this.midi = readParents().midi; // MIDI keyboards wanted
    this.restored = false; // the stored settings went to the core
    this.playClock = null; // the play time and a rest, kept across reloads (play-clock.js)
    this.audioSeen = false; // the settings went to the mixer that sounds now
    this.saved = '';
    this.wake = null; // the screen wake lock while held
    this.lastTouch = 0;
    this.guarded = false; // the extra history entry is in place
    window.addEventListener('popstate', () => {
      this.guarded = false;
      if (this.ready()) this.guardHistory(this.fromCore().locked);
    });
    document.addEventListener('visibilitychange', () => {
      const recent = performance.now() - this.lastTouch < WAKE_IDLE_MS;
      if (document.visibilityState === 'visible' && this.app.audio.live && recent) this.keepAwake();
    });
  }

  fromCore() {
    const bits = this.app.core.M._sk_parent_settings();
    return { locked: (bits & 1) === 1, volume: (bits >> 1) & 7, limit: (bits >> 4) & 3 };
  }

  ready() {
    return this.app.running && this.restored;
  }

  save(now) {
    const text = JSON.stringify(this.midi ? { ...now, midi: true } : now);
    if (text === this.saved) return;
    this.saved = text;
    try {
      localStorage.setItem(PARENTS_KEY, text);
    } catch {
      // storage full or blocked: the settings last for this visit only
    }
  }

  // A finger went down on the toy: the screen stays awake while it is used.
  touched() {
    this.lastTouch = performance.now();
    if (this.app.audio.live) this.keepAwake();
  }

  // The start screen's tap: the first gesture, which may also take full screen.
  started() {
    this.lastTouch = performance.now();
    this.askFullscreen();
    this.keepAwake();
  }

  // The mixer was made again: the settings go to the new one.
  soundStopped() {
    this.audioSeen = false;
  }

  // Full screen needs a user gesture: asked from a tap while locked, where the browser offers it.
  askFullscreen() {
    if (!this.ready() || !this.fromCore().locked || document.fullscreenElement || !document.fullscreenEnabled) return;
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
  }

  async keepAwake() {
    if (this.wake || !('wakeLock' in navigator) || document.visibilityState !== 'visible') return;
    try {
      this.wake = await navigator.wakeLock.request('screen');
      this.wake.addEventListener('release', () => (this.wake = null));
    } catch {
      this.wake = null; // refused (battery saver, no permission): the screen sleeps as usual
    }
  }

  // While locked, one extra history entry sits on top: the back gesture pops it, and it is put back.
  guardHistory(locked) {
    if (locked && !this.guarded) {
      history.pushState({ starkeysLock: true }, '');
      this.guarded = true;
    }
  }

  // Runs after every core step.
  tick() {
    if (!this.app.running) return;
    const { M } = this.app.core;
    this.app.midi.tick();
    if (!this.restored) {
      const kept = readParents();
      M._sk_set_parent_settings(kept.locked ? 1 : 0, kept.volume, kept.limit);
      this.playClock = keepPlayClock(M);
      this.restored = true;
    }
    if (this.app.audio.live && !this.audioSeen) {
      // Mixer commands before the first touch are dropped: send the volume again now that sound runs.
      this.audioSeen = true;
      const now = this.fromCore();
      M._sk_set_parent_settings(now.locked ? 1 : 0, now.volume, now.limit);
    }
    const now = this.fromCore();
    this.save(now);
    this.playClock.tick();
    this.guardHistory(now.locked);
    if (this.wake && performance.now() - this.lastTouch > WAKE_IDLE_MS) {
      this.wake.release().catch(() => {});
      this.wake = null;
    }
  }
}
