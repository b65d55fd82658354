#!/usr/bin/env bash
# The settings dialog as a user meets it: opened from the gear, the memo count raised to five and
# the date and date-time formats picked from their lists, closed with 閉じる; the main window then
# shows five memo tabs (the fifth one takes text), its status bar shows the date in the new format
# and Ctrl+L inserts the new date-time. Screenshots are kept in $E2E_SHOTS when it is set.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
win=$(e2e_wait_window) || e2e_fail "no window named Zetto"
sleep 0.8
e2e_geometry "$win"
MX=$WX MY=$WY MH=$WH
click_at() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; sleep 0.2; }
# The status bar's date panel, before.
e2e_shot "$E2E_DIR/before.png"
status_dark() { e2e_img dark "$1" $((MX + 2)) $((MY + MH - 22)) $((MX + 180)) $((MY + MH - 2)); }
before=$(status_dark "$E2E_DIR/before.png")

# The gear: the first tool button.
click_at $((MX + 15)) $((MY + 15))
env=$(e2e_wait_window '環境設定' 50) || e2e_fail "the settings dialog did not open"
sleep 0.5
e2e_geometry "$env"
[ "$WW" -eq 674 ] && [ "$WH" -eq 534 ] || e2e_fail "the dialog is ${WW}x${WH}, not 674x534"

# 表示メモ数: 3 -> 5.
click_at $((WX + 101)) $((WY + 57))
xdotool key ctrl+a
xdotool type --delay 50 5
xdotool key Tab
# 挿入日付: from yyyy/mm/dd(aaa) (item 10) five down to yyyy年mm月dd日 (item 15).
click_at $((WX + 495)) $((WY + 191))
xdotool key Escape
for i in $(seq 5); do xdotool key Down; sleep 0.05; done
# 挿入日時: from yyyy/mm/dd(aaa) hh:nn:ss (item 47) to the last, yyyymmddhhnnss.
click_at $((WX + 495)) $((WY + 239))
xdotool key Escape
xdotool key End
sleep 0.4
[ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/settings-memo-page.png"
# The formats are stored at once; the memo count when the dialog closes.
grep -q '^Date=yyyy年mm月dd日' "$E2E_APP/zetto.ini" || e2e_fail "the date format was not stored at once"
grep -q '^DateTime=yyyymmddhhnnss' "$E2E_APP/zetto.ini" || e2e_fail "the date-time format was not stored at once"
grep -q '^Count=5' "$E2E_APP/zetto.ini" && e2e_fail "the memo count was stored before closing"

# 閉じる, bottom right.
click_at $((WX + 623)) $((WY + 511))
e2e_wait_gone '環境設定' || e2e_fail "the dialog did not close"
sleep 0.5
grep -q '^Count=5' "$E2E_APP/zetto.ini" || e2e_fail "the memo count was not stored on closing"
e2e_shot "$E2E_DIR/after.png"
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_DIR/after.png" "$E2E_SHOTS/settings-main-after.png"
after=$(status_dark "$E2E_DIR/after.png")
[ "$before" != "$after" ] || e2e_fail "the status bar's date did not change ($before dark pixels both times)"

# The fifth memo tab is there now: four steps right, text and the date-time.
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.3
for i in $(seq 4); do xdotool key ctrl+Next; sleep 0.2; done
xdotool type --delay 40 'five '
xdotool key ctrl+l
sleep 0.3
e2e_stop
python3 - "$E2E_APP" <<'PY' || e2e_fail "memo 5 does not hold the text and the new date-time"
import sys
t = open(sys.argv[1] + "/zetto4.zte", "rb").read().decode("cp932")
assert t.startswith("five \r\n20240515120"), repr(t)
PY
e2e_log "ok"
