#!/usr/bin/env bash
# Browser test of recording and playing back a tune (app/web/test/record.test.mjs) in headless Chromium with
# touch. Builds build/web/site and installs playwright-core as the browser step does (quick when done).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/../.."
./scripts/bake-bank
./scripts/build-web
(cd app/web && npm ci --no-audit --no-fund --loglevel=error)
node --test --test-reporter=spec app/web/test/record.test.mjs
