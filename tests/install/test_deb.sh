#!/usr/bin/env bash
# The Debian package: built by CPack from the build folder, unpacked into a clean folder (dpkg -x)
# it holds the same tree as an install under /usr, and its dependencies name a package for every
# library the program links directly, and the X11 platform plugin Qt loads at run time.
set -euo pipefail
build=${1:?usage: test_deb.sh BUILD_DIR}
source "$(dirname "$0")/checks.sh"

work=$(mktemp -d /tmp/zetto-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) \
  || check_fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"

dpkg-deb -x "$deb" "$work/root"
[ -z "$(cd "$work/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)" ] || check_fail "files outside /usr"
check_tree "$work/root/usr"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zetto ] || check_fail "package name $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || check_fail "architecture $(field Architecture)"
depends=$(field Depends)
echo "Depends: $depends"
has_dep() { tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g' | grep -qx "$1"; }
has_dep qt6-qpa-plugins || check_fail "Depends lacks qt6-qpa-plugins"

# Every library the program names (NEEDED) belongs to a package the .deb depends on.
bin="$work/root/usr/bin/zetto"
file "$bin" | grep -q 'stripped' && ! file "$bin" | grep -q 'not stripped' || check_fail "program not stripped"
for lib in $(objdump -p "$bin" | awk '/NEEDED/ {print $2}'); do
  path=$(ldd "$bin" | awk -v l="$lib" '$1 == l {print $3}')
  [ -n "$path" ] || check_fail "$lib does not resolve"
  pkg=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n1 | cut -d: -f1) \
    || pkg=$(dpkg -S "$path" | head -n1 | cut -d: -f1)
  has_dep "$pkg" || check_fail "$lib comes from $pkg, which Depends does not name"
done
echo "ok"
