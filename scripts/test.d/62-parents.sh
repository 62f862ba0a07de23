#!/usr/bin/env bash
# Browser tests of the parents' settings (app/web/test/parents.test.mjs) in headless Chromium: the site and
# playwright-core come from the browser step before this one.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/../.."
./scripts/build-web
(cd app/web && npm ci --no-audit --no-fund --loglevel=error)
node --test --test-reporter=spec app/web/test/parents.test.mjs
