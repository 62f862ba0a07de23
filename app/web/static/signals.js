// Moments of the page that something outside the product may follow (the test probe, when it is loaded):
// a list of listeners per name; with none listening an emit does nothing.
const listeners = new Map(); // name -> [fn]

export const signals = {
  on(name, fn) {
    if (!listeners.has(name)) listeners.set(name, []);
    listeners.get(name).push(fn);
  },
  emit(name, a, b) {
    const list = listeners.get(name);
    if (list) for (const fn of list) fn(a, b);
  },
};

// Every failure the page catches ends here: on the console, and to whoever follows 'error'.
export function report(error) {
  signals.emit('error', error);
  console.error(error);
}
