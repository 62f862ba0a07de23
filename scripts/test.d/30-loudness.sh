#!/usr/bin/env bash
# Prints the loudness table of the baked sound bank and fails unless its levels meet the goals.
set -euo pipefail
cd "$STARKEYS_ROOT"
./scripts/bake-bank
"$STARKEYS_DEV_BIN/starkeys-loudness" build/bank
