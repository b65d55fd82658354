#!/usr/bin/env bash
# The calendar column as a user meets it: select a day that is a holiday and read the status bar,
# double-click it to add a schedule, see its mark and the day panel, keep a diary, move to another
# day, restart: everything is still there.
source "$(dirname "$0")/lib.sh"
e2e_setup
# With E2E_KEEP_SHOTS set the screenshots are kept, also when a step fails.
keep_shots() { [ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/ 2>/dev/null; return 0; }
fail() { keep_shots; e2e_fail "$@"; }

# "Today" is the program's fixed moment (E2E_NOW, see lib.sh), never the day the test runs.
today=$(date -d "$E2E_NOW" +%Y%m%d)
mmdd=$(date -d "$E2E_NOW" +%m%d)
# A holiday of the user's own on today's date (UTF-8 with a mark, as another tool would write it).
printf '\xef\xbb\xbf%s,2000,2100,テスト休日\r\n' "$mmdd" > "$E2E_APP/Holiday.dat"

img() { e2e_img "$@"; }
geometry() { e2e_geometry "$@"; }
# Status bar panel n (0 ... 4) as a rectangle "x0 y0 x1 y1": the panels are 180, 60, 40 (kanji
# rokuyō), 180 and 60 pixels wide from the left edge, the bar is the window's last 20 pixels.
panel() {
  local starts=(0 187 254 299 486) widths=(180 60 40 180 60)
  echo $((WX + starts[$1] + 4)) $((WY + WH - 18)) $((WX + starts[$1] + widths[$1] - 2)) $((WY + WH - 4))
}

e2e_start
win=$(e2e_wait_window) || fail "no window named Zetto"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 1
geometry "$win"
e2e_shot "$E2E_DIR/start.png"
cell=$(img current "$E2E_DIR/start.png" $((WX + WW - 200)) "$WY" $((WX + WW)) $((WY + WH))) ||
  fail "no selected day in the calendar"
read -r cx cy <<<"$cell"
e2e_log "today's cell at $cx,$cy"

# Select today, a holiday: panel 3 names it, panel 4 is empty.
xdotool mousemove "$cx" "$cy"
sleep 0.3
xdotool click 1
xdotool mousemove $((WX + 300)) $((WY + 300))
sleep 1
e2e_shot "$E2E_DIR/holiday.png"
xdotool mousemove "$cx" "$cy"
sleep 0.3
[ "$(img dark "$E2E_DIR/holiday.png" $(panel 0))" -gt 20 ] || fail "status panel 0 (the date) is empty"
[ "$(img dark "$E2E_DIR/holiday.png" $(panel 1))" -gt 10 ] || fail "status panel 1 (本日) is empty"
[ "$(img dark "$E2E_DIR/holiday.png" $(panel 3))" -gt 20 ] || fail "status panel 3 shows no holiday"
[ "$(img dark "$E2E_DIR/holiday.png" $(panel 4))" -eq 0 ] || fail "status panel 4 is not empty"

# Double-click the day: the schedule editor opens for it; type a content and save with Return.
xdotool click --repeat 2 --delay 60 1
editor=""
for i in $(seq 50); do
  editor=$(xdotool search --onlyvisible --name '^新規予定の登録' 2>/dev/null | head -n1 || true)
  [ -n "$editor" ] && break
  sleep 0.1
done
[ -n "$editor" ] || fail "the schedule editor did not open"
xdotool windowactivate --sync "$editor" 2>/dev/null || true
sleep 0.5
e2e_shot "$E2E_DIR/editor.png"
e2e_type_slowly 'e2e予定'
sleep 0.3
xdotool key Return
for i in $(seq 50); do
  xdotool search --onlyvisible --name '^新規予定の登録' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^新規予定の登録' >/dev/null 2>&1 && fail "the editor stayed open"
# The pointer leaves the calendar, so that no day hint covers the cell.
xdotool mousemove $((WX + 300)) $((WY + 300))
sleep 1
e2e_shot "$E2E_DIR/saved.png"

python3 - "$E2E_APP/Schedule.dat" "$today" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
text = data.decode("cp932")
today = sys.argv[2]
pattern = r"^%s\d{4},\d+,0,0,0,%s,e2e予定,?\r\n" % (today, today)
assert re.search(pattern, text, re.M), repr(text)
PY
[ $? -eq 0 ] || fail "Schedule.dat does not hold the schedule"
# The day shows its schedule bar (the default schedule colour, purple) and panel 4 counts it.
[ "$(img colour "$E2E_DIR/holiday.png" $((cx - 12)) $((cy - 9)) $((cx + 12)) $((cy + 9)) 128 0 128)" -eq 0 ] ||
  fail "a schedule bar before any schedule"
[ "$(img colour "$E2E_DIR/saved.png" $((cx - 12)) $((cy - 9)) $((cx + 12)) $((cy + 9)) 128 0 128)" -gt 5 ] ||
  fail "no schedule bar on the day"
[ "$(img dark "$E2E_DIR/saved.png" $(panel 4))" -gt 10 ] || fail "status panel 4 does not count the schedule"
# The day panel at the bottom of the left column lists the holiday and the schedule.
[ "$(img dark "$E2E_DIR/saved.png" $((WX + 40)) $((WY + WH - 120)) $((WX + 400)) $((WY + WH - 24)))" -gt 200 ] ||
  fail "the day panel shows no text"

# A diary line for today, then another day is selected: the diary is written.
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.3
xdotool mousemove $((WX + WW - 90)) $((WY + WH - 70))
xdotool click 1
sleep 0.5
e2e_type_slowly '日記の一行'
sleep 0.5
e2e_shot "$E2E_DIR/diary.png"
[ "$(img dark "$E2E_DIR/diary.png" $((WX + WW - 180)) $((WY + WH - 140)) $((WX + WW - 20)) $((WY + WH - 100)))" -gt 30 ] ||
  fail "the diary line did not reach the diary editor"
if [ "$cx" -gt $((WX + WW - 40)) ]; then ox=$((cx - 22)); else ox=$((cx + 22)); fi
xdotool mousemove "$ox" "$cy"
sleep 0.3
xdotool click 1
sleep 0.5
e2e_shot "$E2E_DIR/otherday.png"
diary="$E2E_APP/Diary/${today:0:6}/$today.txt"
[ -f "$diary" ] || fail "no diary file after moving to another day"
python3 - "$diary" <<'PY'
import sys
t = open(sys.argv[1], "rb").read().decode("cp932")
assert t == "日記の一行\r\n", repr(t)
PY
[ $? -eq 0 ] || fail "diary file content"
e2e_stop

# After a restart the schedule, the holiday and the diary are back: today's diary is shown again
# and nothing is rewritten.
sum_diary=$(md5sum <"$diary")
sum_sched=$(md5sum <"$E2E_APP/Schedule.dat")
e2e_start
win=$(e2e_wait_window) || fail "no window after restart"
sleep 1
geometry "$win"
e2e_shot "$E2E_DIR/restarted.png"
# The first lines of the diary editor, under its title at the foot of the calendar column.
[ "$(img dark "$E2E_DIR/restarted.png" $((WX + WW - 180)) $((WY + WH - 140)) $((WX + WW - 20)) $((WY + WH - 100)))" -gt 30 ] ||
  fail "the diary is not shown after the restart"
[ "$(img dark "$E2E_DIR/restarted.png" $(panel 4))" -gt 10 ] || fail "status panel 4 empty after the restart"
keep_shots
e2e_stop
[ "$sum_diary" = "$(md5sum <"$diary")" ] || fail "the unchanged diary was rewritten"
[ "$sum_sched" = "$(md5sum <"$E2E_APP/Schedule.dat")" ] || fail "Schedule.dat was rewritten"
e2e_log "ok"
