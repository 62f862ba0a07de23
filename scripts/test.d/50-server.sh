#!/usr/bin/env bash
# The local web server (app/web/serve.mjs) under failing requests and odd command lines; node only, no browser.
set -euo pipefail
cd "$STARKEYS_ROOT"
node --test --test-reporter=spec app/web/test/serve.test.mjs
