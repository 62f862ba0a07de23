// Browser test of the host log on the page: the components' diagnostic lines reach the console only when the
// page's address asks for them (?log); a child's tablet shows none. Run by scripts/test.d/60-browser.sh as
// `node --test`; fails on a console error or a page error.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, serveAndLaunch, startAudio, waitScene } from './harness.mjs';

const shared = serveAndLaunch();

// The console's plain lines while the lesson screen loads (its congratulation panel logs that it hides).
async function linesLoadingTheLessons(url) {
  const lines = [];
  const { context, page, errors } = await openPage(shared.browser, url, {
    before: (p) => p.on('console', (m) => m.type() === 'log' && lines.push(m.text())),
  });
  try {
    await startAudio(page);
    assert.ok(await page.evaluate(() => window.starkeys.load('SceneL1')));
    await waitScene(page, 'SceneL1');
    assert.deepEqual(errors, [], 'console errors');
    return lines;
  } finally {
    await context.close();
  }
}

test('the host log stays out of the console without ?log', async () => {
  const lines = await linesLoadingTheLessons(shared.url);
  assert.deepEqual(lines.filter((l) => l.includes('OmedeP')), []);
});

test('the host log reaches the console with ?log', async () => {
  const lines = await linesLoadingTheLessons(shared.url + '?log');
  assert.ok(lines.some((l) => l.includes('OmedeP: panel hidden')), lines.join('\n'));
});
