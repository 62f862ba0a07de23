#!/usr/bin/env bash
# Reads and imports real MIDI files from Debian packages' examples (scripts/fetch-midi-corpus fetches them
# once into build/midi-corpus); ctest skips those cases until the files are there.
set -euo pipefail
cd "$STARKEYS_ROOT"
./scripts/fetch-midi-corpus
STARKEYS_MIDI_CORPUS="$STARKEYS_ROOT/build/midi-corpus" "$STARKEYS_DEV_BIN/tests_songs" \
  --gtest_filter='*MidiCorpus*' --gtest_brief=1
