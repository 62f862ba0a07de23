// What the measuring scripts share: the onset probe put in front of a page's audio destination before the
// page's own scripts run, and a server for the site with the probe and the reference page under /__measure/.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from '../serve.mjs';
import { site } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// Runs in each page before its own scripts: every AudioContext's output to its destination passes through the
// onset probe, and each pointerdown records its timestamp, its first listener's start and its last's end.
export function installProbe(probeUrl) {
  const Native = window.AudioContext;
  const realConnect = AudioNode.prototype.connect;
  const onset = { ctx: null, node: null, early: [], onsets: [], quiet: false, downs: [] };
  window.__onset = onset;
  window.AudioContext = class extends Native {
    constructor(options) {
      super(options);
      onset.ctx = this;
      this.audioWorklet.addModule(probeUrl).then(() => {
        const node = new AudioWorkletNode(this, 'onset-probe', {
          numberOfInputs: 1,
          numberOfOutputs: 1,
          outputChannelCount: [2],
          channelCount: 2,
          channelCountMode: 'explicit',
        });
        node.port.onmessage = (e) => {
          if (e.data.t === 'onset') onset.onsets.push(e.data);
          else onset.quiet = e.data.quiet;
        };
        realConnect.call(node, this.destination);
        onset.node = node;
        for (const n of onset.early.splice(0)) {
          n.disconnect(this.destination);
          realConnect.call(n, node);
        }
      });
    }
  };
  AudioNode.prototype.connect = function connect(dest, ...rest) {
    if (onset.ctx && dest === onset.ctx.destination) {
      if (onset.node) realConnect.call(this, onset.node, ...rest);
      else {
        onset.early.push(this);
        realConnect.call(this, dest, ...rest);
      }
      return dest;
    }
    return realConnect.call(this, dest, ...rest);
  };
  onset.arm = (id) => onset.node.port.postMessage({ t: 'arm', id });
  window.addEventListener(
    'pointerdown',
    (e) => onset.downs.push({ stamp: e.timeStamp, start: performance.now(), end: NaN }),
    true,
  );
  window.addEventListener('pointerdown', () => (onset.downs[onset.downs.length - 1].end = performance.now()));
}

// The site's server, plus the probe and the reference page under /__measure/ (worklet modules do not go
// through the browser context's request routing, so they are served for real).
export async function startMeasureServer() {
  const inner = createServer(site);
  const siteHandler = inner.listeners('request')[0];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    if (!url.pathname.startsWith('/__measure/')) return siteHandler(req, res);
    const file = path.join(here, url.pathname.slice('/__measure/'.length));
    if (!file.startsWith(here + path.sep) || !fs.existsSync(file)) return res.writeHead(404).end();
    const type = file.endsWith('.html') ? 'text/html; charset=utf-8' : 'text/javascript; charset=utf-8';
    res.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' }).end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export const PROBE_URL = '/__measure/onset-probe.js';
