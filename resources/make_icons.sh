#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Redraws resources/icons/*.png with the icon program (resources/make_icons.cpp).
# Usage: bash resources/make_icons.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target orvex3-make-icons
QT_QPA_PLATFORM=offscreen "$build/app/orvex3-make-icons" "$root/resources/icons"
