// Prints how many calls into the wasm core an idle step of the page makes, by name, on the title screen
// with sound running (headless Chromium). Not a test: a figure to compare builds by.
//   node app/web/test/boundary-calls.mjs [SITE_DIR]
import { launch, withProbe } from './harness.mjs';
import { createServer } from '../serve.mjs';

const site = process.argv[2] ?? new URL('../../../build/web/site', import.meta.url).pathname;

// Wraps every function of the core's module the page calls (M._sk_*) in a counter (window.coreCalls: name ->
// calls). The wasm instance's own export names are minified in the size-optimised build, so the module's
// names are the ones to count by; the page looks each one up at its call.
function countCoreCalls() {
  const { M } = window.starkeys.core();
  window.coreCalls = {};
  const names = Object.keys(M).filter((n) => n.startsWith('_sk_') && typeof M[n] === 'function');
  for (const name of names) {
    const call = M[name];
    const counted = name.slice(1);
    M[name] = (...args) => ((window.coreCalls[counted] = (window.coreCalls[counted] ?? 0) + 1), call(...args));
  }
  return names.length;
}

const server = createServer(site);
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await launch();
try {
  const context = await browser.newContext({ hasTouch: true, serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.goto(withProbe(`http://127.0.0.1:${server.address().port}/`));
  await page.waitForFunction(() => window.starkeys && window.starkeys.ready, null, { timeout: 30000 });
  if (!(await page.evaluate(countCoreCalls))) throw new Error('the core module has no sk_ functions to count');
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
