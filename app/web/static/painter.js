// Drawing: the core's draw list on the one canvas. Pictures are cut from the core's textures (uploaded once
// each), tinted copies are kept for coloured pictures, and texts are fitted by the core.
const FONT = "'Noto Sans CJK JP', 'Hiragino Sans', 'Yu Gothic', 'Meiryo', sans-serif";
const LINE_PITCH = 1.15; // line spacing of a wrapped text, in font sizes
const MAX_TINTED = 256;

function color(r, gr, b, a) {
  return `rgba(${Math.round(r * 255)},${Math.round(gr * 255)},${Math.round(b * 255)},${a})`;
}

export class Painter {
  constructor(canvas, view) {
    this.canvas = canvas;
    this.g = canvas.getContext('2d', { alpha: false });
    this.view = view;
    this.core = null; // set once the module runs
    this.textures = []; // texture id -> canvas
    this.pictures = []; // picture id -> { src, x, y, w, h, border: [l, b, r, t] }
    this.tinted = new Map(); // "picture|r,g,b" -> canvas, most recent last
    this.drawn = new Float32Array(0); // the draw records and text bytes last drawn
    this.drawnTexts = new Uint8Array(0);
  }

  // The width of one line in the canvas's current font (the core's text fitting measures through it).
  measureLine(line) {
    return this.g.measureText(line).width;
  }

  texture(id) {
    if (!this.textures[id]) {
      const { M } = this.core;
      const size = M._malloc(8);
      const ptr = M._sk_texture(id, size);
      const w = M.HEAP32[size >> 2];
      const h = M.HEAP32[(size >> 2) + 1];
      M._free(size);
      const c = document.createElement('canvas');
      c.width = Math.max(1, w);
      c.height = Math.max(1, h);
      if (ptr) {
        // Rows come bottom-up (y up); a canvas wants them top-down.
        const img = new ImageData(w, h);
        const row = w * 4;
        for (let y = 0; y < h; y++) img.data.set(M.HEAPU8.subarray(ptr + (h - 1 - y) * row, ptr + (h - y) * row), y * row);
        c.getContext('2d').putImageData(img, 0, 0);
      }
      this.textures[id] = c;
    }
    return this.textures[id];
  }

  picture(id) {
    if (!this.pictures[id]) {
      const { M, wire } = this.core;
      const { floats, fields: k } = wire.picture;
      const ptr = M._sk_picture(id);
      // A copy: the texture's upload may grow the memory.
      const f = M.HEAPF32.slice(ptr >> 2, (ptr >> 2) + floats);
      const src = this.texture(f[k.texture]);
      const [w, h] = [f[k.width], f[k.height]];
      // Source rectangle in canvas rows (top-down).
      this.pictures[id] = {
        src,
        x: f[k.x],
        y: src.height - f[k.y] - h,
        w,
        h,
        border: [f[k.borderLeft], f[k.borderBottom], f[k.borderRight], f[k.borderTop]],
      };
    }
    return this.pictures[id];
  }

  // A canvas has no multiply tint for drawImage: keep a tinted copy per picture and colour.
  tintedCopy(id, p, r, gr, b) {
    const key = id + '|' + Math.round(r * 63) + ',' + Math.round(gr * 63) + ',' + Math.round(b * 63);
    let c = this.tinted.get(key);
    if (c) {
      this.tinted.delete(key);
      this.tinted.set(key, c);
      return c;
    }
    c = document.createElement('canvas');
    c.width = Math.max(1, p.w);
    c.height = Math.max(1, p.h);
    const t = c.getContext('2d');
    t.drawImage(p.src, p.x, p.y, p.w, p.h, 0, 0, p.w, p.h);
    t.globalCompositeOperation = 'multiply';
    t.fillStyle = `rgb(${r * 255},${gr * 255},${b * 255})`;
    t.fillRect(0, 0, p.w, p.h);
    t.globalCompositeOperation = 'destination-in';
    t.drawImage(p.src, p.x, p.y, p.w, p.h, 0, 0, p.w, p.h);
    this.tinted.set(key, c);
    if (this.tinted.size > MAX_TINTED) this.tinted.delete(this.tinted.keys().next().value);
    return c;
  }

  // Nine-slice: corners keep their size, edges and centre stretch (borders in local units = texture pixels).
  drawSliced(src, sx, sy, sw, sh, border, dx, dy, dw, dh) {
    const [l, b, r, t] = border;
    const kx = l + r > dw ? dw / (l + r) : 1;
    const ky = t + b > dh ? dh / (t + b) : 1;
    const xs = [sx, sx + l, sx + sw - r, sx + sw];
    const ys = [sy, sy + t, sy + sh - b, sy + sh];
    const dxs = [dx, dx + l * kx, dx + dw - r * kx, dx + dw];
    const dys = [dy, dy + t * ky, dy + dh - b * ky, dy + dh];
    for (let j = 0; j < 3; j++) {
      for (let i = 0; i < 3; i++) {
        const w = xs[i + 1] - xs[i];
        const h = ys[j + 1] - ys[j];
        const w2 = dxs[i + 1] - dxs[i];
        const h2 = dys[j + 1] - dys[j];
        if (w > 0 && h > 0 && w2 > 0 && h2 > 0) this.g.drawImage(src, xs[i], ys[j], w, h, dxs[i], dys[j], w2, h2);
      }
    }
  }

  // Draws the list sk_draw returned: `count` records at `ptr`.
  draw(ptr, count) {
    const { g, view, core } = this;
    const { M } = core;
    const { s } = view;
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.globalAlpha = 1;
    g.fillStyle = '#101838';
    g.fillRect(0, 0, this.canvas.width, this.canvas.height);
    g.save();
    g.beginPath();
    g.rect(view.x, view.y, view.w, view.h);
    g.clip();
    g.fillStyle = '#000';
    g.fillRect(view.x, view.y, view.w, view.h);
    g.textAlign = 'center';
    g.textBaseline = 'middle';
    const { floats, fields: d, kinds, imageTypes } = core.wire.draw;
    for (let i = 0; i < count; i++) {
      // Fresh view each item: a texture upload may grow the wasm memory.
      const f = M.HEAPF32.subarray((ptr >> 2) + i * floats, (ptr >> 2) + (i + 1) * floats);
      const a = f[d.alpha];
      if (!(a > 0)) continue;
      const w = f[d.width];
      const h = f[d.height];
      const x0 = -f[d.pivotX] * w;
      const y1 = (1 - f[d.pivotY]) * h; // top edge, y up
      // World -> canvas (y down), then the item's transform, then flip so the item draws upright.
      g.setTransform(s, 0, 0, -s, view.x + view.w / 2, view.y + view.h / 2);
      g.transform(f[d.a], f[d.b], f[d.c], f[d.d], f[d.e], f[d.f]);
      g.scale(1, -1);
      g.globalAlpha = Math.min(1, a);
      if (f[d.kind] === kinds.text) {
        const len = f[d.textLength];
        if (len === 0) continue;
        // The core fits the text (wrap, then shrink to no less than 26 units), measuring through M.measureLine
        // in the font set here at the designed size. The call may grow the memory: `f` is not read after it.
        g.fillStyle = color(f[d.red], f[d.green], f[d.blue], 1);
        g.font = `bold ${f[d.fontSize]}px ${FONT}`;
        const lines = core.str(M._sk_fit_text(i)).split('\n');
        const size = M._sk_fitted_size();
        g.font = `bold ${size}px ${FONT}`;
        const cy = -y1 + h / 2 - ((lines.length - 1) * size * LINE_PITCH) / 2;
        lines.forEach((line, k) => g.fillText(line, x0 + w / 2, cy + k * size * LINE_PITCH));
        continue;
      }
      const id = f[d.picture];
      if (id < 0) {
        g.fillStyle = color(f[d.red], f[d.green], f[d.blue], 1);
        g.fillRect(x0, -y1, w, h);
        continue;
      }
      const p = this.picture(id);
      const white = f[d.red] > 0.995 && f[d.green] > 0.995 && f[d.blue] > 0.995;
      let src = p.src;
      let sx = p.x;
      let sy = p.y;
      if (!white) {
        src = this.tintedCopy(id, p, f[d.red], f[d.green], f[d.blue]);
        sx = 0;
        sy = 0;
      }
      const sliced = f[d.imageType] === imageTypes.sliced && p.border.some((v) => v > 0);
      if (sliced) this.drawSliced(src, sx, sy, p.w, p.h, p.border, x0, -y1, w, h);
      else if (p.w > 0 && p.h > 0) g.drawImage(src, sx, sy, p.w, p.h, x0, -y1, w, h);
    }
    g.restore();
  }

  // Compares the core's draw list (records and the text bytes they name) with the one last drawn, and keeps
  // it when it changed.
  changed(ptr, count) {
    const { M, wire } = this.core;
    const n = count * wire.draw.floats;
    const records = M.HEAPF32.subarray(ptr >> 2, (ptr >> 2) + n);
    const { textOffset, textLength } = wire.draw.fields;
    const textBytes = n ? records[n - wire.draw.floats + textOffset] + records[n - wire.draw.floats + textLength] : 0;
    const textBase = M._sk_draw_texts();
    const texts = M.HEAPU8.subarray(textBase, textBase + textBytes);
    let same = records.length === this.drawn.length && texts.length === this.drawnTexts.length;
    for (let i = 0; same && i < n; i++) same = records[i] === this.drawn[i];
    for (let i = 0; same && i < texts.length; i++) same = texts[i] === this.drawnTexts[i];
    if (same) return false;
    this.drawn = records.slice();
    this.drawnTexts = texts.slice();
    return true;
  }
}
