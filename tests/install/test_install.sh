#!/usr/bin/env bash
# cmake --install into a temporary prefix: every file in its place and valid, and the installed
# program's window carries the class the desktop entry names (so a dock groups it with its entry)
# and an icon.
set -euo pipefail
build=${1:?usage: test_install.sh BUILD_DIR}
source "$(dirname "$0")/checks.sh"

prefix=$(mktemp -d /tmp/zetto-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
check_tree "$prefix"

# The installed program under its own display.
export E2E_BIN_DIR="$prefix/bin"
source "$(dirname "$0")/../e2e/lib.sh"
e2e_setup
trap 'e2e_cleanup; rm -rf "$prefix"' EXIT
e2e_start
win=$(e2e_wait_window) || e2e_fail "the installed program shows no window"
class=$(xprop -id "$win" WM_CLASS | sed 's/.*= //')
wmclass=$(desktop_value "$prefix/share/applications/$APP_ID.desktop" StartupWMClass)
case "$class" in *", \"$wmclass\"") ;; *) e2e_fail "window class $class, desktop entry says $wmclass";; esac
icon=$(xprop -id "$win" _NET_WM_ICON)
grep -q 'Icon (128 x 128)' <<<"$icon" || e2e_fail "window has no icon of ours"
e2e_stop
echo "ok"
