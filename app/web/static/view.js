// The canvas and the world: the canvas fills the window at the device's pixel ratio, and the world keeps y
// from -5 to 5 and x by 16:9 in view (the core's camera does the same), showing more around it.
const ASPECT = 16 / 9;
const HALF_HEIGHT = 5;

export class View {
  constructor(canvas) {
    this.canvas = canvas;
    // The whole canvas, in canvas pixels; s: canvas pixels per world unit.
    Object.assign(this, { x: 0, y: 0, w: 1, h: 1, dpr: 1, s: 1 });
  }

  // Sizes the canvas to the window. The 16:9 area fits whole; a taller screen (4:3) shows more world above
  // and below, a wider one more at the sides. Backgrounds fill it and edge buttons follow the edges (the
  // core's layout).
  fit() {
    const dpr = window.devicePixelRatio || 1;
    const cw = Math.round(window.innerWidth * dpr);
    const ch = Math.round(window.innerHeight * dpr);
    this.canvas.width = cw;
    this.canvas.height = ch;
    const s = Math.min(ch / (2 * HALF_HEIGHT), cw / (2 * HALF_HEIGHT * ASPECT));
    Object.assign(this, { x: 0, y: 0, w: cw, h: ch, dpr, s });
  }

  // An event's point in viewport pixels with the origin at the lower left, y up (the core's screen space).
  toScreen(e) {
    return [e.clientX * this.dpr - this.x, this.y + this.h - e.clientY * this.dpr];
  }

  // A world point in CSS pixels.
  toCss(x, y) {
    return { x: (this.x + this.w / 2 + x * this.s) / this.dpr, y: (this.y + this.h / 2 - y * this.s) / this.dpr };
  }
}
