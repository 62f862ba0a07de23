#!/usr/bin/env bash
# The desktop program in a real X window (Xvfb) with SDL's dummy sound driver, driven by
# app/desktop/test/smoke.txt through synthetic SDL events: title screen, a click to the piano screen, a key's
# note in the mixer output, two fingers and a slide-off, a screenshot of each of two screens, a clean quit.
# Fails on a non-zero exit or any error line. Screenshots land in build/dev/artifacts/.
set -euo pipefail
cd "$STARKEYS_ROOT"
./scripts/bake-bank
mkdir -p build/dev/artifacts
rm -f build/dev/artifacts/desktop-*.png
log=build/dev/desktop-smoke.log
status=0
# Kept takes and stickers and the parents' settings go to a folder of this run, never the user's own.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# No leak check here: the X, D-Bus and Mesa libraries that SDL loads leave allocations at exit that
# LeakSanitizer reports with no frame of ours (some in drivers already unloaded). Our own code is still
# checked for every other fault by AddressSanitizer and UBSan.
XDG_DATA_HOME=$data XDG_CONFIG_HOME=$data SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
  xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" \
  "$STARKEYS_DEV_BIN/starkeys" --bank build/bank --lang en --script app/desktop/test/smoke.txt \
  >"$log" 2>&1 || status=$?
cat "$log"
if ((status != 0)); then
  echo "desktop: starkeys exited with status $status"
  exit 1
fi
if grep -Eiq 'error|sanitizer|leak' "$log"; then
  echo "desktop: error lines in the output (above)"
  exit 1
fi
for shot in desktop-title desktop-piano; do
  if [[ ! -s "build/dev/artifacts/$shot.png" ]]; then
    echo "desktop: no screenshot build/dev/artifacts/$shot.png"
    exit 1
  fi
done
# The smoke script again with other options (after the log's name): it must end cleanly with a line that
# matches `expect`; the line that matches `shown` is printed.
#   smoke_with WHAT EXPECT SHOWN LOG-NAME OPTION...
smoke_with() {
  local what=$1 expect=$2 shown=$3 log=build/dev/desktop-$4.log status=0
  shift 4
  XDG_DATA_HOME=$data XDG_CONFIG_HOME=$data SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" \
    "$STARKEYS_DEV_BIN/starkeys" --bank build/bank --lang en "$@" --script app/desktop/test/smoke.txt \
    >"$log" 2>&1 || status=$?
  if ((status != 0)) || grep -Eiq 'error|sanitizer|leak' "$log" || ! grep -q "$expect" "$log"; then
    cat "$log"
    echo "desktop: $what failed (status $status)"
    exit 1
  fi
  grep "$shown" "$log"
}
# A buffer size the device rounds (the dummy driver to the next power of two): the callback must get the
# buffer the device gives, not the one asked for.
smoke_with "--buffer 300" 'buffer 512 frames (asked for 300)' 'sound through' buffer300 --buffer 300
# A sound card at 44.1 kHz plays the bank's copy at that rate (scripts/bake-bank makes it), not the bank
# resampled as each screen opens.
smoke_with "--rate 44100" 'rate-44100 at 44100 Hz$' 'sound bank' 44100 --rate 44100
echo "desktop: the window played through the script; screenshots in build/dev/artifacts/"
