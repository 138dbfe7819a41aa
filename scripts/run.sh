#!/usr/bin/env bash
# Runs orvex3 against the simulated radio: builds, starts the simulator on a pseudo-terminal,
# points a throw-away settings store at it and opens the window. Quitting the window stops
# the simulator. Extra arguments go to the simulator (for example --model IC-735).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

orvex_install_missing
orvex_build "$ORVEX_BUILD"

sim="$ORVEX_BUILD/tools/civ-sim"
app="$ORVEX_BUILD/app/orvex3"
if [ ! -x "$sim" ] || [ ! -x "$app" ]; then
    echo "orvex3 or the radio simulator is not built yet; nothing to run." >&2
    exit 1
fi
exec bash "$ORVEX_ROOT/scripts/demo.sh" "$sim" "$app" "$@"
