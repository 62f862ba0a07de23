// Sound that survives a tablet. Two things a page can do that the browser does not do by itself:
// - the audio session of type "playback" (Safari 16.4 and later): Web Audio then plays with the ringer
//   switched to silent, as a music toy should;
// - a watch on the context's clock: after an interruption (a call, Siri, another app's sound) WebKit can
//   report the context "running" while its clock stands still and nothing sounds; only a new context helps.

// Where the browser has an audio session, asks for playback. Harmless elsewhere.
export function askForPlaybackSession(nav = navigator) {
  const session = nav.audioSession;
  if (!session || !('type' in session)) return false;
  try {
    session.type = 'playback';
  } catch {
    return false; // a browser that refuses the type keeps its own
  }
  return session.type === 'playback';
}

// How long a running context's clock may stand still while sound is wanted.
export const STUCK_MS = 500;

// Checks the page must have made meanwhile (it steps 30 times a second): a page whose own timer was held
// back as long is on a machine too busy to tell, not looking at a frozen clock.
const MIN_CHECKS = 12;

// A watch to call at every step with the context in use, whether sound is wanted (the page visible and not
// fading out) and the time now (ms). It answers true once the context reports "running" but its clock has
// not moved for more than STUCK_MS of wanted sound, over at least MIN_CHECKS calls; a new context, a
// suspended one or unwanted sound starts the count again.
export function clockWatch(limitMs = STUCK_MS) {
  let ctx = null;
  let last = -1;
  let since = 0;
  let checks = 0;
  return (context, wanted, now) => {
    const time = context.currentTime;
    if (context !== ctx || context.state !== 'running' || !wanted || time !== last) {
      ctx = context;
      last = time;
      since = now;
      checks = 0;
      return false;
    }
    checks++;
    return now - since > limitMs && checks >= MIN_CHECKS;
  };
}
