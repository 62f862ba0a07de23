// The grown-ups' gate as a parent passes it, for the browser tests that need the lock or the panel: a hold by
// one finger alone until the numbers show, then the numbers the words ask for, tapped in turn.
import assert from 'node:assert/strict';

// The number words a parent reads, in both of the toy's languages.
export const WORDS = { one: 1, two: 2, three: 3, four: 4, five: 5, いち: 1, に: 2, さん: 3, よん: 4, ご: 5 };

const drawn = (tab) => tab.eval(() => window.starkeys.describe());

async function centre(tab, name) {
  const at = await tab.eval((n) => window.starkeys.find(n, 0.5), name);
  if (!at) throw new Error(`nothing named or tagged ${name} is drawn`);
  return { x: at.x, y: at.y };
}

// Holds `button` with one finger alone until the gate asks for its numbers, and lets go.
export async function holdUntilGate(tab, button) {
  await tab.touchStart([{ ...(await centre(tab, button)), id: 1 }]);
  await tab.waitFor(() => window.starkeys.describe().some((d) => d.name === 'GatePrompt'), null, 10000);
  await tab.touchEnd();
}

// Reads the words, then taps the target showing each number in turn.
export async function passGate(tab) {
  const items = await drawn(tab);
  const prompt = items.find((d) => d.name === 'GatePrompt').text;
  const asked = prompt
    .slice(prompt.indexOf(':') + 1)
    .split(/[,、]/)
    .map((w) => WORDS[w.trim()]);
  assert.equal(asked.length, 3, prompt);
  assert.ok(asked.every(Boolean), prompt);
  for (const digit of asked) {
    const label = items.find((d) => /^GateTarget\dLabel$/.test(d.name) && d.text === String(digit));
    assert.ok(label, `a target shows ${digit}`);
    const at = await centre(tab, label.name.replace('Label', ''));
    await tab.tap(at.x, at.y);
    await tab.eval(() => window.starkeys.afterSteps(2));
  }
}
