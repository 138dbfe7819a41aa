#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs orvex3 against the simulated radio: builds the program and the simulator (nothing else),
# starts the simulator on a pseudo-terminal, points a throw-away settings store at it and opens
# the window with a few sample stations. Quitting the window stops the simulator. Extra
# arguments go to the simulator (for example --model IC-735).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# Said before minutes of building: without a display the window has nowhere to go.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<'TEXT'
run.sh: no display was found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window
cannot open. It opens:
  - in a desktop session on this computer;
  - over SSH with X forwarding: log in with ssh -X, then run bash scripts/run.sh;
  - on a computer without a screen, through Qt's VNC platform: run
    QT_QPA_PLATFORM=vnc bash scripts/run.sh (that is orvex3 -platform vnc), then connect a
    VNC viewer to port 5900 of that computer.
TEXT
    exit 1
fi

orvex_install_missing_for_run

# The build's output goes to a log; the terminal sees one line of progress, or the log's end
# when the build fails.
log=$ORVEX_BUILD/run-build.log
mkdir -p "$ORVEX_BUILD"
start=$SECONDS
show_progress() {
    local line percent=""
    while IFS= read -r line; do
        if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
            percent=${BASH_REMATCH[1]}
            [ -t 1 ] && printf '\rBuilding orvex3 and the radio simulator: %3d%%' "$percent"
        fi
    done
    [ -t 1 ] && printf '\r\033[K'
    return 0
}
echo "Building orvex3 and the radio simulator under $ORVEX_BUILD (log: $log)"
if ! { cmake -S "$ORVEX_ROOT" -B "$ORVEX_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$ORVEX_BUILD" -j "$(nproc)" --target orvex_run; } </dev/null 2>&1 |
       tee "$log" | show_progress; then
    tail -n 40 "$log" >&2
    echo "run.sh: the build failed; the whole log is $log" >&2
    exit 1
fi
echo "Built in $((SECONDS - start)) s."

sim="$ORVEX_BUILD/tools/civ-sim"
app="$ORVEX_BUILD/app/orvex3"
exec bash "$ORVEX_ROOT/scripts/demo.sh" "$sim" "$app" "$@"
