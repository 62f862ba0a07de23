// Puts the web app together in one static folder: the page (static/), the two wasm modules, the sound bank
// compressed to Ogg Opus (hashed file names, so caches never serve a stale clip), the icons and the service
// worker's version. Run by scripts/build-web:
//   node app/web/build-site.mjs --bank build/bank --modules build/web/web-out --out build/web/site [--build-id ID]
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []),
);
const bankDir = path.resolve(args.bank ?? 'build/bank');
const modules = path.resolve(args.modules ?? 'build/web/web-out');
const out = path.resolve(args.out ?? 'build/web/site');
const cacheDir = path.resolve(args.cache ?? path.join(path.dirname(out), 'opus-cache'));

// Bit rates (kbit/s, constrained VBR). Mono: the notes, drums and effects (a screen's 23 notes come to about
// 200 KB, so a slow line opens the piano in under two seconds); stereo: the song tracks.
const MONO_KBPS = 32;
const STEREO_KBPS = 48;

const sha = (data) => createHash('sha256').update(data).digest('hex');

function run(cmd, argv) {
  return new Promise((resolve, reject) => {
    const p = spawn(cmd, argv, { stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    p.stderr.on('data', (d) => (err += d));
    p.on('error', reject);
    p.on('close', (code) => (code === 0 ? resolve() : reject(new Error(`${cmd} ${argv.join(' ')}: ${err}`))));
  });
}

async function pool(items, size, work) {
  const queue = items.slice();
  await Promise.all(Array.from({ length: size }, async () => {
    while (queue.length) await work(queue.shift());
  }));
}

// ---- icons, drawn here: a yellow five-pointed star on a rounded blue square, 4x4 supersampled ----

function crc32(buf) {
  let c = ~0;
  for (const b of buf) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

function png(width, height, rgba) {
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const td = Buffer.concat([Buffer.from(type), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(td));
    return Buffer.concat([len, td, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function inStar(x, y, cx, cy, outer, inner) {
  // Point-in-polygon over the ten corners of the star.
  const pts = [];
  for (let i = 0; i < 10; i++) {
    const r = i % 2 ? inner : outer;
    const a = -Math.PI / 2 + (i * Math.PI) / 5;
    pts.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
  }
  let inside = false;
  for (let i = 0, j = 9; i < 10; j = i++) {
    const [xi, yi] = pts[i];
    const [xj, yj] = pts[j];
    if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

function icon(size) {
  const rgba = Buffer.alloc(size * size * 4);
  const n = 4;
  const c = size / 2;
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      let bg = 0;
      let star = 0;
      for (let sy = 0; sy < n; sy++) {
        for (let sx = 0; sx < n; sx++) {
          const px = x + (sx + 0.5) / n;
          const py = y + (sy + 0.5) / n;
          // Rounded square, corner radius 18% (maskable icons keep the centre 80% anyway).
          const r = size * 0.18;
          const dx = Math.max(0, Math.abs(px - c) - (c - r));
          const dy = Math.max(0, Math.abs(py - c) - (c - r));
          if (dx * dx + dy * dy <= r * r) bg++;
          if (inStar(px, py, c, c * 1.06, size * 0.36, size * 0.15)) star++;
        }
      }
      const cover = bg / (n * n);
      const s = star / (n * n);
      const i = (y * size + x) * 4;
      rgba[i] = Math.round(0x1b * (1 - s) + 0xff * s);
      rgba[i + 1] = Math.round(0x2a * (1 - s) + 0xd9 * s);
      rgba[i + 2] = Math.round(0x6b * (1 - s) + 0x4a * s);
      rgba[i + 3] = Math.round(255 * cover);
    }
  }
  return png(size, size, rgba);
}

// ---- the sound bank ----

function readManifest() {
  const file = path.join(bankDir, 'manifest.tsv');
  const clips = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (!line.trim() || line.startsWith('#')) continue;
    const [name, rel, channels, frames] = line.split('\t');
    clips.push({ name, wav: path.join(bankDir, rel), channels: Number(channels), frames: Number(frames) });
  }
  if (!clips.length) throw new Error(`${file}: no clips`);
  return clips;
}

// The notes of one voice ("piano/C3" ... "piano/F4") travel as one pack file: a screen needs all of them at
// once, and one request instead of 23 saves several round trips on a slow line. Every other clip is a file
// of its own. bank.json gives each clip's file, byte offset and length.
const packOf = (name) => (name.includes('/') ? name.slice(0, name.indexOf('/')) : null);

async function encodeBank() {
  fs.mkdirSync(cacheDir, { recursive: true });
  fs.mkdirSync(path.join(out, 'sounds'), { recursive: true });
  const clips = readManifest();
  const encoded = new Map(); // name -> cached .opus path
  await pool(clips, os.cpus().length, async (clip) => {
    const wav = fs.readFileSync(clip.wav);
    const kbps = clip.channels === 2 ? STEREO_KBPS : MONO_KBPS;
    const hash = sha(Buffer.concat([wav, Buffer.from(`opus ${kbps} cvbr`)])).slice(0, 12);
    const cached = path.join(cacheDir, hash + '.opus');
    if (!fs.existsSync(cached)) {
      // --padding 0 and no comments keep the headers small; opus-tools sets the pre-skip that the decoder
      // removes, so the decoded clip starts on the WAV's first sample.
      await run('opusenc', ['--quiet', '--bitrate', String(kbps), '--cvbr', '--comp', '10', '--padding', '0',
        '--discard-comments', '--discard-pictures', clip.wav, cached + '.tmp']);
      fs.renameSync(cached + '.tmp', cached);
    }
    encoded.set(clip.name, cached);
  });
  // Files in manifest order (the baker's), so clip ids are stable and a pack keeps its notes in order.
  const groups = new Map(); // file stem -> clip names
  for (const clip of clips) {
    const stem = packOf(clip.name) ?? clip.name.replace(/[^A-Za-z0-9_-]/g, '_');
    if (!groups.has(stem)) groups.set(stem, []);
    groups.get(stem).push(clip.name);
  }
  const where = new Map(); // name -> { file, offset, length }
  for (const [stem, names] of groups) {
    const parts = names.map((n) => fs.readFileSync(encoded.get(n)));
    const data = Buffer.concat(parts);
    const file = `${stem}.${sha(data).slice(0, 8)}.${names.length > 1 ? 'pack' : 'opus'}`;
    fs.writeFileSync(path.join(out, 'sounds', file), data);
    let offset = 0;
    names.forEach((n, i) => {
      where.set(n, { file, offset, length: parts[i].length });
      offset += parts[i].length;
    });
  }
  const entries = clips.map((c) => ({ name: c.name, ...where.get(c.name), channels: c.channels, frames: c.frames }));
  const bank = JSON.stringify({ clips: entries });
  fs.writeFileSync(path.join(out, 'sounds', 'bank.json'), bank);
  return { entries, bankHash: sha(bank) };
}

// ---- put it together ----

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });
for (const f of fs.readdirSync(path.join(here, 'static'))) fs.copyFileSync(path.join(here, 'static', f), path.join(out, f));
for (const f of ['starkeys.js', 'starkeys.wasm', 'mixer.wasm']) fs.copyFileSync(path.join(modules, f), path.join(out, f));
fs.writeFileSync(path.join(out, 'icon-192.png'), icon(192));
fs.writeFileSync(path.join(out, 'icon-512.png'), icon(512));
const { entries, bankHash } = await encodeBank();

// The service worker's version covers every shell file, the bank's list and the build id (--build-id: a
// publish that changes no file can still ship as a new version). The page carries it too.
const shellHash = sha(
  fs.readdirSync(out).filter((f) => f !== 'sw.js' && f !== 'sounds').sort().map((f) => sha(fs.readFileSync(path.join(out, f)))).join() +
    bankHash + (args['build-id'] ?? ''),
).slice(0, 16);
for (const f of ['sw.js', 'index.html']) {
  const file = path.join(out, f);
  fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replace('__VERSION__', shellHash));
}

// Sizes worth knowing.
const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(out, f)), { level: 9 }).length;
const kb = (n) => (n / 1024).toFixed(1) + ' KB';
const isSong = (name) => /^Bgm[ABC]\d/.test(name);
const songs = entries.filter((e) => isSong(e.name)).reduce((s, e) => s + e.length, 0);
const rest = entries.filter((e) => !isSong(e.name)).reduce((s, e) => s + e.length, 0);
const shell = ['index.html', 'style.css', 'main.js', 'clip-edges.js', 'audio-watch.js', 'audio-clock.js', 'kept-store.js', 'take-send.js', 'midi.js', 'play-clock.js', 'song_file.js', 'starkeys.js', 'starkeys.wasm', 'worklet.js', 'mixer.wasm', 'sounds/bank.json'];
console.log(`build-site: ${out}`);
console.log(`  core wasm ${kb(fs.statSync(path.join(out, 'starkeys.wasm')).size)} (${kb(gz('starkeys.wasm'))} gzipped), ` +
  `mixer wasm ${kb(fs.statSync(path.join(out, 'mixer.wasm')).size)}`);
console.log(`  app shell ${kb(shell.reduce((s, f) => s + gz(f), 0))} gzipped`);
console.log(`  sound bank ${entries.length} clips: ${kb(rest)} voices, drums and effects + ${kb(songs)} song tracks`);
