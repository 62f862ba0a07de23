#!/usr/bin/env bash
# Browser test of the page's text drawing (app/web/test/text.test.mjs) in headless Chromium: every text of
# every scene fits its rectangle in both languages. Builds build/web/site and installs playwright-core as the
# browser step does (quick when done).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/../.."
./scripts/bake-bank
./scripts/build-web
(cd app/web && npm ci --no-audit --no-fund --loglevel=error)
node --test --test-reporter=spec app/web/test/text.test.mjs
