#!/usr/bin/env bash
# Browser tests of the web app in headless Chromium with touch (app/web/test/browser.test.mjs, and
# update.test.mjs: a new version published to a second copy of the site reaches an open page): bakes the
# sound bank so the page plays real sounds, builds build/web/site, installs playwright-core (npm ci; it
# drives Debian's chromium, no browser download) and runs the tests with node's test runner.
# Screenshots land in build/web/artifacts/.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/../.."
./scripts/bake-bank
./scripts/build-web
(cd app/web && npm ci --no-audit --no-fund --loglevel=error)
rm -rf build/web/artifacts
node --test --test-reporter=spec app/web/test/browser.test.mjs app/web/test/update.test.mjs
