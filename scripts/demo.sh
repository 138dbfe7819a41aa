#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real window against the radio simulator: demo.sh SIM APP [simulator options]
# The simulator makes a pseudo-terminal; the program is started on it with the simulated radio's
# address (--device, --radio), so the window connects without the Set Serial Port dialog. The
# simulator reads this script's standard input: at a terminal, type its commands there
# (help, dial 7.05, mode FM, off ...). Quitting the window stops the simulator.
# The station list is kept in ORVEX_DEMO_DIR when set; by default it is a temporary folder with
# the sample stations of resources/demo-stations.txt.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: demo.sh SIM APP [simulator options]" >&2
    exit 2
fi
sim=$(realpath "$1")
app=$(realpath "$2")
shift 2

work=$(mktemp -d "${TMPDIR:-/tmp}/orvex3-demo.XXXXXX")
sim_pid=""
app_pid=""
cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Ask a short-lived simulator with the same options which radio it plays. What it says about
# options it refuses is the operator's to read.
state=$(echo state | "$sim" "$@" --quit-on-eof 2>"$work/sim-check.err" | grep -m1 '^model=') || {
    cat "$work/sim-check.err" >&2
    echo "demo.sh: the simulator did not start with options: $*" >&2
    exit 1
}
model=$(sed -n 's/.*model=\([^ ]*\).*/\1/p' <<<"$state")
address=$(sed -n 's/.*address=\([0-9A-Fa-f]*\).*/\1/p' <<<"$state" | tr a-f A-F)

# The simulator reads our standard input (a terminal, a pipe, or nothing).
"$sim" "$@" --link "$work/radio" --log "$work/wire.log" <&0 >"$work/sim.out" &
sim_pid=$!
for _ in $(seq 50); do
    [ -e "$work/radio" ] && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -e "$work/radio" ]; then
    echo "demo.sh: the simulator made no device" >&2
    exit 1
fi
# Show the simulator's answers as they come.
tail -n +2 -f "$work/sim.out" --pid "$sim_pid" 2>/dev/null &

# The radio is given on the command line, for this run only; the settings store is an empty
# throw-away one, so the operator's own settings are neither read nor changed.
mkdir -p "$work/config/OrvexRadioCntl"
# ORVEX_DEMO_SETTINGS: lines for the throw-away settings store's [OrvexRadioCntl] section
# ("scope=1" opens the band scope), for pictures and trials.
if [ -n "${ORVEX_DEMO_SETTINGS:-}" ]; then
    printf '[OrvexRadioCntl]\n%s\n' "$ORVEX_DEMO_SETTINGS" >"$work/config/OrvexRadioCntl/orvex3.conf"
fi
# The program is given the link, the stable name: after the simulator's vanish and appear (or
# hangup) it reopens the link and finds the new device, as a USB cable's /dev/serial/by-id/ name.
device=$work/radio

run_dir=${ORVEX_DEMO_DIR:-$work/run}
mkdir -p "$run_dir"
# A first look shows the list at work: a few sample stations in the throw-away folder. A folder
# of the operator's (ORVEX_DEMO_DIR) keeps its own list, or none.
if [ -z "${ORVEX_DEMO_DIR:-}" ]; then
    cp "$(dirname "${BASH_SOURCE[0]}")/../resources/demo-stations.txt" "$run_dir/freqs.txt"
fi
echo "orvex3 against a simulated $model at $address on $device ($(readlink "$device"))."
[ -t 0 ] && echo "Type simulator commands here, for example: dial 7.05, mode FM, hangup, help."
# In the background so that a signal to this script ends the window too.
(cd "$run_dir" && XDG_CONFIG_HOME="$work/config" exec "$app" --device "$device" \
    --radio "$address" --baud 19200) &
app_pid=$!
status=0
wait "$app_pid" || status=$?
app_pid=""
exit "$status"
