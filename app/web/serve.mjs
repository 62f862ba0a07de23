// A small static server for the built web app: serves one folder, nothing outside it, on 127.0.0.1.
//   node app/web/serve.mjs [--root build/web/site] [--port 0] [--host 127.0.0.1]
// Prints "StarKeys: http://127.0.0.1:PORT/" once listening (port 0 picks a free one).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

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

function gzipped(file, st) {
  const key = `${st.size}-${st.mtimeMs}`;
  const hit = gzipCache.get(file);
  if (hit && hit.key === key) return hit.data;
  const data = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
  gzipCache.set(file, { key, data });
  return data;
}

export function createServer(root) {
  const base = fs.realpathSync(root);
  return http.createServer((req, res) => {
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
    let file = path.join(base, path.normalize(pathname));
    try {
      file = fs.realpathSync(file);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const gzip = COMPRESSIBLE.has(path.extname(file).toLowerCase()) && /\bgzip\b/.test(req.headers['accept-encoding'] ?? '');
      const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${gzip ? '-gz' : ''}"`;
      const body = gzip ? gzipped(file, st) : null;
      const headers = {
        'Content-Type': MIME[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
        'Content-Length': body ? body.length : st.size,
        ETag: etag,
        Vary: 'Accept-Encoding',
        // Sound files carry a content hash in their name; everything else is checked on every load.
        'Cache-Control': file.includes(`${path.sep}sounds${path.sep}`) && !file.endsWith('.json')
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
      res.writeHead(200, headers);
      if (req.method === 'HEAD') res.end();
      else if (body) res.end(body);
      else fs.createReadStream(file).pipe(res);
    });
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const opt = (name, fallback) => {
    const i = args.indexOf('--' + name);
    return i >= 0 ? args[i + 1] : fallback;
  };
  const root = path.resolve(opt('root', 'build/web/site'));
  const host = opt('host', '127.0.0.1');
  const server = createServer(root);
  server.listen(Number(opt('port', 0)), host, () => {
    const { port } = server.address();
    console.log(`StarKeys: http://${host}:${port}/  (serving ${root}; Ctrl+C stops)`);
  });
}
