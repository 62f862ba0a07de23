// The page opened over plain HTTP from another machine (no secure context: no AudioWorklet, no service
// worker): the start screen shows why it cannot play, with no script error. Chromium treats localhost as
// secure, so the page is opened under another host name that resolves to the local server.
//   node --test app/web/test/insecure.test.mjs   (after ./scripts/build-web and npm ci in app/web)
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';

import { chromiumPath, startServer } from './harness.mjs';

let server;
let port;
let browser;

before(async () => {
  ({ server } = await startServer());
  port = server.address().port;
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--host-resolver-rules=MAP toy.test 127.0.0.1'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

for (const [locale, says] of [
  ['en-US', /needs a secure address.*HTTPS.*localhost.*http:\/\/toy\.test:/],
  ['ja-JP', /安全な接続.*HTTPS.*localhost.*http:\/\/toy\.test:/],
]) {
  test(`over plain HTTP the start screen says the toy needs HTTPS (${locale})`, async () => {
    const context = await browser.newContext({ hasTouch: true, locale });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    await page.goto(`http://toy.test:${port}/`);
    assert.equal(await page.evaluate(() => window.isSecureContext), false);
    const notice = page.locator('#start #needs-https');
    await notice.waitFor({ state: 'visible', timeout: 20000 });
    assert.match(await notice.innerText(), says);
    const picture = await notice.locator('svg').boundingBox();
    assert.ok(picture && picture.width > 100 && picture.height > 80, `picture ${JSON.stringify(picture)}`);
    assert.equal(await page.locator('#play').count(), 0, 'no play button that would do nothing');
    await page.tap('#start');
    assert.deepEqual(errors, []);
    await context.close();
  });
}
