// The local server under failing requests: every failure is that request's 404 or 500 and a log line, and
// the server goes on serving. Runs with node's test runner, no browser:
//   node --test app/web/test/serve.test.mjs
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { createServer } from '../serve.mjs';

const SERVE = fileURLToPath(new URL('../serve.mjs', import.meta.url));
const site = fs.mkdtempSync(path.join(os.tmpdir(), 'starkeys-serve-'));
const big = Buffer.alloc(8 << 20, 7); // large enough that streaming it takes many chunks

function get(port, name, headers = {}) {
  return new Promise((resolve, reject) => {
    http
      .get({ host: '127.0.0.1', port, path: `/${name}`, headers }, (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () => resolve({ status: res.statusCode, body: Buffer.concat(chunks) }));
        res.on('error', reject);
      })
      .on('error', reject);
  });
}

// Root ignores file modes, so a test run as root makes the file unreadable through the server's opener.
const unreadable = new Set();
function lock(name) {
  const file = path.join(site, name);
  fs.chmodSync(file, 0);
  unreadable.add(fs.realpathSync(file));
}
const denied = () => Object.assign(new Error('EACCES: permission denied'), { code: 'EACCES' });

let server;
let port;
const logged = [];
const consoleError = console.error;

before(async () => {
  fs.writeFileSync(path.join(site, 'index.html'), '<p>ok</p>');
  for (const name of ['locked.js', 'locked.opus', 'vanishing.js', 'vanishing.opus']) {
    fs.writeFileSync(path.join(site, name), 'x'.repeat(100));
  }
  fs.writeFileSync(path.join(site, 'big.opus'), big);
  lock('locked.js');
  lock('locked.opus');
  const open = async (file) => {
    if (unreadable.has(file) && process.getuid?.() === 0) throw denied();
    // The site is rebuilt between the lookup and the read: the file is gone when it is opened.
    if (path.basename(file).startsWith('vanishing.')) fs.rmSync(file);
    return fs.promises.open(file, 'r');
  };
  console.error = (line) => logged.push(String(line));
  server = createServer(site, { open });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  port = server.address().port;
});

after(() => {
  console.error = consoleError;
  server.close();
  fs.rmSync(site, { recursive: true, force: true });
});

for (const [name, gzip] of [
  ['locked.js', true],
  ['locked.opus', false],
]) {
  test(`an unreadable file (${gzip ? 'gzipped' : 'streamed'}) is a 500, logged, and the server serves on`, async () => {
    const res = await get(port, name, { 'Accept-Encoding': 'gzip' });
    assert.equal(res.status, 500);
    assert.ok(logged.some((l) => l.includes(`/${name}`) && l.includes('EACCES')), logged.join('\n'));
    assert.equal((await get(port, 'index.html')).status, 200);
  });
}

for (const name of ['vanishing.js', 'vanishing.opus']) {
  test(`a file removed between lookup and read (${name}) is a 404 and the server serves on`, async () => {
    const res = await get(port, name, { 'Accept-Encoding': 'gzip' });
    assert.equal(res.status, 404);
    assert.ok(logged.some((l) => l.includes(`/${name}`) && l.includes('ENOENT')), logged.join('\n'));
    assert.equal((await get(port, 'index.html')).status, 200);
  });
}

test('a file removed while it is being sent arrives whole, and the server serves on', async () => {
  const body = await new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: '/big.opus' }, (res) => {
      const chunks = [];
      res.once('data', () => fs.rmSync(path.join(site, 'big.opus')));
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve(Buffer.concat(chunks)));
      res.on('error', reject);
    });
  });
  assert.ok(body.equals(big), `got ${body.length} of ${big.length} bytes`);
  assert.equal((await get(port, 'big.opus')).status, 404);
  assert.equal((await get(port, 'index.html')).status, 200);
});

// The command line: a taken port is one line and a non-zero exit; a wildcard host prints visitable URLs.
function runServe(args) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [SERVE, '--root', site, ...args]);
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n') && out.includes('StarKeys:')) child.kill();
    });
    child.stderr.on('data', (d) => (err += d));
    child.on('close', (code, signal) => resolve({ code, signal, out, err }));
  });
}

test('a taken port is one line naming it, and a non-zero exit', async () => {
  const blocker = net.createServer();
  await new Promise((resolve) => blocker.listen(0, '127.0.0.1', resolve));
  const taken = blocker.address().port;
  const r = await runServe(['--port', String(taken)]);
  blocker.close();
  assert.equal(r.code, 1);
  assert.deepEqual(r.err.trim().split('\n'), [
    `serve: port ${taken} on 127.0.0.1 is taken (another server?); ` +
      'pick another with --port N, or --port 0 for a free one',
  ]);
});

test('--host 0.0.0.0 prints the URLs of this machine, never 0.0.0.0', async () => {
  const r = await runServe(['--host', '0.0.0.0']);
  const first = r.out.split('\n')[0];
  assert.match(first, /^StarKeys: http:\/\/\d+\.\d+\.\d+\.\d+:\d+\//);
  assert.doesNotMatch(first, /0\.0\.0\.0/);
  const expected = Object.values(os.networkInterfaces())
    .flat()
    .filter((a) => !a.internal && (a.family === 'IPv4' || a.family === 4))
    .map((a) => a.address);
  for (const address of expected) assert.ok(first.includes(`http://${address}:`), `${address} in ${first}`);
});
