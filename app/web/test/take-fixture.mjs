// A kept take for the tests that render one: recorded on the piano screen through the core, a finger straight
// into it for each press (on a tab of engines.mjs, sound started by a tap on the start screen).
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const KEYS = ['Key_C3', 'Key_G3', 'Key_E3', 'Key_C4', 'Key_D3', 'Key_A3'];

// Records `presses` presses, overlapping notes at uneven gaps; returns the take as the core lists it.
export async function recordTake(tab, presses = 12) {
  await tab.waitFor(() => window.starkeys && window.starkeys.ready && !!window.starkeys.keptStore, null, 20000);
  const play = await tab.eval(() => {
    const b = document.getElementById('play').getBoundingClientRect();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  });
  await tab.tap(play.x, play.y);
  await tab.waitFor(() => window.starkeys.marks['audio-ready'] && window.starkeys.audioState() === 'running', null, 20000);
  await tab.eval(() => window.starkeys.load('SceneA1'));
  await tab.waitFor(() => window.starkeys.scene() === 'SceneA1' && !window.starkeys.pending(), null, 20000);
  await tab.eval(() => window.starkeys.afterSteps(2));
  const rec = await tab.eval(() => window.starkeys.find('TakeRecord'));
  await tab.tap(rec.x, rec.y);
  await tab.waitFor(() => window.starkeys.describe().find((d) => d.name === 'TakeRecord')?.picture === 'TakeRecAto', null, 5000);
  for (let i = 0; i < presses; i++) {
    await tab.eval((key) => window.starkeys.pressOn(key, 60), KEYS[i % KEYS.length]);
    await sleep(60 + ((i * 37) % 90));
    await tab.eval(() => window.starkeys.releaseFinger(60));
    await sleep(40);
  }
  await tab.tap(rec.x, rec.y);
  await tab.waitFor(() => window.starkeys.keptStore().pending === 0, null, 10000);
  return tab.eval(() => window.starkeys.kept().takes[0]);
}
