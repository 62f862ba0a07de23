#!/usr/bin/env bash
# 100,000 random events across all scenes under the sanitizers; any finding fails the run.
set -euo pipefail
cd "$STARKEYS_ROOT"
"$STARKEYS_DEV_BIN/starkeys-run" --bank build/bank --monkey 100000 --seed 20261223
