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

pixels() {  # pixels of the schedule colour (purple) in a rectangle of a screenshot
  python3 - "$@" <<'PY'
import subprocess, sys
png, x0, y0, x1, y1 = sys.argv[1], *map(int, sys.argv[2:6])
w, h = map(int, subprocess.check_output(["identify", "-format", "%w %h", png]).split())
raw = subprocess.check_output(["convert", png, "-depth", "8", "rgb:-"])
n = 0
for y in range(max(0, y0), min(h, y1)):
    for x in range(max(0, x0), min(w, x1)):
        i = (y * w + x) * 3
        n += (raw[i], raw[i + 1], raw[i + 2]) == (128, 0, 128)
print(n)
PY
}
selected() {  # centre of the selected (yellow) day in a rectangle
  python3 - "$@" <<'PY'
import subprocess, sys
png, x0, y0, x1, y1 = sys.argv[1], *map(int, sys.argv[2:6])
w, h = map(int, subprocess.check_output(["identify", "-format", "%w %h", png]).split())
raw = subprocess.check_output(["convert", png, "-depth", "8", "rgb:-"])
xs, ys = [], []
for y in range(max(0, y0), min(h, y1)):
    for x in range(max(0, x0), min(w, x1)):
        i = (y * w + x) * 3
        if raw[i] > 200 and raw[i + 1] > 200 and raw[i + 2] < 200:
            xs.append(x); ys.append(y)
if not xs:
    sys.exit(1)
print((min(xs) + max(xs)) // 2, min(ys) + 7, max(xs) - min(xs) + 1)
PY
}
geometry() {
  local info
  info=$(xwininfo -id "$1")
  WX=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  WY=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  WW=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  WH=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
}
wait_for() {  # a visible window whose name starts with $1; prints its id
  local i id
  for i in $(seq 60); do
    id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
wait_gone() {
  local i
  for i in $(seq 60); do
    xdotool search --onlyvisible --name "^$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

e2e_start
win=$(e2e_wait_window) || fail "no window named Zetto"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 1
geometry "$win"
e2e_shot "$E2E_DIR/start.png"
cell=$(selected "$E2E_DIR/start.png" $((WX + WW - 200)) "$WY" $((WX + WW)) $((WY + WH))) ||
  fail "no selected day in the calendar"
read -r cx cy cw <<<"$cell"
# Tomorrow's cell is the next one to the right (cells are the selected box's width plus a gap).
nx=$((cx + cw + 1))
e2e_log "today at $cx,$cy, tomorrow at $nx"
[ "$(pixels "$E2E_DIR/start.png" $((cx - 12)) $((cy - 9)) $((cx + 12)) $((cy + 9)))" -gt 2 ] ||
  fail "today shows no schedule mark"
[ "$(pixels "$E2E_DIR/start.png" $((nx - 10)) $((cy - 9)) $((nx + 10)) $((cy + 9)))" -eq 0 ] ||
  fail "tomorrow shows a mark before any schedule"

# The calendar's menu: 予定一覧の表示(&S)...
xdotool mousemove "$cx" "$cy" click 3
sleep 0.7
xdotool key s
list=$(wait_for '予定一覧') || fail "the schedule list did not open"
sleep 0.7
e2e_shot "$E2E_DIR/list.png"
geometry "$list"
# The first data row, under the tool bar and the column titles.
read -r lx ly <<<"$(python3 - "$E2E_DIR/list.png" "$WX" "$WY" "$WW" "$WH" <<'PY'
import subprocess, sys
png, x0, y0, ww, wh = sys.argv[1], *map(int, sys.argv[2:6])
w, h = map(int, subprocess.check_output(["identify", "-format", "%w %h", png]).split())
raw = subprocess.check_output(["convert", png, "-depth", "8", "rgb:-"])
# The current row is drawn in the selection colour: the first line of the window's left quarter
# whose pixels are mostly a saturated blue.
for y in range(y0, min(h, y0 + wh)):
    blue = 0
    for x in range(x0, x0 + ww // 4):
        i = (y * w + x) * 3
        r, g, b = raw[i], raw[i + 1], raw[i + 2]
        blue += b > 150 and r < 120
    if blue > ww // 8:
        print(x0 + ww // 2, y + 8)
        break
PY
)"
[ -n "${ly:-}" ] || fail "no current row in the list"
xdotool mousemove "$lx" "$ly" click --repeat 2 --delay 60 1
editor=$(wait_for '予定の修正') || fail "a double-click did not open the editor for the row"
sleep 0.7
e2e_shot "$E2E_DIR/editor.png"
geometry "$editor"
# 明日, beside the start date at the top of the editor.
xdotool mousemove $((WX + 293)) $((WY + 21)) click 1
sleep 0.5
e2e_shot "$E2E_DIR/tomorrow.png"
xdotool key Return
wait_gone '予定の修正' || fail "the editor stayed open"
sleep 0.5
e2e_shot "$E2E_DIR/modified.png"
# Nothing is written before the list closes.
grep -q "^$today" "$E2E_APP/Schedule.dat" || fail "the file changed before the list closed"
xdotool key Escape
wait_gone '予定一覧' || fail "Escape did not close the list"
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
[ "$(pixels "$E2E_DIR/moved.png" $((cx - 12)) $((cy - 9)) $((cx + 12)) $((cy + 9)))" -eq 0 ] ||
  fail "today still shows the mark"
[ "$(pixels "$E2E_DIR/moved.png" $((nx - 10)) $((cy - 9)) $((nx + 10)) $((cy + 9)))" -gt 2 ] ||
  fail "the mark did not move to tomorrow"
e2e_stop
e2e_log "ok"
