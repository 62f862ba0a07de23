// The core draws its pictures by code the first time a screen asks for them; a screen full of them is
// seconds of work on a slow tablet. This draws them ahead instead, in slices of a few milliseconds on
// timers of their own, from the start screen on: the title's first, then the keyboards', then the rest
// (the core's order). The core opens the title and the keyboard screens only once their pictures are in.
// A slice never runs inside a touch's handling, and once the frame loop runs it takes only the time left
// before the next step.
const SLICE_MS = 8; // even on a CPU 4x slower a slice stays far under the 50 ms of a long task
// While the start screen shows or a screen waits for its pictures (the child waits, the bar shows), longer
// slices one after the other get them in sooner; still under a long task's 50 ms.
const WAITED_SLICE_MS = 30;
const STEP_MARGIN_MS = 2; // kept free before a step is due

export class PicturesAhead {
  // `app`: core, running, loop (its nextStep) and ui (the start screen), read at each slice.
  constructor(app) {
    this.app = app;
    this.left = null; // pictures still to draw, once the first slice ran
    this.waiting = []; // { scene, resolve } for ready()
    this.timer = 0;
    this.afterStep = false; // a slice waits for the step that is due
  }

  start() {
    if (!this.timer && !this.afterStep && this.left !== 0) this.timer = setTimeout(() => this.slice(), 0);
  }

  // `first`: the first slice after a step, which always gets its whole budget (a page whose steps run late,
  // as on a slow tablet, leaves no time before the next one, and the pictures would never get on). While a
  // screen waits for its pictures or the start screen shows, slices follow each other without waiting for the
  // steps: the steps' timers still run between them, only later.
  slice(first = false) {
    this.timer = 0;
    const { core, loop, running } = this.app;
    const waited = this.waiting.length > 0 || !this.app.ui.startScreen.classList.contains('hidden');
    let budget = waited ? WAITED_SLICE_MS : SLICE_MS;
    if (running && !first && !waited) {
      const untilStep = loop.nextStep - performance.now() - STEP_MARGIN_MS;
      if (untilStep < 1) {
        // A step is due: draw after it.
        this.afterStep = true;
        return;
      }
      budget = Math.min(budget, untilStep);
    }
    this.left = core.M._sk_draw_pictures(budget);
    this.waiting = this.waiting.filter((w) => {
      if (this.leftFor(w.scene) > 0) return true;
      w.resolve();
      return false;
    });
    if (this.left > 0) this.timer = setTimeout(() => this.slice(), 0);
  }

  // The frame loop took a step: a slice that waited for it runs next, in a task of its own.
  stepped() {
    if (!this.afterStep) return;
    this.afterStep = false;
    this.timer = setTimeout(() => this.slice(true), 0);
  }

  leftFor(scene) {
    const { M, put } = this.app.core;
    return M._sk_scene_pictures_left(put(scene));
  }

  // How far the pictures a scene opens with are, 0 to 1, and a promise of when they are all in.
  ready(scene) {
    const wanted = this.leftFor(scene);
    const share = () => (wanted ? 1 - this.leftFor(scene) / wanted : 1);
    if (!wanted) return { share, done: Promise.resolve() };
    this.start();
    return { share, done: new Promise((resolve) => this.waiting.push({ scene, resolve })) };
  }
}
