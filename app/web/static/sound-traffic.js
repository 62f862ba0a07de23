// Tells the service worker when the page fetches sounds of its own, so the worker's background fetch of the
// rest of the bank (sw.js) never shares a slow link with the sounds the child is waiting for.
// 'sounds-busy' goes out as the first fetch starts; 'sounds-idle' once none has been running for a moment
// (one screen's packs follow another's with a short gap, which is no time to start a download).
const SETTLE_MS = 500;

export class SoundTraffic {
  constructor() {
    this.running = 0; // the page's sound fetches under way
    this.said = null; // the last word sent
    this.settle = null;
    // A worker that takes the page over (a first visit's, a new version's) hears where the page stands.
    navigator.serviceWorker?.addEventListener('controllerchange', () => this.say(this.said ?? 'sounds-idle', true));
  }

  // Wraps one fetch of the page's: `promise` settles when its bytes are in (or it failed).
  track(promise) {
    if (this.running++ === 0) {
      clearTimeout(this.settle);
      this.say('sounds-busy');
    }
    const done = () => {
      if (--this.running > 0) return;
      this.settle = setTimeout(() => this.say('sounds-idle'), SETTLE_MS);
    };
    promise.then(done, done);
    return promise;
  }

  // To the active worker, whether or not it controls the page yet (a first visit before the worker claims
  // it, a reload that bypassed it); words said before there is one reach it, in order, once it is active.
  say(word, again = false) {
    if (word === this.said && !again) return;
    this.said = word;
    navigator.serviceWorker?.ready.then((registration) => registration.active?.postMessage(word));
  }
}
