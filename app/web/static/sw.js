// Offline play: the install stores the app shell, and once active the worker stores every sound of the bank
// in the background (fillSounds), so the toy then starts and plays without a network. Cache first: every file
// that can change is versioned by the build (VERSION below, content-hashed sound file names). The install
// fetches past the browser's HTTP cache, so a server or CDN that caches the shell for a while cannot hand it
// an old file under the new version. A new version waits until the page says the toy is at a safe moment
// (updates.js), so an open page never runs old code against a new worker's files.
const VERSION = '__VERSION__';
const SHELL_CACHE = 'starkeys-shell-' + VERSION;
const SOUND_CACHE = 'starkeys-sounds';
// Every file of the app shell: the build (build-site.mjs) writes the list of what it put in the site here.
const SHELL = ['__SHELL__'];

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const shell = await caches.open(SHELL_CACHE);
      await shell.addAll(SHELL.map((url) => new Request(url, { cache: 'reload' })));
    })(),
  );
});

// The bank's sounds are stored after activation, in the background, and only while no page is fetching
// sounds of its own: on a slow link they would otherwise share it with the screen the child waits for.
// The page says 'sounds-busy' when it starts fetching and 'sounds-idle' once its screen has its sounds
// (sound-traffic.js); a page that never speaks (or none at all) is waited for a bounded time.
const NO_WORD_WAIT_MS = 10000;
const busyPages = new Set(); // ids of the pages fetching sounds now
let filling = null; // the running fill, if any
let inFlight = null; // aborts the fill's current fetch
let noWordTimer = null;

// Fetches the sounds the cache lacks, one at a time; returns when done, paused (a page got busy) or failed
// (the next word from a page tries again).
async function fillSounds() {
  const bankResponse = await (await caches.open(SHELL_CACHE)).match('sounds/bank.json');
  if (!bankResponse) return;
  const bank = await bankResponse.json();
  const sounds = await caches.open(SOUND_CACHE);
  for (const file of new Set(bank.clips.map((c) => 'sounds/' + c.file))) {
    if (busyPages.size) return;
    if (await sounds.match(file)) continue;
    inFlight = new AbortController();
    // Sound names carry their content's hash: revalidating is enough (a 304 costs no download). The header
    // tells this fetch from the page's own (the server does not need it; tests look at it).
    const request = new Request(file, {
      cache: 'no-cache',
      headers: { 'X-StarKeys-Background': '1' },
      signal: inFlight.signal,
    });
    try {
      const response = await fetch(request);
      if (!response.ok) return;
      await sounds.put(file, response);
    } catch {
      return; // aborted by a busy page, or the network is gone
    } finally {
      inFlight = null;
    }
  }
}

// One fill at a time; a page that gets idle again while a paused fill is still winding down gets another.
let fillAgain = false;
function startFill() {
  clearTimeout(noWordTimer);
  fillAgain = true;
  filling ??= (async () => {
    while (fillAgain && !busyPages.size) {
      fillAgain = false;
      await fillSounds();
    }
  })().finally(() => (filling = null));
  return filling;
}

self.addEventListener('message', (event) => {
  const id = event.source?.id;
  if (event.data === 'take-over') self.skipWaiting();
  else if (event.data === 'sounds-busy') {
    clearTimeout(noWordTimer);
    busyPages.add(id);
    inFlight?.abort();
  } else if (event.data === 'sounds-idle') {
    busyPages.delete(id);
    // The message's own lifetime keeps the worker running while it fetches.
    if (!busyPages.size) event.waitUntil(startFill());
  }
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
      // A page says when it is idle; without a word, fetch the sounds after a while anyway (best effort:
      // nothing holds the worker open then, and the next visit goes on where it stopped).
      noWordTimer = setTimeout(startFill, NO_WORD_WAIT_MS);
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
