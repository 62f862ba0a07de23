#!/usr/bin/env bash
# The libFuzzer harnesses of the script parser, the WAV decoder, the bank's manifest and the MIDI file reader, about
# 20 s each, side by side;
# any finding fails the run (scripts/fuzz).
set -euo pipefail
cd "$STARKEYS_ROOT"
./scripts/fuzz 20
