#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds under build/ and runs every test headless.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

orvex_install_missing
orvex_build "$ORVEX_BUILD"
export QT_QPA_PLATFORM=offscreen
cd "$ORVEX_BUILD"
ctest --output-on-failure -j "$(nproc)"
