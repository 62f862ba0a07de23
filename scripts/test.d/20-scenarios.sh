#!/usr/bin/env bash
# Plays every scenario in scenarios/ on the real scenes with the baked sound bank, and fails unless each
# trace shows the scenario's '#expect' lines in order. The scenarios run side by side, one process each.
set -euo pipefail
cd "$STARKEYS_ROOT"
./scripts/bake-bank
RUN="$STARKEYS_DEV_BIN/starkeys-run"
declare -A pids
for script in scenarios/*.txt; do
  name="$(basename "$script" .txt)"
  "$RUN" --bank build/bank --check "$script" >"build/dev/$name.trace" 2>"build/dev/$name.err" &
  pids[$script]=$!
done
failed=0
for script in scenarios/*.txt; do
  name="$(basename "$script" .txt)"
  if wait "${pids[$script]}"; then
    echo "scenario: $script"
  else
    echo "scenario: $script FAILED (trace in build/dev/$name.trace)"
    cat "build/dev/$name.err"
    failed=$((failed + 1))
  fi
done
((failed == 0)) || { echo "scenarios: $failed of ${#pids[@]} failed"; exit 1; }
echo "scenarios: all ${#pids[@]} traces show what their scripts expect"
