// Offline play: the app shell is stored at install; sound files are stored the first time they are fetched
// (the page fetches the whole bank in the background after the first screen). Cache first for both: every
// file name that can change is versioned by the build (VERSION below, hashed sound file names).
const VERSION = '__VERSION__';
const SHELL_CACHE = 'starkeys-shell-' + VERSION;
const SOUND_CACHE = 'starkeys-sounds';
const SHELL = [
  './',
  'index.html',
  'style.css',
  'main.js',
  'starkeys.js',
  'starkeys.wasm',
  'worklet.js',
  'mixer.wasm',
  'manifest.webmanifest',
  'icon-192.png',
  'icon-512.png',
  'sounds/bank.json',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(SHELL_CACHE)
      .then((cache) => cache.addAll(SHELL))
      .then(() => self.skipWaiting()),
  );
});

// Old shells go; sounds no longer named by the current bank go too.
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
      const hit = await caches.match(request, { ignoreSearch: true });
      if (hit) return hit;
      const response = await fetch(request);
      if (isSound && response.ok) {
        const copy = response.clone();
        caches.open(SOUND_CACHE).then((cache) => cache.put(request, copy));
      }
      return response;
    })(),
  );
});
