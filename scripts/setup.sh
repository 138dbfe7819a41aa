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
# Everything the build and the tests need: rigctl (libhamlib-utils) as the server's independent
# client, and the locale sources (locales) from which the locale test makes a decimal-comma
# locale. The last line is for the package test: CPack's dependency list (dpkg-shlibdeps, file),
# lintian and the desktop entry, AppStream and manual page checks.
orvex_packages=("${orvex_run_packages[@]}" libhamlib-utils locales xvfb xauth
                clang libclang-rt-14-dev
                dpkg-dev file lintian desktop-file-utils appstream man-db)

# orvex_install_missing [package...]: installs whatever of orvex_packages and the packages named
# is missing; stops when that fails, or when rigctl is still not there.
orvex_install_missing() {
    orvex_install_these "${orvex_packages[@]}" "$@"
    if ! command -v rigctl >/dev/null; then
        echo "rigctl is not installed: the tests need Hamlib's client (Debian package" \
             "libhamlib-utils); install it and run again" >&2
        return 1
    fi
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
    if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
        echo "could not install: ${missing[*]}" >&2
        return 1
    fi
}

# orvex_build DIR [cmake options...]
orvex_build() {
    local dir=$1; shift
    cmake -S "$ORVEX_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
