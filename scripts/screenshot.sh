#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A picture of the window against the simulated radio, taken under Xvfb:
#   screenshot.sh [OUT.png [simulator options]]   (default docs/orvex3.png; the build is
#   $ORVEX_BUILD or build/)
# The simulator is tuned to 145.525 MHz FM first, so the picture shows a report; with
# ORVEX_SHOT_COMMANDS its own commands instead, one a line. ORVEX_DEMO_SETTINGS presets settings
# (scripts/demo.sh). ORVEX_SHOT_X acts on the window before the picture, with the commands of
# scripts/x_input.py ("resize 900 640", "key ctrl+comma").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ORVEX_BUILD:-$root/build}
out=${1:-$root/docs/orvex3.png}
shift $(( $# > 0 ? 1 : 0 ))
commands=${ORVEX_SHOT_COMMANDS:-$'dial 145.525\nmode FM'}
sim=$build/tools/civ-sim
app=$build/app/orvex3
for f in "$sim" "$app"; do
    [ -x "$f" ] || { echo "screenshot.sh: $f is not built" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "screenshot.sh: needs xvfb-run (package xvfb)" >&2; exit 1; }

fb=$(mktemp -d "${TMPDIR:-/tmp}/orvex3-shot.XXXXXX")
trap 'rm -rf "$fb"' EXIT
mkdir -p "$(dirname "$out")"

# A few stations for the list (fixed columns, CR LF).
export ORVEX_DEMO_DIR=$fb/run
mkdir -p "$ORVEX_DEMO_DIR"
printf '%s\r\n' \
    "GB3WE Repeater    145.72500  FM    -600        " \
    "ISS voice         145.80000  FM          " \
    "WWV Fort Collins   10.00000  AM          " \
    "40m QRP calling     7.03000  CW  N       " \
    "Marine ch 16      156.80000  FM          " >"$ORVEX_DEMO_DIR/freqs.txt"

# Xvfb keeps its screen as an XWD file in $fb; the window is copied out of it once it shows
# the simulator's report.
xvfb-run -a -s "-screen 0 1000x700x24 -fbdir $fb" bash -c '
    set -u
    { sleep 1; printf "%s\n" "$5"; sleep 30; } | bash "$1" "$2" "$3" "${@:8}" &
    demo=$!
    sleep 4
    if [ -n "$6" ]; then
        # shellcheck disable=SC2086 # the commands are words
        python3 "$7" $6 wait 1.5 || true
    fi
    sleep 1
    cp "$4/Xvfb_screen0" "$4/screen.xwd"
    kill "$demo" 2>/dev/null
    wait "$demo" 2>/dev/null
    exit 0
' screenshot "$root/scripts/demo.sh" "$sim" "$app" "$fb" "$commands" "${ORVEX_SHOT_X:-}" \
    "$root/scripts/x_input.py" "$@"

python3 "$root/scripts/xwd_to_png.py" "$fb/screen.xwd" "$out"
echo "wrote $out"
