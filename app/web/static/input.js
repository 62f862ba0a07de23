// Input: every finger its own pointer, handed to the core inside its event (so its note is posted at once),
// the space bar, and the start screen's first tap that starts the sound. The core alone knows which
// pointers are down (a second down on one still down lets go of what it held): every event goes through.
// No long-press menu, no pinch or scroll on the page; the CSS touch-action does the rest.
import { report } from './signals.js';

const RELEASES = ['pointerup', 'pointercancel', 'pointerleave', 'lostpointercapture'];

export class Input {
  // `app`: core, audio, view, parents, midi, songFile and ui, read at each event.
  constructor(app) {
    this.app = app;
    const { canvas, startScreen } = app.ui;
    canvas.addEventListener('pointerdown', (e) => this.onDown(e));
    canvas.addEventListener('pointermove', (e) => this.onMove(e));
    for (const type of RELEASES) canvas.addEventListener(type, (e) => this.onUp(e));
    window.addEventListener('contextmenu', (e) => e.preventDefault());
    document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
    document.addEventListener('gesturestart', (e) => e.preventDefault());
    window.addEventListener('keydown', (e) => this.onKey(e));
    startScreen.addEventListener('pointerup', (e) => this.onStartTap(e));
    startScreen.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  onDown(e) {
    this.press(e);
    this.app.parents.touched();
  }

  press(e) {
    e.preventDefault();
    const { app } = this;
    const { audio } = app;
    if (!app.running || !(audio.live || audio.restarting) || (e.pointerType === 'mouse' && e.button !== 0)) return;
    audio.wake();
    const [x, y] = app.view.toScreen(e);
    app.core.M._sk_pointer_down(e.pointerId, x, y);
    audio.flush(e.timeStamp);
    app.midi.tick(); // the parents' panel's MIDI button asks within the press's user gesture
  }

  onMove(e) {
    if (!this.app.running) return;
    const [x, y] = this.app.view.toScreen(e);
    if (this.app.core.M._sk_pointer_move(e.pointerId, x, y)) this.app.audio.flush(e.timeStamp);
  }

  onUp(e) {
    this.release(e);
    if (e.type === 'pointerup') this.app.parents.askFullscreen();
  }

  release(e) {
    const { app } = this;
    // A touch counts as a user gesture only at its release: a press that could not wake the sound tries again
    // here, and its note sounds from then on.
    if (e.type === 'pointerup') app.audio.wake();
    if (!app.running || !app.core.M._sk_pointer_up(e.pointerId)) return;
    app.audio.flush(e.timeStamp);
    app.midi.tick();
    app.songFile.tick(); // the parents' panel's song button: the file picker, now that the touch is a gesture
  }

  onKey(e) {
    if (e.code !== 'Space' && e.key !== ' ') return;
    e.preventDefault();
    const { app } = this;
    // Before the title is up there is nothing to start the sound with yet (as for a tap).
    if (!app.audio.live) {
      if (app.ready) app.audio.start().catch(report);
    } else if (!e.repeat && app.running) {
      app.audio.wake();
      app.core.M._sk_space();
      app.audio.flush(e.timeStamp);
    }
  }

  // Touch unlocks audio on the pointer's release (the browser's user-activation rule for touch).
  onStartTap(e) {
    e.preventDefault();
    if (this.app.ready) this.app.audio.start().catch(report);
    this.app.parents.started();
  }
}
