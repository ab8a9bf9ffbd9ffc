#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vonel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a configured and built build folder, then checks it as a
# user's system would see it: lintian finds no error, the desktop entry, the AppStream
# metadata and the manual page validate, and the program unpacked from the package
# answers --version and opens its window offscreen, silently.
#   scripts/package-check.sh [BUILD_DIR]        (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
source_dir=$PWD

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
package="$build/vonel_${version}_${arch}.deb"
app_id=io.github.vonel.Vonel

work=$(mktemp -d)
vonel_pid=""
cleanup() {
  if [ -n "$vonel_pid" ]; then kill "$vonel_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "package check: $*" >&2; exit 1; }
step() { printf 'package check: %s\n' "$*"; }

# The package.
rm -f "$package"
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
[ -f "$package" ] || fail "cpack made no $package"
step "built $(basename "$package") ($(stat -c %s "$package") bytes)"

# Lintian: errors fail the check; every other tag is shown.
lintian --fail-on error --display-level '>=info' "$package" 2>"$work/lintian.err" | tee "$work/lintian.out" \
  || { cat "$work/lintian.err" >&2; fail "lintian reports an error"; }
step "lintian: no error ($(grep -c '^[EWIP]: ' "$work/lintian.out" || true) other tags above)"
# The program is built with Debian's hardening (CMakeLists.txt): lintian would tell if it went.
! grep -q ' hardening-no-' "$work/lintian.out" || fail "the program lost its hardening (lintian's hardening-no-* above)"

# What the package holds, where a desktop expects it.
root="$work/root"
dpkg-deb -x "$package" "$root"
desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
for file in usr/bin/vonel usr/share/man/man1/vonel.1.gz usr/share/doc/vonel/copyright \
            usr/share/doc/vonel/changelog.gz; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done
[ -f "$desktop" ] || fail "the package lacks the desktop entry $app_id.desktop"
[ -f "$metainfo" ] || fail "the package lacks the AppStream metadata $app_id.metainfo.xml"

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net --explain "$metainfo" >"$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log" >&2; fail "appstreamcli rejects the metadata"; }
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
  || fail "the metadata does not launch $app_id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release $version"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 32 128 256; do
  picture="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$picture" ] || fail "no ${size}x${size} icon named $icon"
  file -b "$picture" | grep -q "PNG image data, $size x $size," || fail "$picture is not $size x $size"
done
[ "$(sed -n 's/^StartupWMClass=//p' "$desktop")" = Vonel ] || fail "StartupWMClass is not the window's class Vonel"
step "desktop entry, metadata and icons ($icon, 16 to 256 pixels) validate"

# Every text that states the version states the package's.
[ "$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Version)" = "$version" ] \
  || fail "packaging/changelog does not begin with version $version"
zcat "$root/usr/share/man/man1/vonel.1.gz" | grep -q "^\.TH VONEL 1 .*\"Vonel $version\"" \
  || fail "the manual page is not that of Vonel $version"

man_warnings=$(MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/man1/vonel.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || { echo "$man_warnings" >&2; fail "the manual page has warnings"; }
step "manual page: no warning"

# The unpacked program, with a home of its own.
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
       XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
answer=$("$root/usr/bin/vonel" --version 2>&1) || fail "vonel --version failed"
[ "$answer" = "Vonel $version" ] || fail "vonel --version answered '$answer'"
# The dynamic loader notes, in files of its own, every library loaded while it runs.
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" "$root/usr/bin/vonel" >"$work/run.log" 2>&1 &
vonel_pid=$!
sleep 2
kill -0 "$vonel_pid" 2>/dev/null || { cat "$work/run.log" >&2; fail "the unpacked vonel ended by itself"; }
kill "$vonel_pid"
wait "$vonel_pid" 2>/dev/null || true
vonel_pid=""
[ ! -s "$work/run.log" ] || { cat "$work/run.log" >&2; fail "the unpacked vonel wrote to the console"; }
step "the unpacked vonel answers '$answer' and runs offscreen with an empty console"

# A library the program loads at run time by its shared object name (Qt's plugins come by
# path) is not among its NEEDED entries, so dpkg-shlibdeps cannot see it: its package
# must be in Depends by name.
depends=$(dpkg-deb -f "$package" Depends)
for name in $(sed -n 's/^ *[0-9]*:[[:space:]]*file=\([^/ ]*\) \[0\];  dynamically loaded by .*/\1/p' \
                  "$work"/loader.* | sort -u); do
  owner=$(dpkg -S "*/$name" 2>/dev/null | head -1 | cut -d: -f1) || continue   # a name tried in vain
  grep -qE "(^|, )$owner( |,|\$)" <<<"$depends" || fail "Depends lacks $owner, whose $name the program loads"
  step "loaded at run time: $name, from $owner, which Depends names"
done
