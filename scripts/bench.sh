#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The benchmarks: installs what is missing, builds orvex3, the radio simulator and orvex3-bench
# under build-bench/ (optimised, no sanitizers, no tests) and measures the program against the
# simulator on a pseudo-terminal at 19200 baud: report to display, idle cost, pacing of the
# window's send sequences, the window's thread during operations, a flood of reports, start-up,
# the rigctl server, re-plugging and polling, the band scope view, and on an IC-7300 at 115200
# baud a client's keying, the meters and the scope streaming into the window and the program
# (600 s of it). Prints a table, then one "BENCH name=... median=... n=..." line per result. A
# run takes about twenty-two minutes (335 s on a 15-core virtual machine, the build already done,
# before the window stalls added about 200 s and the transmit and stream rows about 13 minutes).
# Arguments go to orvex3-bench, e.g. --markdown, --only report,pacing, --reports 200, --help.
# ORVEX_BENCH_BUILD changes the build directory; QT_QPA_PLATFORM=xcb runs under xvfb-run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

bench_build=${ORVEX_BENCH_BUILD:-$ORVEX_ROOT/build-bench}
{
    orvex_install_missing
    orvex_build "$bench_build" -DBUILD_TESTING=OFF -DORVEX_SANITIZE= -DORVEX_FUZZ=OFF
    cmake --build "$bench_build" --target orvex3-bench -j "$(nproc)"
} >&2

bench="$bench_build/bench/orvex3-bench"
if [ "${QT_QPA_PLATFORM:-offscreen}" = xcb ] && [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a "$bench" "$@"
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
exec "$bench" "$@"
