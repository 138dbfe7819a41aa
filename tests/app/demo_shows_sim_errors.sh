#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/demo.sh (what scripts/run.sh runs once built) with an option the simulator refuses:
# the simulator's own message reaches the operator, and the script ends with status 1.
# demo_shows_sim_errors.sh SOURCE_DIR SIM APP
set -uo pipefail
err=$(mktemp "${TMPDIR:-/tmp}/orvex3-demo-err.XXXXXX")
trap 'rm -f "$err"' EXIT
bash "$1/scripts/demo.sh" "$2" "$3" --model IC-9999 </dev/null >/dev/null 2>"$err"
status=$?
cat "$err"
failed=0
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, not 1"; failed=1; }
grep -qF "unknown radio model 'IC-9999'" "$err" ||
    { echo "FAIL: the simulator's message is not shown"; failed=1; }
exit "$failed"
