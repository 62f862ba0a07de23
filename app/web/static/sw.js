// Offline play: the install stores the app shell and every sound of the bank, so once this worker is active
// the toy starts and plays without a network. Cache first: every file that can change is versioned by the
// build (VERSION below, content-hashed sound file names). The install fetches past the browser's HTTP cache,
// so a server or CDN that caches the shell for a while cannot hand it an old file under the new version.
// A new version waits until the page says the toy is at a safe moment (main.js, keepUpToDate), so an open
// page never runs old code against a new worker's files.
const VERSION = '__VERSION__';
const SHELL_CACHE = 'starkeys-shell-' + VERSION;
const SOUND_CACHE = 'starkeys-sounds';
const SHELL = [
  './',
  'index.html',
  'style.css',
  'main.js',
  'clip-edges.js',
  'audio-watch.js',
  'kept-store.js',
  'midi.js',
  'play-clock.js',
  'song_file.js',
  'take-send.js',
  'starkeys.js',
  'starkeys.wasm',
  'worklet.js',
  'audio-clock.js',
  'mixer.wasm',
  'manifest.webmanifest',
  'icon-192.png',
  'icon-512.png',
  'sounds/bank.json',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const shell = await caches.open(SHELL_CACHE);
      await shell.addAll(SHELL.map((url) => new Request(url, { cache: 'reload' })));
      const bank = await (await shell.match('sounds/bank.json')).json();
      const sounds = await caches.open(SOUND_CACHE);
      const missing = [];
      for (const file of new Set(bank.clips.map((c) => 'sounds/' + c.file))) {
        if (!(await sounds.match(file))) missing.push(file);
      }
      // Two at a time, so a page that is loading a screen still gets its share of the network.
      // Sound names carry their content's hash: revalidating is enough (a 304 costs no download).
      const worker = async () => {
        while (missing.length) await sounds.add(new Request(missing.shift(), { cache: 'no-cache' }));
      };
      await Promise.all([worker(), worker()]);
    })(),
  );
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// Old shells go; sounds the current bank no longer names go too.
self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const key of await caches.keys()) {
        if (key.startsWith('starkeys-shell-') && key !== SHELL_CACHE) await caches.delete(key);
      }
      const shell = await caches.open(SHELL_CACHE);
      const bankResponse = await shell.match('sounds/bank.json');
      if (bankResponse) {
        const bank = await bankResponse.json();
        const keep = new Set(bank.clips.map((c) => new URL('sounds/' + c.file, self.registration.scope).href));
        const sounds = await caches.open(SOUND_CACHE);
        for (const request of await sounds.keys()) if (!keep.has(request.url)) await sounds.delete(request);
      }
      await self.clients.claim();
    })(),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const isSound = url.pathname.includes('/sounds/') && !url.pathname.endsWith('.json');
  event.respondWith(
    (async () => {
      // This version's own shell only: a newer one waiting beside it must not leak into this page.
      const hit =
        (await (await caches.open(SHELL_CACHE)).match(request, { ignoreSearch: true })) ??
        (await (await caches.open(SOUND_CACHE)).match(request, { ignoreSearch: true }));
      if (hit) return hit;
      const response = await fetch(request);
      if (isSound && response.ok) {
        const copy = response.clone();
        event.waitUntil(caches.open(SOUND_CACHE).then((cache) => cache.put(request, copy)));
      }
      return response;
    })(),
  );
});
