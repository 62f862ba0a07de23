#!/usr/bin/env bash
# Browser test of the first visit's start screen (app/web/test/first-visit.test.mjs) in headless Chromium on a
# slow network: the progress bar shows while the first screen loads. Builds build/web/site and installs
# playwright-core as the browser step does (quick when done).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/../.."
./scripts/bake-bank
./scripts/build-web
(cd app/web && npm ci --no-audit --no-fund --loglevel=error)
node --test --test-reporter=spec app/web/test/first-visit.test.mjs
