#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The programs built as a packager builds them, and what `cmake --install`
# puts into a fresh prefix, checked as a packager and a desktop would: a
# Release build without a warning that leaves the tests out, exactly the
# expected files, the desktop entry and metainfo valid, the icon at each
# size, manual pages without warnings, and the installed programs answering
# their command lines without a display.
#   install_check.sh <source-dir> <build-dir> <c++ compiler> <app-id> <version> <icon sizes...>
set -euo pipefail
source="$1" build="$2" compiler="$3" id="$4" version="$5"
shift 5
sizes=("$@")
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# No flags of the surrounding build: a plain Release build.
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
env -u CXXFLAGS -u CPPFLAGS -u LDFLAGS cmake -S "$source" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER="$compiler" -DBUILD_TESTING=OFF -DJOV_WERROR=ON >"$root/configure.log" 2>&1 ||
  { cat "$root/configure.log" >&2; fail "configuring the Release build"; }
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >"$root/build.log" 2>&1 || { tail -50 "$root/build.log" >&2; fail "the Release build"; }
if grep -q "warning:" "$root/build.log"; then grep -A3 "warning:" "$root/build.log" >&2; fail "the Release build warns"; fi
# BUILD_TESTING=OFF: no test or benchmark is even configured.
for folder in tests bench; do [ ! -e "$build/$folder" ] || fail "the build without tests made $folder/"; done

prefix="$root/usr"
cmake --install "$build" --prefix "$prefix" >"$root/install.log" || { cat "$root/install.log" >&2; fail "cmake --install"; }

expected=(
  bin/jov300
  bin/jov300-mci
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  share/man/man1/jov300.1
  share/man/man1/jov300-mci.1
)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
if ! diff -u <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . ! -type d | sed 's#^\./##' | sort) >&2; then
  fail "the installed files are not the expected ones (- missing, + unexpected)"
fi
for program in jov300 jov300-mci; do [ -x "$prefix/bin/$program" ] || fail "$program is not executable"; done

# The validators, as distributions run them. validate-tree also follows the
# metainfo's launchable to the desktop entry.
desktop="$prefix/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >"$root/as.log" 2>&1 ||
  { cat "$root/as.log" >&2; fail "appstreamcli validate"; }
appstreamcli validate-tree --no-net "$root" >"$root/tree.log" 2>&1 || { cat "$root/tree.log" >&2; fail "appstreamcli validate-tree"; }

# The entry names what landed: its program and its icon.
grep -qx "Exec=jov300 %F" "$desktop" || fail "the desktop entry does not run jov300"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo has no release $version"
for size in "${sizes[@]}"; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  got="$(identify -format '%m %wx%h %A' "$icon")"
  case "$got" in
    "PNG ${size}x${size} "[Bb]lend|"PNG ${size}x${size} True") ;;
    *) fail "$icon is '$got', not a ${size}x${size} PNG with transparency" ;;
  esac
  # Transparent corners, a coloured middle: a drawn icon, not an empty square.
  corner="$(convert "$icon" -format '%[fx:int(255*p{0,0}.a)]' info:)"
  [ "$corner" = 0 ] || fail "the ${size}-pixel icon's corner is not transparent"
  opaque="$(convert "$icon" -alpha extract -format '%[fx:mean]' info:)"
  awk -v m="$opaque" 'BEGIN { exit !(m > 0.5) }' || fail "the ${size}-pixel icon is mostly empty ($opaque)"
done

# Manual pages: groff warns about nothing, and each has its NAME line.
for page in jov300 jov300-mci; do
  file="$prefix/share/man/man1/$page.1"
  warnings="$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -b -z "$file" 2>&1)"
  [ -z "$warnings" ] || fail "groff warns about $page.1: $warnings"
  LC_ALL=C groff -man -Tascii -P-cbou "$file" 2>/dev/null | grep -Eq "^ *${page} +- " || fail "$page.1 has no NAME line for $page"
  grep -q "\"jov300 $version\"" "$file" || fail "$page.1 is not of version $version"
done

# The installed programs, with no display at all: help and version need none,
# and a bad argument is refused in one line with status 2.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$root/out" 2>"$root/err"; }
run "$prefix/bin/jov300" --version || fail "jov300 --version failed"
[ "$(head -n1 "$root/out")" = "jov300 (JOV300 Sound Utility) $version" ] || fail "jov300 --version says '$(cat "$root/out")'"
grep -q "GPL-3.0-or-later" "$root/out" || fail "jov300 --version names no licence"
run "$prefix/bin/jov300" --help || fail "jov300 --help failed"
head -n1 "$root/out" | grep -q "^Usage: jov300 " || fail "jov300 --help has no usage line"
[ ! -s "$root/err" ] || fail "jov300 --help wrote to standard error: $(cat "$root/err")"
for bad in --bogus -x --version=2 -platform; do
  status=0
  run "$prefix/bin/jov300" "$bad" || status=$?
  [ "$status" = 2 ] || fail "jov300 $bad ended with $status, not 2"
  [ ! -s "$root/out" ] || fail "jov300 $bad wrote to standard output"
  [ "$(wc -l <"$root/err")" = 1 ] || fail "jov300 $bad did not say one line: $(cat "$root/err")"
  grep -q "^jov300: .*'${bad%%=*}'" "$root/err" || fail "jov300 $bad does not name it: $(cat "$root/err")"
done
# Without a window system: one line that says so, and status 1.
for display in "" ":4321"; do
  status=0
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$root/config" XDG_RUNTIME_DIR="$root" DISPLAY="$display" \
    "$prefix/bin/jov300" >"$root/out" 2>"$root/err" || status=$?
  [ "$status" = 1 ] || fail "jov300 without a display (DISPLAY='$display') ended with $status, not 1"
  [ "$(wc -l <"$root/err")" = 1 ] && grep -q "^jov300: cannot open the display" "$root/err" ||
    fail "jov300 without a display (DISPLAY='$display') said: $(cat "$root/err")"
done
run "$prefix/bin/jov300-mci" --help || fail "jov300-mci --help failed"
echo "1 passed, 0 failed"
