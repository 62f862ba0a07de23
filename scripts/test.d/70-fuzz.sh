#!/usr/bin/env bash
# The libFuzzer harnesses of the script parser, the WAV decoder and the bank's manifest, about 20 s each, side by side;
# any finding fails the run (scripts/fuzz).
set -euo pipefail
cd "$STARKEYS_ROOT"
./scripts/fuzz 20
