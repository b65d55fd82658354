#!/usr/bin/env bash
# Typing Japanese through an input method, as a user of IBus with the Anthy engine does: the
# reading is shown as preedit in the memo, space converts, Return commits into the memo, and the
# candidate window opens at the caret and follows it down the text. On its own session bus and
# ibus-daemon, so nothing reaches the machine's input method. Skipped (77) where IBus or Anthy are
# not installed (scripts/bootstrap --optional installs them).
source "$(dirname "$0")/lib.sh"
command -v ibus-daemon >/dev/null && [ -f /usr/share/ibus/component/anthy.xml ] \
  && /usr/bin/python3 -c 'import gi' 2>/dev/null || { echo "SKIP: ibus, ibus-anthy or python3-gi missing"; exit 77; }
command -v dbus-daemon >/dev/null || { echo "SKIP: dbus-daemon missing"; exit 77; }
e2e_setup
keep_shots() { [ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/ 2>/dev/null; return 0; }
fail() { keep_shots; e2e_fail "$@"; }

e2e_private_bus
# The engine is a Python program started by the daemon: Debian's python3 must come first.
export PATH=/usr/bin:$PATH GSETTINGS_BACKEND=memory
ibus-daemon --xim=false --emoji-extension=disable --replace >"$E2E_DIR/ibus.log" 2>&1 &
E2E_PIDS+=($!)
for i in $(seq 100); do
  addr=$(ibus address 2>/dev/null || true)
  [ -n "$addr" ] && [ "$addr" != "(null)" ] && break
  sleep 0.1
done
[ -n "$addr" ] && [ "$addr" != "(null)" ] || fail "ibus-daemon did not start: $(cat "$E2E_DIR/ibus.log")"
export QT_IM_MODULE=ibus IBUS_ADDRESS=$addr

e2e_start
win=$(e2e_wait_window) || fail "no window named Zetto"
xdotool windowactivate --sync "$win" 2>/dev/null || true
for i in $(seq 50); do ibus engine anthy 2>/dev/null && break; sleep 0.2; done
[ "$(ibus engine 2>/dev/null)" = anthy ] || fail "the Anthy engine did not start"
e2e_geometry "$win"
sleep 0.5
xdotool key ctrl+j   # Anthy: from Latin to hiragana
sleep 0.5

# The candidate window's top-left corner ("x y") once it shows.
candidates() {
  local i w info
  for i in $(seq 50); do
    w=$(xdotool search --onlyvisible --class ibus-ui-gtk3 2>/dev/null | tail -n1 || true)
    if [ -n "$w" ]; then
      info=$(xwininfo -id "$w")
      if [ "$(awk '/^ *Height:/ {print $NF}' <<<"$info")" -gt 40 ]; then
        echo "$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info") $(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")"
        return 0
      fi
    fi
    sleep 0.1
  done
  return 1
}

# First line: the reading as preedit, one space converts, Return commits.
xdotool type --delay 80 nihongo
sleep 0.8
e2e_shot "$E2E_DIR/preedit.png"
xdotool key space
sleep 0.8
e2e_shot "$E2E_DIR/converted.png"
xdotool key Return
sleep 0.5
# The preedit is drawn in the memo (it changed the pixels there) before anything is committed.
[ "$(e2e_img dark "$E2E_DIR/preedit.png" "$WX" "$WY" $((WX + WW / 2)) $((WY + WH / 3)))" -gt 0 ] || fail "no preedit shown"

# Second line: the candidate window opens at the caret.
xdotool key Return
xdotool type --delay 80 kanji
xdotool key space
sleep 0.5
xdotool key space
read -r x1 y1 <<<"$(candidates)" || { e2e_shot "$E2E_DIR/no-candidates.png"; fail "no candidate window"; }
e2e_shot "$E2E_DIR/candidates1.png"
xdotool key Return
# Three lines further down: the window follows the caret.
xdotool key Return Return Return
xdotool type --delay 80 kanji
xdotool key space
sleep 0.5
xdotool key space
sleep 0.5
read -r x2 y2 <<<"$(candidates)" || fail "no candidate window on the lower line"
e2e_shot "$E2E_DIR/candidates2.png"
xdotool key Return
# The commit travels through the daemon and the engine: once the candidate window is gone the
# engine has taken the key; a moment more lets the program take the text.
for i in $(seq 100); do
  [ "$(xdotool search --onlyvisible --class ibus-ui-gtk3 2>/dev/null | while read -r w; do
        xwininfo -id "$w" | awk '/^ *Height:/ {print $NF}'; done | awk '$1 > 40' | wc -l)" -eq 0 ] && break
  sleep 0.1
done
sleep 2
e2e_log "candidate window at $x1,$y1 then $x2,$y2 (main window $WX,$WY ${WW}x$WH)"
[ "$x1" -ge "$WX" ] && [ "$x1" -le $((WX + WW / 2)) ] && [ "$y1" -ge "$WY" ] && [ "$y1" -le $((WY + WH / 2)) ] \
  || fail "candidate window not at the caret in the memo"
[ $((y2 - y1)) -ge 30 ] && [ $((y2 - y1)) -le 150 ] && [ $((x2 - x1)) -ge -20 ] && [ $((x2 - x1)) -le 20 ] \
  || fail "candidate window did not follow the caret three lines down"

# Committed text is the memo's text: saved at the end of the session in the memo's encoding.
e2e_stop
/usr/bin/python3 - "$E2E_APP/zetto.zte" <<'PY' || fail "memo does not hold the converted text"
import re, sys
text = open(sys.argv[1], "rb").read().decode("cp932")
lines = text.split("\r\n")
print("memo:", lines)
assert lines[0] == "日本語", lines
assert len(lines) == 5 and lines[2] == lines[3] == "", lines
assert all(re.fullmatch(r"[\u3040-\u30ff\u4e00-\u9fff]+", lines[i]) for i in (1, 4)), lines
PY
keep_shots
e2e_log "ok"
