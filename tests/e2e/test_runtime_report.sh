#!/usr/bin/env bash
# The run-time log as a user meets it: the program runs for a minute, its log holds today's start
# and a later end; the toolbar's PC起動実績 button opens the report with today's row selected and
# the log's earlier days in it (a Sunday in red); closing the report stores its layout.
source "$(dirname "$0")/lib.sh"
e2e_setup
keep_shots() { [ -z "${E2E_KEEP_SHOTS:-}" ] || cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/ 2>/dev/null || true; }
fail() { keep_shots; e2e_fail "$@"; }

# "Today" is the program's fixed moment (E2E_NOW, see lib.sh): a Wednesday.
today=$(( $(date -u -d "${E2E_NOW% *}" +%s) / 86400 + 719163 ))
sunday=$((today - 3))
# Two earlier days, one of them a Sunday, written as the program writes them (code page 932 memo).
printf '[%s]\r\nS=32400000\r\nE=34200000\r\n[%s]\r\nS=36000000\r\nE=72000000\r\nM=' "$sunday" $((today - 1)) \
  > "$E2E_APP/zetto.zdt"
printf '\x89\xef\x8b\x63\r\n' >> "$E2E_APP/zetto.zdt"  # 会議
cp "$E2E_APP/zetto.zdt" "$E2E_DIR/seeded.zdt"

img() { e2e_img "$@"; }
geometry() { e2e_geometry "$@"; }

e2e_start
win=$(e2e_wait_window) || fail "no window named Zetto"
# A minute of running: start-up writes today's start, every ten seconds the end moves on.
sleep ${E2E_RUN_SECONDS:-62}
read -r s e < <(python3 - "$E2E_APP/zetto.zdt" "$today" <<'PY'
import re, sys
text = open(sys.argv[1], "rb").read().decode("cp932")
m = re.search(r"\[%s\]\r\nS=(\d+)\r\nE=(\d+)\r\n" % sys.argv[2], text)
print(m.group(1), m.group(2)) if m else print("- -")
PY
)
[ "$s" != "-" ] || fail "no section for today in the log: $(cat -v "$E2E_APP/zetto.zdt")"
e2e_log "today's S=$s E=$e"
# Started at 12:00 (the fixed moment), ended no earlier than 50 seconds later.
[ "$s" -ge 43200000 ] && [ "$s" -lt 43230000 ] || fail "today's start $s is not the start-up moment"
[ $((e - s)) -ge 50000 ] || fail "the end did not move on during a minute: S=$s E=$e"
cmp -s -n "$(stat -c %s "$E2E_DIR/seeded.zdt")" "$E2E_DIR/seeded.zdt" "$E2E_APP/zetto.zdt" ||
  fail "the earlier days were not kept as they were"

# The toolbar's PC起動実績 button: the coloured icon just before the help icon.
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.5
geometry "$win"
e2e_shot "$E2E_DIR/main.png"
icons=($(img icons "$E2E_DIR/main.png" "$WX" $((WY + 4)) $((WX + WW - 160)) $((WY + 28))))
[ "${#icons[@]}" -ge 2 ] || fail "no toolbar icons found"
bx=${icons[$((${#icons[@]} - 2))]}
xdotool mousemove "$bx" $((WY + 16)) click 1
report=""
for i in $(seq 50); do
  report=$(xdotool search --onlyvisible --name '^PC起動実績$' 2>/dev/null | head -n1 || true)
  [ -n "$report" ] && break
  sleep 0.1
done
[ -n "$report" ] || fail "the report window did not open"
xdotool mousemove 5 5
sleep 1.5
geometry "$report"
e2e_shot "$E2E_DIR/report.png"
# The table: the rows from the Sunday to today; the Sunday's text is red, today's row is selected
# (the highlight is the table's only strongly coloured band apart from the red text).
grid="$WX $((WY + 30)) $((WX + WW * 3 / 5)) $((WY + WH - 30))"
[ "$(img dark "$E2E_DIR/report.png" $grid)" -gt 300 ] || fail "the table shows no text"
[ "$(img red "$E2E_DIR/report.png" $grid)" -gt 30 ] || fail "no red row for the Sunday"
[ "$(img saturated "$E2E_DIR/report.png" $grid)" -gt 2000 ] || fail "no selected row"
# The status bar tells the number of days.
[ "$(img dark "$E2E_DIR/report.png" $((WX + 500)) $((WY + WH - 22)) $((WX + WW)) $((WY + WH)))" -gt 20 ] ||
  fail "the status bar is empty"

# Closing the report stores its place; the program runs on.
xdotool windowactivate --sync "$report" 2>/dev/null || true
xdotool key --window "$report" alt+F4
for i in $(seq 30); do
  xdotool search --onlyvisible --name '^PC起動実績$' >/dev/null 2>&1 || break
  sleep 0.1
done
grep -qi '^\[PCFrame\]' "$E2E_APP/zetto.ini" || fail "the report's layout was not stored"
kill -0 "$ZETTO_PID" || fail "closing the report ended the program"
keep_shots
e2e_stop
e2e_log "ok"
