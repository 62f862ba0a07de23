// Prints how many calls into the wasm core an idle step of the page makes, by name, on the title screen
// with sound running (headless Chromium). Not a test: a figure to compare builds by.
//   node app/web/test/boundary-calls.mjs [SITE_DIR]
import { launch, withProbe } from './harness.mjs';
import { createServer } from '../serve.mjs';

const site = process.argv[2] ?? new URL('../../../build/web/site', import.meta.url).pathname;

// Wraps every function the core's wasm instance exports in a counter (window.coreCalls: name -> calls).
function countCoreCalls() {
  window.coreCalls = {};
  const wrap = (result) => {
    const instance = result.instance ?? result;
    const exports = {};
    for (const [name, value] of Object.entries(instance.exports)) {
      exports[name] = typeof value === 'function' && name.startsWith('sk_')
        ? (...args) => ((window.coreCalls[name] = (window.coreCalls[name] ?? 0) + 1), value(...args))
        : value;
    }
    const wrapped = { exports };
    return result.instance ? { module: result.module, instance: wrapped } : wrapped;
  };
  const streaming = WebAssembly.instantiateStreaming;
  WebAssembly.instantiateStreaming = (...a) => streaming(...a).then(wrap);
  const plain = WebAssembly.instantiate;
  WebAssembly.instantiate = (...a) => plain(...a).then(wrap);
}

const server = createServer(site);
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await launch();
try {
  const context = await browser.newContext({ hasTouch: true, serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.addInitScript(countCoreCalls);
  await page.goto(withProbe(`http://127.0.0.1:${server.address().port}/`));
  await page.waitForFunction(() => window.starkeys && window.starkeys.ready, null, { timeout: 30000 });
  await page.tap('#play');
  await page.waitForFunction(() => window.starkeys.audioState() === 'running');
  await page.evaluate(() => window.starkeys.afterSteps(60)); // settle
  const counted = await page.evaluate(async () => {
    const before = { ...window.coreCalls };
    const steps = window.starkeys.steps;
    await window.starkeys.afterSteps(90);
    const n = window.starkeys.steps - steps;
    const per = {};
    for (const [name, calls] of Object.entries(window.coreCalls)) {
      const d = calls - (before[name] ?? 0);
      if (d) per[name] = d / n;
    }
    return { steps: n, per };
  });
  // The probe's own calls (none while it waits) would show here too.
  const total = Object.values(counted.per).reduce((a, b) => a + b, 0);
  console.log(`boundary calls per idle step (${counted.steps} steps, ${site}): ${total.toFixed(2)}`);
  for (const [name, per] of Object.entries(counted.per).sort()) console.log(`  ${name} ${per.toFixed(2)}`);
} finally {
  await browser.close();
  server.close();
}
