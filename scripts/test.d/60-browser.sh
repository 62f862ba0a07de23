#!/usr/bin/env bash
# Browser tests of the web app (app/web/test/*.test.mjs): the same cases in headless Chromium
# (playwright-core), Firefox (puppeteer-core over WebDriver BiDi) and WebKitGTK (WebKitWebDriver under
# xvfb-run), all Debian's own browsers, no browser download. Bakes the sound bank so the page plays real
# sounds, builds build/web/site, installs the npm drivers (npm ci) and runs every browser test file with
# node's test runner, side by side, and the timed ones after them (serve.test.mjs needs no browser: 50-server.sh runs it).
# STARKEYS_ENGINES=chromium,firefox picks engines for browser.test.mjs. Screenshots land in build/web/artifacts/.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/../.."
./scripts/bake-bank
./scripts/build-web
(cd app/web && npm ci --no-audit --no-fund)
rm -rf build/web/artifacts
# The files that hold sound to the sample (a take's gaps, a kept song's, the clock across a buffer switch, a
# sent take's WAV) run after the others, one at a time: with fourteen browser files side by side a step of the
# page can wait long enough for a scheduled note to start late, which says nothing about the page.
timed=(app/web/test/clock.test.mjs app/web/test/kept.test.mjs app/web/test/record.test.mjs app/web/test/songs-kept.test.mjs
  app/web/test/send.test.mjs)
tests=()
for f in app/web/test/*.test.mjs; do
  [[ "$f" == */serve.test.mjs || " ${timed[*]} " == *" $f "* ]] || tests+=("$f")
done
status=0
node --test --test-reporter=spec "${tests[@]}" || status=$?
for f in "${timed[@]}"; do
  node --test --test-reporter=spec "$f" || status=$?
done
exit "$status"
