#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/run.sh with the display variables unset: it says plainly that no display was found,
# names the ways that work and exits 1 before building or starting anything.
# run_without_display.sh SOURCE_DIR
set -uo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/orvex3-nodisplay.XXXXXX")
trap 'rm -rf "$work"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ORVEX_BUILD="$work/build" \
    bash "$1/scripts/run.sh" </dev/null >"$work/out" 2>"$work/err"
status=$?
cat "$work/err"
failed=0
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, not 1"; failed=1; }
for way in "no display was found" "desktop session" "ssh -X" "orvex3 -platform vnc" \
           "QT_QPA_PLATFORM=vnc" "VNC viewer"; do
    grep -qF -- "$way" "$work/err" || { echo "FAIL: the message does not say: $way"; failed=1; }
done
[ ! -e "$work/build" ] || { echo "FAIL: it began to build"; failed=1; }
exit "$failed"
