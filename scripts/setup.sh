#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, where they are missing,
# then configures and builds under build/. Sourced by run.sh and test.sh.
set -euo pipefail

ORVEX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ORVEX_BUILD=${ORVEX_BUILD:-$ORVEX_ROOT/build}

# What building and running the program and the simulator needs (scripts/run.sh); the Qt
# platform plugins bring the VNC platform for a computer without a display.
orvex_run_packages=(build-essential cmake qt6-base-dev libgl-dev qt6-qpa-plugins)
# Everything the build and the tests need. The last line is for the package test: CPack's
# dependency list (dpkg-shlibdeps, file), lintian and the desktop entry, AppStream and manual
# page checks.
orvex_packages=("${orvex_run_packages[@]}" libhamlib-utils xvfb xauth
                clang libclang-rt-14-dev
                dpkg-dev file lintian desktop-file-utils appstream man-db)

# orvex_install_missing [package...]: installs whatever of orvex_packages and the packages named
# is missing.
orvex_install_missing() {
    orvex_install_these "${orvex_packages[@]}" "$@"
}

# Only what scripts/run.sh needs, so that a first run does not wait for the test tools.
orvex_install_missing_for_run() {
    orvex_install_these "${orvex_run_packages[@]}"
}

orvex_install_these() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" \
        || { [[ " ${missing[*]} " == *" libhamlib-utils "* ]] && echo "note: some packages could not be installed" >&2; }
}

# orvex_build DIR [cmake options...]
orvex_build() {
    local dir=$1; shift
    cmake -S "$ORVEX_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
