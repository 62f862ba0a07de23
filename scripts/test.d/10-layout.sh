#!/usr/bin/env bash
# The README's component list is written from the headers' first lines; fails when it is out of date.
set -euo pipefail
cd "$STARKEYS_ROOT"
./scripts/layout-table --check
echo "layout: the README lists every component header with its first line"
