#!/usr/bin/env bash
# The page over plain HTTP from another machine (no secure context) explains itself on the start screen
# (app/web/test/insecure.test.mjs, headless Chromium). Builds the site and installs playwright-core when the
# browser step before it has not.
set -euo pipefail
cd "$STARKEYS_ROOT"
[[ -f build/web/site/index.html ]] || ./scripts/build-web
[[ -d app/web/node_modules/playwright-core ]] || (cd app/web && npm ci --no-audit --no-fund)
node --test --test-reporter=spec app/web/test/insecure.test.mjs
