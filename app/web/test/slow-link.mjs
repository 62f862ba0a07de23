// A slow link in front of the built site, for the tests and figures of the service worker's background fetch:
// an HTTP proxy before app/web/serve.mjs that answers each request after a round trip's wait and sends every
// response through one shared link of a given rate (the transfers under way share it, slice by slice in turn,
// as on a slow network; throttling at the server reaches the service worker's own fetches, which a browser's
// emulated network may not), and logs each
// request: its path, whether it carries the worker's background header, when it started and ended
// (milliseconds since the link started), its status, the bytes sent and when the first and last of them went,
// and whether it was cut off.
import http from 'node:http';
import { performance } from 'node:perf_hooks';
import { createServer } from '../serve.mjs';
import { site } from './harness.mjs';

const SLICE = 1024; // bytes the link sends at a time

// One link: grant(n) resolves once n bytes have had their time on it. Each transfer asks for one slice at a
// time, so the transfers under way take turns.
class Link {
  constructor(bytesPerSecond) {
    this.rate = bytesPerSecond;
    this.queue = [];
    this.free = 0; // when the link has sent everything granted so far
    this.timer = null;
  }

  grant(n) {
    return new Promise((resolve) => {
      this.queue.push({ n, resolve });
      this.pump();
    });
  }

  pump() {
    if (this.timer || !this.queue.length) return;
    const { n, resolve } = this.queue.shift();
    const now = performance.now();
    this.free = Math.max(this.free, now) + (n * 1000) / this.rate;
    this.timer = setTimeout(() => {
      this.timer = null;
      resolve();
      this.pump();
    }, this.free - now);
  }
}

// Serves `root` at `bytesPerSecond`, `latencyMs` before each answer starts, on 127.0.0.1:
// { url, log, now(), close() }. log entries: { path, background, start, end, status, bytes, firstByte, lastByte, cut }.
export async function startSlowSite({ bytesPerSecond, latencyMs = 0, root = site } = {}) {
  const origin = createServer(root);
  await new Promise((resolve) => origin.listen(0, '127.0.0.1', resolve));
  const upstreamPort = origin.address().port;
  const t0 = performance.now();
  const now = () => performance.now() - t0;
  const link = new Link(bytesPerSecond);
  const log = [];
  const proxy = http.createServer((req, res) => {
    const entry = {
      path: new URL(req.url, 'http://x').pathname,
      background: Boolean(req.headers['x-starkeys-background']),
      start: now(),
      end: null,
      status: null,
      bytes: 0,
      firstByte: null, // when the link gave the answer its first and its last slice
      lastByte: null,
      cut: false,
    };
    log.push(entry);
    res.on('close', () => {
      entry.end = now();
      entry.cut = !res.writableFinished;
    });
    setTimeout(() => entry.end === null && forward(req, res, entry), latencyMs);
  });
  const forward = (req, res, entry) => {
    const closed = () => entry.end !== null;
    const upstream = http.request(
      { host: '127.0.0.1', port: upstreamPort, path: req.url, method: req.method, headers: req.headers },
      async (answer) => {
        entry.status = answer.statusCode;
        res.writeHead(answer.statusCode, answer.headers);
        try {
          for await (const chunk of answer) {
            for (let at = 0; at < chunk.length && !closed(); at += SLICE) {
              const slice = chunk.subarray(at, at + SLICE);
              await link.grant(slice.length);
              if (closed()) break;
              entry.bytes += slice.length;
              entry.firstByte ??= now();
              entry.lastByte = now();
              if (!res.write(slice)) await new Promise((r) => res.once('drain', r).once('close', r));
            }
            if (closed()) break;
          }
        } catch {
          // the upstream answer broke off: the client sees a cut transfer
        }
        if (closed()) answer.destroy();
        else res.end();
      },
    );
    upstream.on('error', () => res.destroy());
    req.pipe(upstream);
    res.on('close', () => upstream.destroy());
  };
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`,
    log,
    now,
    close() {
      proxy.closeAllConnections();
      proxy.close();
      origin.closeAllConnections();
      origin.close();
    },
  };
}
