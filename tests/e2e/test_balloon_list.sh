#!/usr/bin/env bash
# The daily balloon list as a user meets it: opened from the main window's tool button, an entry
# added for the next minute through the editor, the list closed, and the file holding the entry
# in code page 932, CR LF. Screenshots of both windows are kept in $E2E_SHOTS when it is set.
source "$(dirname "$0")/lib.sh"
e2e_setup

# A hand-written file with a comment and an entry: both must come back after the save.
printf '/ %s\r\n1,0705,%s\r\n' 'comment' 'morning' >"$E2E_APP/BalloonHint.dat"

e2e_start
win=$(e2e_wait_window) || e2e_fail "no window named Zetto"
sleep 0.5

# Where a window's inside begins on the screen.
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'; }
click_at() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; }
wait_name() {
  local i id
  for i in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# The balloon list button: the speech bubble in the main tool bar.
read -r mx my < <(origin "$win")
click_at $((mx + 147)) $((my + 15))
list=$(wait_name 'バルーンヒント一覧') || e2e_fail "the balloon list did not open"
e2e_log "list $list"
sleep 0.5

# 追加 (the first tool button): the editor opens for a new entry at the current time (12:00).
read -r lx ly < <(origin "$list")
click_at $((lx + 33)) $((ly + 20))
editor=$(wait_name '^バルーンヒントの新規登録') || e2e_fail "the editor did not open"
sleep 0.5
# Focus is in the message box; back to the minutes, one up (12:01), on to the message.
xdotool key shift+Tab
xdotool key Up
xdotool key Tab
# The eleventh preset from the drop-down list, and a word typed after it.
for i in $(seq 11); do xdotool key Down; sleep 0.05; done
xdotool key End
xdotool type --delay 80 ' ok'
sleep 0.3
[ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/balloon-editor.png"
xdotool key Return
e2e_wait_gone '^バルーンヒントの新規登録' || e2e_fail "the editor stayed open after saving"
sleep 0.5
[ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/balloon-list.png"
# Not written before the list closes.
grep -q '1,1201' "$E2E_APP/BalloonHint.dat" && e2e_fail "written before the list closed"

# Closing the list writes the file.
xdotool windowactivate --sync "$list" 2>/dev/null || true
xdotool key Escape
e2e_wait_gone 'バルーンヒント一覧' || e2e_fail "the list did not close"
sleep 0.3
python3 - "$E2E_APP/BalloonHint.dat" <<'PY' || e2e_fail "BalloonHint.dat does not hold the entry"
import sys
data = open(sys.argv[1], 'rb').read()
expected = '/ comment\r\n1,0705,morning\r\n1,1201,(￣●●￣) クンクン・・・、お腹空いた・・・ ok\r\n'.encode('cp932')
if data != expected:
    print('got', data, 'expected', expected)
    sys.exit(1)
PY

# Opened again and closed with no change: the file is left alone (an atomic write would give it a
# new inode).
before=$(stat -c %i.%Y.%s "$E2E_APP/BalloonHint.dat")
click_at $((mx + 147)) $((my + 15))
list=$(wait_name 'バルーンヒント一覧') || e2e_fail "the balloon list did not open again"
sleep 1.1
xdotool windowactivate --sync "$list" 2>/dev/null || true
xdotool key Escape
e2e_wait_gone 'バルーンヒント一覧' || e2e_fail "the list did not close again"
[ "$(stat -c %i.%Y.%s "$E2E_APP/BalloonHint.dat")" = "$before" ] || e2e_fail "an unchanged list was written"

e2e_stop
e2e_log "ok"
