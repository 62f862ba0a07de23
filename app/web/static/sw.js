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

// The bank's sounds are stored after activation, in the background, one at a time and only while no page is
// fetching sounds of its own: on a slow link they would otherwise share it with the screen the child waits
// for. A page says 'sounds-busy' when it starts fetching and 'sounds-idle' once its screen has its sounds
// (sound-traffic.js); a page's own sound request that reaches this worker's fetch handler counts as busy as
// well, and the background fetch under way gives way before that request goes out. Without any word from a
// page the fill starts after a while anyway. A fill cut short (a worker stopped, a page busy again, the
// network gone) goes on from the cache's contents at the next word, on this visit or the next.
const NO_WORD_WAIT_MS = 10000;
const BACKGROUND_HEADER = 'X-StarKeys-Background'; // tells the fill's requests from the page's (tests read it)
const busyPages = new Set(); // client ids of the pages fetching sounds now
let filling = null; // the running fill, if any
let fillAgain = false; // a page said idle while the fill ran: look again once it ends
let current = null; // the fill's fetch under way: { abort: AbortController, done: Promise<boolean> }
let noWordTimer = null;

// Stores one sound; false if it did not arrive (aborted, an error, the network gone).
async function storeSound(sounds, file, signal) {
  try {
    // Sound names carry their content's hash: a copy in the HTTP cache (a page fetched it before this worker
    // ran) is the file, and costs no download.
    const response = await fetch(new Request(file, { headers: { [BACKGROUND_HEADER]: '1' }, signal }));
    if (!response.ok) return false;
    await sounds.put(file, response);
    return true;
  } catch {
    return false;
  }
}

// Fetches the sounds the cache lacks, one at a time; returns when done, when a page got busy, when a fetch
// failed, or when a newer version of this worker took over (its activation removed this one's shell).
async function fillSounds() {
  const bankResponse = await (await caches.open(SHELL_CACHE)).match('sounds/bank.json');
  if (!bankResponse) return;
  const bank = await bankResponse.json();
  const sounds = await caches.open(SOUND_CACHE);
  for (const file of new Set(bank.clips.map((c) => 'sounds/' + c.file))) {
    if (await sounds.match(file)) continue;
    // Asked after the last wait: from here to `current` nothing lets a page's word in between.
    if (!(await caches.has(SHELL_CACHE)) || busyPages.size) return;
    const abort = new AbortController();
    current = { abort, done: storeSound(sounds, file, abort.signal) };
    try {
      if (!(await current.done)) return;
    } finally {
      current = null;
    }
  }
}

// A page that closed while busy says nothing more: only open pages hold the fill.
async function forgetClosedPages() {
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true })).map((c) => c.id));
  for (const id of busyPages) if (!open.has(id)) busyPages.delete(id);
}

// One fill at a time.
function startFill() {
  clearTimeout(noWordTimer);
  fillAgain = true;
  filling ??= (async () => {
    while (fillAgain) {
      fillAgain = false;
      await forgetClosedPages();
      if (busyPages.size) break;
      await fillSounds();
    }
  })().finally(() => (filling = null));
  return filling;
}

// A page fetches sounds: the fill's fetch under way stops, and the call returns once it has.
function pageBusy(id) {
  clearTimeout(noWordTimer);
  if (id) busyPages.add(id);
  if (!current) return Promise.resolve();
  current.abort.abort();
  return current.done;
}

self.addEventListener('message', (event) => {
  const id = event.source?.id;
  if (event.data === 'take-over') self.skipWaiting();
  else if (event.data === 'sounds-busy') pageBusy(id);
  else if (event.data === 'sounds-idle') {
    busyPages.delete(id);
    // The message's own lifetime keeps the worker running while it fetches.
    event.waitUntil(startFill());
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
      // Without a word from a page, the fill starts after a while anyway (nothing holds the worker open
      // then; a visit after it stopped goes on where it left off).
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
      if (isSound) await pageBusy(event.clientId);
      const response = await fetch(request);
      if (isSound && response.ok) {
        const copy = response.clone();
        event.waitUntil(caches.open(SOUND_CACHE).then((cache) => cache.put(request, copy)));
      }
      return response;
    })(),
  );
});
