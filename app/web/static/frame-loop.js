// The frame loop. The core steps on a timer at its own rate (30 a second), whether or not anything is drawn,
// and the canvas is drawn right after a step only when the draw list changed. The page asks for no animation
// frames: while one is pending, Chromium holds a touch back until that frame, so a loop on
// requestAnimationFrame made every press wait for the display. An idle screen costs one step and one
// comparison every 33 ms.
import { askPersist } from './kept-store.js';
import { report, signals } from './signals.js';

export class FrameLoop {
  // `app`: core, audio, bank, parents, kept, sender, painter and ui, read at each step.
  constructor(app) {
    this.app = app;
    this.lastStep = 0;
    this.nextStep = 0;
    this.sceneLoading = null; // the scene whose sounds are loading
    this.lookAgain = false; // a load ended: another scene may be waiting since
    this.needsDraw = true; // draw after the next step even if the list did not change
  }

  start() {
    this.lastStep = performance.now();
    this.nextStep = this.lastStep;
    this.step();
  }

  step() {
    const { core, audio, bank, parents, kept, sender, painter } = this.app;
    const { M } = core;
    const now = performance.now();
    const period = 1000 / (M._sk_target_frame_rate() || 30);
    // A late timer (a busy or hidden page) steps once with the whole time passed, never in a burst.
    this.nextStep = Math.max(this.nextStep + period, now + period / 4);
    setTimeout(() => this.step(), this.nextStep - now);
    const elapsed = (now - this.lastStep) / 1000;
    this.lastStep = now;
    audio.watchClock(now);
    audio.readClock(now);
    const events = M._sk_frame(Math.min(elapsed, 0.1));
    audio.flush(now);
    const { frame } = core.wire;
    if (events & frame.sceneShown) bank.releaseUnused();
    if (events & frame.sceneWaiting || this.lookAgain) this.loadPendingScene();
    parents.tick();
    if (kept) {
      kept.tick();
      if (M._sk_parent_panel_open()) askPersist();
    }
    sender?.tick();
    signals.emit('step');
    const [ptr, count] = core.block(M._sk_draw());
    if (painter.changed(ptr, count) || this.needsDraw) {
      this.needsDraw = false;
      painter.draw(ptr, count);
      signals.emit('drawn', performance.now() - now);
    }
    signals.emit('stepped');
    this.app.pictures?.stepped();
    if (!this.app.ready) {
      // The title is on the screen: the first touch is taken from now on.
      this.app.ui.playButton.disabled = false;
      performance.mark('title');
      this.app.ready = true;
    }
  }

  // The core waits at the gate of a scene until its sounds are loaded and its pictures drawn ahead (the
  // slices run on their own meanwhile; this shows the bar). It says when a scene starts waiting;
  // one that starts while another loads is looked for once that load ends.
  loadPendingScene() {
    const { core, bank } = this.app;
    if (this.sceneLoading) return;
    this.lookAgain = false;
    const pending = core.str(core.M._sk_pending_scene());
    if (!pending) return;
    this.sceneLoading = pending;
    const done = () => {
      this.sceneLoading = null;
      this.lookAgain = true;
    };
    // On a failure (offline, say) the scene stays at the gate and the load is tried again a second later.
    bank
      .loadScene(pending, 0, this.app.pictures.ready(pending))
      .then(done)
      .catch((e) => {
        report(e);
        setTimeout(done, 1000);
      });
  }

  // The window changed size: the canvas follows, the core lays the screen out again, and it is drawn anew.
  resize() {
    const { view, core } = this.app;
    view.fit();
    if (this.app.running) core.M._sk_resize(view.w, view.h);
    this.needsDraw = true;
  }
}
