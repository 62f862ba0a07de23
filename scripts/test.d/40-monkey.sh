#!/usr/bin/env bash
# The monkey on four independent seeds at once, 25,000 events each, under the sanitizers. Any finding
# fails the run; the failing seed's replay file is left in build/monkey/ (starkeys-run --replay FILE).
set -euo pipefail
cd "$STARKEYS_ROOT"
mkdir -p build/monkey
cd build/monkey
seeds=(20261223 1 2 3)
pids=()
for seed in "${seeds[@]}"; do
  "$STARKEYS_DEV_BIN/starkeys-run" --bank ../bank --monkey 25000 --seed "$seed" >"seed$seed.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!seeds[@]}"; do
  wait "${pids[$i]}" || status=1
  echo "seed ${seeds[$i]}:"
  cat "seed${seeds[$i]}.log"
done
exit $status
