#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as `cmake --build build --target package` makes it (the same install rules
# and package settings, without building everything again): its file list, its version and
# computed dependencies, lintian (any error fails; warnings are shown), and the files inside it:
# the desktop entry (desktop-file-validate), the AppStream data (appstreamcli validate), the
# manual pages (man without a warning) and the icon the desktop entry names.
# Last, apt resolves its dependencies on this machine (a simulated install).
#
# check_package.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source=$2
version=$3

for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli man apt-get; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing; bash scripts/setup.sh (or scripts/test.sh) installs it" >&2
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/orvex3-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# The package target first makes the whole build again, which the test command has just done;
# here the install rules run straight into a staging folder, stripped as CPack strips, and CPack
# packs that folder with the build's own package settings.
if ! { DESTDIR=$work/stage cmake --install "$build" --prefix /usr --strip &&
       cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" \
           -D CPACK_INSTALL_CMAKE_PROJECTS= -D "CPACK_INSTALLED_DIRECTORIES=$work/stage;/"; } \
       >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack could not build the package"
    exit 1
fi
deb=$work/orvex3_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { fail "no package $deb"; ls "$work" >&2; exit 1; }
echo "built $(basename "$deb")"

# Every file, not the folders, against the list kept beside this script.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/contents.txt"
diff -u "$source/tests/package/contents.txt" "$work/contents.txt" || fail "the package's files differ"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ ", $depends" == *", $library "* ]] || fail "Depends lacks $library"
done

# lintian exits non-zero on errors; its lines are read instead, so that warnings show too.
lintian --allow-root --no-tag-display-limit "$deb" >"$work/lintian.txt" 2>&1 || true
grep -E '^[EW]: ' "$work/lintian.txt" || echo "lintian: no errors, no warnings"
if grep -q '^E: ' "$work/lintian.txt"; then
    fail "lintian reports errors"
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/orvex3.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
# Hints count as well: they say where a menu would show the program twice.
if desktop-file-validate "$desktop" | grep -q .; then
    fail "desktop-file-validate has remarks"
fi
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"
done
for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
    zcat "$page" | grep -q "orvex3 $version" || fail "$(basename "$page") names another version"
done
# The icon the desktop entry names is the picture the window shows (resources/icons/orvex3.png,
# compiled into the program; tests/app/test_desktop_entry checks the window's side).
icon=$(sed -n 's/^Icon=//p' "$desktop")
cmp "$root/usr/share/icons/hicolor/128x128/apps/$icon.png" "$source/resources/icons/orvex3.png" \
    || fail "the icon $icon in the package is not resources/icons/orvex3.png"

apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.txt" 2>&1 \
    || { cat "$work/apt.txt" >&2; fail "apt cannot install the package here"; }

exit "$failed"
