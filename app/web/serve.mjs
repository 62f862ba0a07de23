// A small static server for the built web app: serves one folder, nothing outside it, on 127.0.0.1.
//   node app/web/serve.mjs [--root build/web/site] [--port 0] [--host 127.0.0.1]
// Prints "StarKeys: http://127.0.0.1:PORT/" once listening (port 0 picks a free one).
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import zlib from 'node:zlib';

const gzip = promisify(zlib.gzip);

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.opus': 'audio/ogg',
  '.pack': 'application/octet-stream',
  '.ogg': 'audio/ogg',
  '.flac': 'audio/flac',
  '.wav': 'audio/wav',
  '.txt': 'text/plain; charset=utf-8',
};

// The same policy as the page's meta tag, plus what only a header can say.
const CSP =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'; style-src 'self'; " +
  "img-src 'self' data: blob:; font-src 'self'; connect-src 'self'; media-src 'self' blob:; manifest-src 'self'; " +
  "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// Text and wasm go out gzipped (the wasm shrinks to a third); sounds and PNGs are compressed already.
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.svg', '.txt']);
const gzipCache = new Map(); // file -> { key, data }

const notFound = (res) => res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');

// One request's failure is that request's answer and a log line; the server goes on serving.
function fail(req, res, err) {
  const missing = err.code === 'ENOENT' || err.code === 'ENOTDIR';
  console.error(`serve: ${req.method} ${req.url}: ${err.code ?? err.message}`);
  if (res.headersSent) {
    res.destroy(); // the body is already under way: cut it off so the client sees a broken transfer
  } else if (missing) {
    notFound(res);
  } else {
    res.writeHead(500, { 'Content-Type': 'text/plain' }).end('server error');
  }
}

// `open` opens a file for reading (fs.promises.open); tests pass one that fails on cue.
export function createServer(root, { open = (file) => fs.promises.open(file, 'r') } = {}) {
  const base = fs.realpathSync(root);
  return http.createServer((req, res) => {
    serve(req, res, base, open).catch((err) => fail(req, res, err));
  });
}

async function serve(req, res, base, open) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  if (pathname.endsWith('/')) pathname += 'index.html';
  // Resolve inside the root only: ".." and symlinks out of it are refused.
  let file;
  try {
    file = await fs.promises.realpath(path.join(base, path.normalize(pathname)));
  } catch {
    notFound(res);
    return;
  }
  if (file !== base && !file.startsWith(base + path.sep)) {
    notFound(res);
    return;
  }
  // Everything below reads through one open handle: a file replaced or removed meanwhile (a rebuild of the
  // site) is either read whole as it was when opened, or answered 404.
  const handle = await open(file);
  let streaming = false;
  try {
    const st = await handle.stat();
    if (!st.isFile()) {
      notFound(res);
      return;
    }
    const gzip =
      COMPRESSIBLE.has(path.extname(file).toLowerCase()) && /\bgzip\b/.test(req.headers['accept-encoding'] ?? '');
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${gzip ? '-gz' : ''}"`;
    const body = gzip ? await gzipped(file, st, handle) : null;
    const headers = {
      'Content-Type': MIME[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
      'Content-Length': body ? body.length : st.size,
      ETag: etag,
      Vary: 'Accept-Encoding',
      // Sound files carry a content hash in their name; everything else is checked on every load.
      'Cache-Control':
        file.includes(`${path.sep}sounds${path.sep}`) && !file.endsWith('.json')
          ? 'public, max-age=31536000, immutable'
          : 'no-cache',
      'Content-Security-Policy': CSP,
      'X-Content-Type-Options': 'nosniff',
      'Referrer-Policy': 'no-referrer',
    };
    if (body) headers['Content-Encoding'] = 'gzip';
    if (req.headers['if-none-match'] === etag) {
      delete headers['Content-Length'];
      res.writeHead(304, headers).end();
      return;
    }
    if (req.method === 'HEAD' || body || st.size === 0) {
      res.writeHead(200, headers).end(req.method === 'HEAD' ? undefined : body ?? undefined);
      return;
    }
    // The stream closes the handle when it ends or fails.
    const stream = handle.createReadStream({ start: 0, end: st.size - 1 });
    streaming = true;
    stream.on('error', (err) => fail(req, res, err));
    res.on('close', () => stream.destroy());
    res.writeHead(200, headers);
    stream.pipe(res);
  } finally {
    if (!streaming) await handle.close();
  }
}

async function gzipped(file, st, handle) {
  const key = `${st.size}-${st.mtimeMs}`;
  const hit = gzipCache.get(file);
  if (hit && hit.key === key) return hit.data;
  const data = await gzip(await handle.readFile(), { level: 9 });
  gzipCache.set(file, { key, data });
  return data;
}

// A URL another machine can open: the address a wildcard host listens on is no address to visit.
function urlsFor(host, port) {
  if (host !== '0.0.0.0' && host !== '::') return [`http://${host.includes(':') ? `[${host}]` : host}:${port}/`];
  const urls = [];
  for (const addresses of Object.values(os.networkInterfaces())) {
    for (const a of addresses ?? []) {
      if (a.internal || (host === '0.0.0.0' && a.family !== 'IPv4' && a.family !== 4)) continue;
      if (a.family === 'IPv6' || a.family === 6) {
        if (a.address.startsWith('fe80')) continue; // link-local needs a zone id no browser bar takes
        urls.push(`http://[${a.address}]:${port}/`);
      } else {
        urls.push(`http://${a.address}:${port}/`);
      }
    }
  }
  return urls.length ? urls : [`http://127.0.0.1:${port}/`];
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const opt = (name, fallback) => {
    const i = args.indexOf('--' + name);
    return i >= 0 ? args[i + 1] : fallback;
  };
  const root = path.resolve(opt('root', 'build/web/site'));
  const host = opt('host', '127.0.0.1');
  const portText = opt('port', '0');
  const port = Number(portText);
  if (!/^\d+$/.test(portText ?? '') || port > 65535) {
    console.error(`serve: --port takes a number from 0 to 65535 (0 picks a free one), not "${portText}"`);
    process.exit(2);
  }
  let server;
  try {
    server = createServer(root);
  } catch (err) {
    console.error(`serve: cannot serve ${root}: ${err.code ?? err.message} (build it with ./scripts/build-web)`);
    process.exit(1);
  }
  server.on('error', (err) => {
    const why = {
      EADDRINUSE:
        `port ${port} on ${host} is taken (another server?); ` +
        'pick another with --port N, or --port 0 for a free one',
      EACCES: `port ${port} needs more rights than this user has; pick one above 1023`,
      EADDRNOTAVAIL: `${host} is not an address of this machine`,
    }[err.code];
    console.error(`serve: ${why ?? `cannot listen on ${host}:${port}: ${err.message}`}`);
    process.exit(1);
  });
  server.listen(port, host, () => {
    const urls = urlsFor(host, server.address().port);
    console.log(`StarKeys: ${urls.join('  ')}  (serving ${root}; Ctrl+C stops)`);
    if (host !== '127.0.0.1' && host !== 'localhost' && host !== '::1') {
      console.log(
        'StarKeys: other machines get plain HTTP, which browsers do not trust for sound: the toy plays only ' +
          'at localhost or over HTTPS (see "Publishing" in the README).',
      );
    }
  });
}
