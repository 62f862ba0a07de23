// The measuring script's reference: a plain web piano as a careful page would write it. One sampled note,
// decoded once; every pointerdown starts it at once through an AudioBufferSourceNode. The context takes
// the browser's default latency, as a plain page's does; `?hint=0` asks for the smallest instead, the
// floor any page can reach. `busy(ms)` runs a canvas animation that spends about that long drawing each
// display frame, the load a page with moving pictures carries. Served by the measuring script only.
const CLIP = 'piano/C3';

const canvas = document.getElementById('stage');
const g = canvas.getContext('2d', { alpha: false });
const hint = new URLSearchParams(location.search).get('hint');
const ctx = hint === null ? new AudioContext() : new AudioContext({ latencyHint: Number.isNaN(Number(hint)) ? hint : Number(hint) });
const sources = new Set();
let buffer = null;
let delay = 0;
let busyMs = 0;

async function load() {
  const bank = await (await fetch('/sounds/bank.json')).json();
  const clip = bank.clips.find((c) => c.name === CLIP);
  const bytes = await (await fetch('/sounds/' + clip.file)).arrayBuffer();
  buffer = await ctx.decodeAudioData(bytes.slice(clip.offset, clip.offset + clip.length));
}

canvas.addEventListener('pointerdown', (e) => {
  e.preventDefault();
  if (ctx.state !== 'running') ctx.resume();
  if (!buffer) return;
  const source = new AudioBufferSourceNode(ctx, { buffer });
  source.connect(ctx.destination);
  source.start(delay ? ctx.currentTime + delay : 0);
  sources.add(source);
  source.onended = () => sources.delete(source);
});

function resize() {
  canvas.width = window.innerWidth * devicePixelRatio;
  canvas.height = window.innerHeight * devicePixelRatio;
}

// Circles and bars moving across the whole canvas until `busyMs` have gone, then the frame ends.
let phase = 0;
function animate() {
  if (!busyMs) return;
  requestAnimationFrame(animate);
  const began = performance.now();
  phase += 1;
  g.fillStyle = '#101838';
  g.fillRect(0, 0, canvas.width, canvas.height);
  for (let i = 0; performance.now() - began < busyMs; i++) {
    const x = (i * 97 + phase * 7) % canvas.width;
    const y = (i * 61 + phase * 3) % canvas.height;
    g.fillStyle = `hsl(${(i * 37 + phase) % 360} 80% 60% / 0.6)`;
    g.beginPath();
    g.arc(x, y, 30 + (i % 40), 0, 2 * Math.PI);
    g.fill();
    g.fillRect(x, (y * 7) % canvas.height, 120, 18);
  }
}

window.reference = {
  ready: load().then(() => true),
  latency: () => ({ rate: ctx.sampleRate, base: ctx.baseLatency, output: ctx.outputLatency }),
  stopAll() {
    for (const s of sources) s.stop();
    sources.clear();
  },
  // Scheduled this many seconds after the press instead of at once (the probe's self-check).
  setDelay: (s) => (delay = s),
  busy(ms) {
    const was = busyMs;
    busyMs = ms;
    if (ms && !was) requestAnimationFrame(animate);
  },
};
window.addEventListener('resize', resize);
resize();
