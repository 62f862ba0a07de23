// Updates: a new version installs in the background and is taken at a safe moment.
//
// The service worker looks for a new version when the page starts and whenever the page comes back into view
// (a tablet keeps the toy open for days). The new worker waits until the toy is on the title screen with no
// finger down and no screen loading, takes over there, and the page reloads into it; a page closed before
// then gets the new version on its next start.
import { report } from './signals.js';

// `safe()`: the toy is at a moment where a reload takes nothing from the child. `settled`: a promise that
// resolves once the page's first sounds are in; a first visit registers the worker only then, so its install
// does not share a slow link with them.
export function keepUpToDate(safe, settled = Promise.resolve()) {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  const sw = navigator.serviceWorker;
  let controlled = Boolean(sw.controller);
  let replaced = false;
  sw.addEventListener('controllerchange', () => {
    // The first worker claiming an uncontrolled page brings nothing new; any later one does.
    if (controlled) replaced = true;
    controlled = true;
  });
  (controlled ? Promise.resolve() : settled)
    .then(() => sw.register('sw.js'))
    .then((registration) => {
      if (!registration) return; // a browser that blocks service workers
      const check = () => registration.update().catch(() => {}); // offline: the next check tries again
      // On a first visit the worker is still installing and there is nothing to compare with (and Chromium
      // holds an update() made during that install for tens of seconds).
      if (controlled) check();
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible') check();
      });
      const timer = setInterval(() => {
        if (!safe()) return;
        if (replaced) {
          clearInterval(timer);
          location.reload();
        } else if (registration.waiting) {
          registration.waiting.postMessage('take-over');
        }
      }, 500);
    })
    .catch(report);
}
