#!/usr/bin/env bash
# The user's own holidays as a user meets them: the 休 button opens the list, 追加 the editor; a
# holiday a week from today is entered, the list is closed, and the calendar shows the day in the
# holiday colour. Lines the list does not show stay in Holiday.dat.
source "$(dirname "$0")/lib.sh"
e2e_setup
keep_shots() { [ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/ 2>/dev/null; return 0; }
fail() { keep_shots; e2e_fail "$@"; }

# "Today" is the program's fixed moment (E2E_NOW, see lib.sh); the new holiday is a week later,
# in the calendar row below today's.
# (Arithmetic on seconds: date reads "12:00:00 + 7 days" as a time zone and one day.)
next=$(date -d "@$(($(date -d "$E2E_NOW" +%s) + 7 * 86400))" +%m%d)
year=$(date -d "$E2E_NOW" +%Y)
[ "$(date -d "$E2E_NOW" +%m)" = "${next:0:2}" ] || e2e_fail "E2E_NOW must leave a week in its month"
printf '// 手書きの注記\r\n01w2,2000,2100,x\r\n' | iconv -f UTF-8 -t CP932 > "$E2E_APP/Holiday.dat"

img() { e2e_img "$@"; }

e2e_start
win=$(e2e_wait_window) || fail "no window named Zetto"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 1
e2e_geometry "$win"
e2e_shot "$E2E_DIR/start.png"
cell=$(img current "$E2E_DIR/start.png" $((WX + WW - 200)) "$WY" $((WX + WW)) $((WY + WH))) ||
  fail "no selected day in the calendar"
read -r cx cy ch <<<"$cell"
# The day a week later: the band of one cell below today's (the cells' rules lie between).
ny=$((cy - 7 + ch + 2))
box() { echo $((cx - 10)) "$ny" $((cx + 10)) $((ny + ch + 4)); }
e2e_log "today at $cx,$cy (height $ch); next week from $cx,$ny"
[ "$(img red "$E2E_DIR/start.png" $(box))" -eq 0 ] || fail "next week's day is red before the holiday"

# The 休 button sits near the right end of the calendar's tool bar, left of 詳 and 日 (the pane is
# at least one month wide, a little wider than its tool bar).
xdotool mousemove $((WX + WW - 64)) $((WY + 46)) click 1
list=$(e2e_wait_window '休日一覧') || fail "the holiday list did not open from the 休 button"
xdotool windowactivate --sync "$list" 2>/dev/null || true
sleep 0.5
e2e_geometry "$list"
e2e_shot "$E2E_DIR/list.png"
# 追加: the first tool button of the list.
xdotool mousemove $((WX + 16)) $((WY + 14)) click 1
editor=$(e2e_wait_window '新規休日の登録') || fail "追加 did not open the editor"
xdotool windowactivate --sync "$editor" 2>/dev/null || true
sleep 0.5
# The name field has the focus; the day box is three fields back (year to, year from, day).
xdotool key --delay 100 shift+Tab shift+Tab shift+Tab
sleep 0.3
xdotool key ctrl+a
sleep 0.3
xdotool type --delay 150 "${next:2:2}"
sleep 0.3
xdotool key --delay 100 Tab Tab Tab
sleep 0.3
e2e_type_slowly 'e2e休日'
sleep 0.3
e2e_shot "$E2E_DIR/editor.png"
xdotool key Return
e2e_wait_gone '^新規休日の登録$' || fail "the editor stayed open"
sleep 0.3
e2e_shot "$E2E_DIR/added.png"
xdotool key Escape
e2e_wait_gone '^休日一覧$' || fail "the list stayed open"
xdotool mousemove $((WX + 10)) $((WY + 10))
sleep 1
e2e_shot "$E2E_DIR/after.png"

python3 - "$E2E_APP/Holiday.dat" "$next,$year,$year" <<'PY'
import sys
text = open(sys.argv[1], "rb").read().decode("cp932")
expected = "// 手書きの注記\r\n01w2,2000,2100,x\r\n%s,e2e休日\r\n" % sys.argv[2]
assert text == expected, repr(text)
PY
[ $? -eq 0 ] || fail "Holiday.dat does not hold the lines it should"
[ "$(img red "$E2E_DIR/after.png" $(box))" -gt 10 ] || fail "next week's day is not red after the list closed"
keep_shots
e2e_stop
e2e_log "ok"
