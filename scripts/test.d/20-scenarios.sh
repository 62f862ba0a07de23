#!/usr/bin/env bash
# Plays every scenario in scenarios/ on the real scenes with the baked sound bank, and fails unless each
# trace shows the scenario's '#expect' lines in order.
set -euo pipefail
cd "$STARKEYS_ROOT"
./scripts/bake-bank
RUN="$STARKEYS_DEV_BIN/starkeys-run"
count=0
for script in scenarios/*.txt; do
  echo "scenario: $script"
  "$RUN" --bank build/bank --check "$script" > "build/dev/$(basename "$script" .txt).trace"
  count=$((count + 1))
done
echo "scenarios: all $count traces show what their scripts expect"
