# Checks of an installed tree shared by the install and package tests: source it, then
# check_tree ROOT (ROOT holds bin/ and share/ as the prefix does).
set -euo pipefail
CHECKS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
APP_ID=io.github.zetto.Zetto

check_fail() { echo "FAIL: $*" >&2; exit 1; }

# The value of KEY in the [Desktop Entry] group of a desktop file.
desktop_value() {
  awk -v key="$2" -F= '/^\[/ { g = ($0 == "[Desktop Entry]") } g && $1 == key { sub(/^[^=]*=/, ""); print; exit }' "$1"
}

check_tree() {
  local root=$1 f got expected
  got=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
  expected=$(sort "$CHECKS_DIR/expected-files.txt")
  [ "$got" = "$expected" ] || check_fail "installed files differ:
$(diff <(echo "$expected") <(echo "$got") || true)"

  [ -x "$root/bin/zetto" ] || check_fail "bin/zetto is not executable"
  ! ldd "$root/bin/zetto" | grep -q 'not found' || check_fail "bin/zetto misses libraries: $(ldd "$root/bin/zetto" | grep 'not found')"

  # The validators: errors and warnings fail, hints do not.
  local desktop="$root/share/applications/$APP_ID.desktop" out
  out=$(desktop-file-validate "$desktop" 2>&1) || check_fail "desktop-file-validate: $out"
  ! grep -Eq 'error:|warning:' <<<"$out" || check_fail "desktop-file-validate: $out"
  echo "desktop-file-validate: ${out:-no remarks}"
  out=$(appstreamcli validate --no-net "$root/share/metainfo/$APP_ID.metainfo.xml" 2>&1) \
    || check_fail "appstreamcli validate: $out"
  echo "appstreamcli validate: $(tail -n1 <<<"$out")"

  # What the entry promises is there: the program it starts, its icon, both languages, the menu.
  [ "$(desktop_value "$desktop" Exec)" = zetto ] || check_fail "Exec is not the installed program"
  [ "$(desktop_value "$desktop" Icon)" = "$APP_ID" ] || check_fail "Icon is not the program's id"
  local key
  for key in Name 'Name[ja]' Comment 'Comment[ja]' StartupWMClass; do
    [ -n "$(desktop_value "$desktop" "$key")" ] || check_fail "$key missing"
  done
  local category
  for category in Utility Calendar; do
    case ";$(desktop_value "$desktop" Categories)" in *";$category;"*) ;; *) check_fail "not in $category";; esac
  done
  grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$root/share/metainfo/$APP_ID.metainfo.xml" \
    || check_fail "metainfo does not launch the desktop entry"
  grep -q '<release ' "$root/share/metainfo/$APP_ID.metainfo.xml" || check_fail "metainfo has no release"
  grep -q '<screenshot' "$root/share/metainfo/$APP_ID.metainfo.xml" || check_fail "metainfo has no screenshot"

  # Each PNG is the size its folder says; the SVG is an SVG.
  local size dims
  for f in "$root"/share/icons/hicolor/*x*/apps/$APP_ID.png; do
    size=$(basename "$(dirname "$(dirname "$f")")")
    dims=$(identify -format '%wx%h' "$f")
    [ "$dims" = "$size" ] || check_fail "$f is $dims, not $size"
  done
  grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$APP_ID.svg" || check_fail "scalable icon is not SVG"
}
