#!/usr/bin/env bash
# The schedule list as a user meets it: today's schedule shows its mark; the calendar menu opens
# 予定一覧, a double-click on the row opens the editor, 明日 moves the schedule to tomorrow, Return
# saves, Escape closes the list; the mark moves to tomorrow and the file keeps its comment.
source "$(dirname "$0")/lib.sh"
e2e_setup
keep_shots() { [ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/ 2>/dev/null; return 0; }
fail() { keep_shots; e2e_fail "$@"; }

# "Today" is the program's fixed moment (E2E_NOW, see lib.sh); tomorrow is in the same week row
# unless today is a Saturday.
today=$(date -d "$E2E_NOW" +%Y%m%d)
tomorrow=$(date -d "$E2E_NOW +1 day" +%Y%m%d)
[ "$(date -d "$E2E_NOW" +%w)" -ne 6 ] || e2e_fail "pick an E2E_NOW that is not a Saturday"
printf '/ e2e comment\r\n%s1000,10,0,0,0,%s,e2e\x97\x5c\x92\xe8\r\n' "$today" "$today" > "$E2E_APP/Schedule.dat"

img() { e2e_img "$@"; }
purple() { img colour "$@" 128 0 128; }  # pixels of the schedule colour in a rectangle
wait_for() {  # a visible window whose name starts with $1; prints its id
  local i id
  for i in $(seq 60); do
    id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
e2e_start
win=$(e2e_wait_window) || fail "no window named Zetto"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 1
e2e_geometry "$win"
e2e_shot "$E2E_DIR/start.png"
box=$(img currentbox "$E2E_DIR/start.png" $((WX + WW - 200)) "$WY" $((WX + WW)) $((WY + WH))) ||
  fail "no selected day in the calendar"
read -r bx0 by0 bx1 _ <<<"$box"
cx=$(((bx0 + bx1) / 2))
cy=$((by0 + 7))
# Tomorrow's cell is the next one to the right (the cells are the selected box wide, 2 apart).
nx=$((cx + bx1 - bx0 + 2))
e2e_log "today at $cx,$cy, tomorrow at $nx"
[ "$(purple "$E2E_DIR/start.png" $((cx - 12)) $((cy - 9)) $((cx + 12)) $((cy + 9)))" -gt 2 ] ||
  fail "today shows no schedule mark"
[ "$(purple "$E2E_DIR/start.png" $((nx - 10)) $((cy - 9)) $((nx + 10)) $((cy + 9)))" -eq 0 ] ||
  fail "tomorrow shows a mark before any schedule"

# The calendar's menu: 予定一覧の表示(&S)...
xdotool mousemove "$cx" "$cy" click 3
sleep 0.7
xdotool key s
list=$(wait_for '予定一覧') || fail "the schedule list did not open"
sleep 0.7
e2e_shot "$E2E_DIR/list.png"
e2e_geometry "$list"
# The current row (the first, selected) of the list.
read -r lx ly <<<"$(img selectedrow "$E2E_DIR/list.png" "$WX" "$WY" $((WX + WW / 4)) $((WY + WH)))" || true
[ -n "${ly:-}" ] || fail "no current row in the list"
xdotool mousemove "$lx" "$ly" click --repeat 2 --delay 60 1
editor=$(wait_for '予定の修正') || fail "a double-click did not open the editor for the row"
sleep 0.7
e2e_shot "$E2E_DIR/editor.png"
e2e_geometry "$editor"
# 明日, beside the start date at the top of the editor.
xdotool mousemove $((WX + 293)) $((WY + 21)) click 1
sleep 0.5
e2e_shot "$E2E_DIR/tomorrow.png"
xdotool key Return
e2e_wait_gone '^予定の修正' || fail "the editor stayed open"
sleep 0.5
e2e_shot "$E2E_DIR/modified.png"
# Nothing is written before the list closes.
grep -q "^$today" "$E2E_APP/Schedule.dat" || fail "the file changed before the list closed"
xdotool key Escape
e2e_wait_gone '^予定一覧' || fail "Escape did not close the list"
xdotool mousemove $((cx - 300)) $((cy + 200))
sleep 1
e2e_shot "$E2E_DIR/moved.png"
keep_shots

python3 - "$E2E_APP/Schedule.dat" "$tomorrow" <<'PY' || fail "Schedule.dat does not hold the moved schedule"
import sys
text = open(sys.argv[1], "rb").read().decode("cp932")
expected = "/ e2e comment\r\n%s1000,10,0,0,0,%s,e2e予定\r\n" % (sys.argv[2], sys.argv[2])
assert text == expected, repr(text)
PY
[ "$(purple "$E2E_DIR/moved.png" $((cx - 12)) $((cy - 9)) $((cx + 12)) $((cy + 9)))" -eq 0 ] ||
  fail "today still shows the mark"
[ "$(purple "$E2E_DIR/moved.png" $((nx - 10)) $((cy - 9)) $((nx + 10)) $((cy + 9)))" -gt 2 ] ||
  fail "the mark did not move to tomorrow"
e2e_stop
e2e_log "ok"
