// The steps the engine-driven browser tests take on the page (a `tab` from engines.mjs), through the page's
// test probe (window.starkeys): find and touch what is drawn, start the sound, go to a screen, and read or
// empty the family's store in the page's IndexedDB.
import assert from 'node:assert/strict';

export const nextFrames = (tab, n = 2) => tab.eval((n) => window.starkeys.afterSteps(n), n);

// Where to touch a drawn object (by name or tag), in CSS pixels, with the item drawn there; keys are touched
// low, clear of the black keys.
export async function where(tab, name, fy = name.startsWith('Key_') ? 0.2 : 0.5) {
  const at = await tab.eval(([n, f]) => window.starkeys.find(n, f), [name, fy]);
  if (!at) throw new Error(`nothing named or tagged ${name} is drawn in ${await tab.eval(() => window.starkeys.scene())}`);
  return at;
}

export async function tapObject(tab, name) {
  const at = await where(tab, name);
  await tab.tap(at.x, at.y);
  return at;
}

// A real touch on the start screen, then the worklet plays. `echo` has the worklet report each note's first
// sample, for the tests that time notes to the sample.
export async function startAudio(tab, { echo = false, timeout = 10000 } = {}) {
  const at = await tab.eval(() => {
    const b = document.getElementById('play').getBoundingClientRect();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  });
  await tab.tap(at.x, at.y);
  await tab.waitFor(() => window.starkeys.marks['audio-ready'] && window.starkeys.audioState() === 'running', null, timeout);
  if (echo) await tab.eval(() => (window.starkeys.echo = true));
}

export async function waitScene(tab, scene, timeout = 20000) {
  await tab.waitFor((s) => window.starkeys.scene() === s && !window.starkeys.pending(), scene, timeout);
  await nextFrames(tab);
}

// A screen loaded, its sounds in and two steps drawn.
export async function enter(tab, scene, timeout = 20000) {
  assert.ok(await tab.eval((s) => window.starkeys.load(s), scene), `scene ${scene} exists`);
  await waitScene(tab, scene, timeout);
}

// ---- the family's store ----

// A second tab of the page, opened by the start button's real tap (a popup needs the user's gesture), which
// also starts the first tab's sound: up with its store as `window.second`.
export async function openSecondTab(tab) {
  await tab.eval(() => {
    document.addEventListener('pointerup', () => (window.second = window.open(location.href, 'second')), { once: true });
  });
  const play = await tab.eval(() => {
    const b = document.getElementById('play').getBoundingClientRect();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  });
  await tab.tap(play.x, play.y);
  await tab.waitFor(() => window.second && window.second.starkeys && window.second.starkeys.ready && !!window.second.starkeys.keptStore, null, 30000);
}

// The page is up with its store of kept things.
export const keptReady = (tab) =>
  tab.waitFor(() => window.starkeys && window.starkeys.ready && !!window.starkeys.keptStore, null, 20000);

// Everything the store wrote has landed.
export const settled = (tab) => tab.waitFor(() => window.starkeys.keptStore().pending === 0, null, 10000);

// The values of one object store of the page's database: [{ key, bytes }] (bytes -1: not bytes).
export const stored = (tab, store) =>
  tab.eval(
    (s) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('starkeys');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction(s, 'readonly');
          const keys = tx.objectStore(s).getAllKeys();
          const values = tx.objectStore(s).getAll();
          tx.oncomplete = () => {
            open.result.close();
            resolve(keys.result.map((k, i) => ({ key: k, bytes: values.result[i]?.byteLength ?? -1 })));
          };
        };
      }),
    store,
  );

// Empties the page's takes and stickers and opens `url` again, so a test starts from a family with no tune
// and no sticker kept.
export async function freshStart(tab, url) {
  await tab.eval(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('starkeys');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction(['takes', 'stickers'], 'readwrite');
          tx.objectStore('takes').clear();
          tx.objectStore('stickers').clear();
          tx.oncomplete = () => (open.result.close(), resolve());
        };
      }),
  );
  await tab.goto(url);
  await keptReady(tab);
}
