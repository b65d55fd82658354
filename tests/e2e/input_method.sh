# The typing that the input-method tests share, once the input method runs and QT_IM_MODULE names
# it: source after lib.sh, set IM_TURN_ON to the command that switches Japanese on for the focused
# memo, then im_typing WINDOW_CLASS (the class of the input method's candidate window).
#
# First line: the reading as preedit, one space converts, Return commits. Second line: the
# candidate window opens at the caret; three lines further down it follows the caret. At the end
# of the session the memo holds the text.

im_keep_shots() { [ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/ 2>/dev/null; return 0; }
im_fail() { im_keep_shots; e2e_fail "$@"; }

# Visible candidate windows of the class (taller than a bare preedit strip), as "x y" lines.
im_candidate_windows() {
  local w info
  for w in $(xdotool search --onlyvisible --class "$1" 2>/dev/null || true); do
    info=$(xwininfo -id "$w" 2>/dev/null) || continue
    [ "$(awk '/^ *Height:/ {print $NF}' <<<"$info")" -gt 40 ] || continue
    echo "$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info") $(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")"
  done
}

# The candidate window's top-left corner ("x y") once it shows.
im_candidates() {
  local i pos
  for i in $(seq 50); do
    pos=$(im_candidate_windows "$1" | tail -n1)
    [ -n "$pos" ] && { echo "$pos"; return 0; }
    sleep 0.1
  done
  return 1
}

im_typing() {
  local class=$1 win x1 y1 x2 y2 i
  e2e_start
  win=$(e2e_wait_window) || im_fail "no window named Zetto"
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  e2e_geometry "$win"
  sleep 0.5
  $IM_TURN_ON

  xdotool type --delay 80 nihongo
  sleep 0.8
  e2e_shot "$E2E_DIR/preedit.png"
  xdotool key space
  sleep 0.8
  e2e_shot "$E2E_DIR/converted.png"
  xdotool key Return
  sleep 0.5
  # The preedit is drawn in the memo (it changed the pixels there) before anything is committed.
  [ "$(e2e_img dark "$E2E_DIR/preedit.png" "$WX" "$WY" $((WX + WW / 2)) $((WY + WH / 3)))" -gt 0 ] || im_fail "no preedit shown"

  xdotool key Return
  xdotool type --delay 80 kanji
  xdotool key space
  sleep 0.5
  xdotool key space
  read -r x1 y1 <<<"$(im_candidates "$class")" || { e2e_shot "$E2E_DIR/no-candidates.png"; im_fail "no candidate window"; }
  e2e_shot "$E2E_DIR/candidates1.png"
  xdotool key Return
  xdotool key Return Return Return
  xdotool type --delay 80 kanji
  xdotool key space
  sleep 0.5
  xdotool key space
  sleep 0.5
  read -r x2 y2 <<<"$(im_candidates "$class")" || im_fail "no candidate window on the lower line"
  e2e_shot "$E2E_DIR/candidates2.png"
  xdotool key Return
  # The commit travels through the input method: once the candidate window is gone it has taken
  # the key; a moment more lets the program take the text.
  for i in $(seq 100); do
    [ -z "$(im_candidate_windows "$class")" ] && break
    sleep 0.1
  done
  sleep 2
  e2e_log "candidate window at $x1,$y1 then $x2,$y2 (main window $WX,$WY ${WW}x$WH)"
  [ "$x1" -ge "$WX" ] && [ "$x1" -le $((WX + WW / 2)) ] && [ "$y1" -ge "$WY" ] && [ "$y1" -le $((WY + WH / 2)) ] \
    || im_fail "candidate window not at the caret in the memo"
  [ $((y2 - y1)) -ge 30 ] && [ $((y2 - y1)) -le 150 ] && [ $((x2 - x1)) -ge -20 ] && [ $((x2 - x1)) -le 20 ] \
    || im_fail "candidate window did not follow the caret three lines down"

  # Committed text is the memo's text: saved at the end of the session in the memo's encoding.
  e2e_stop
  /usr/bin/python3 - "$E2E_APP/zetto.zte" <<'PY' || im_fail "memo does not hold the converted text"
import re, sys
text = open(sys.argv[1], "rb").read().decode("cp932")
lines = text.split("\r\n")
print("memo:", lines)
assert lines[0] == "日本語", lines
assert len(lines) == 5 and lines[2] == lines[3] == "", lines
assert all(re.fullmatch(r"[\u3040-\u30ff\u4e00-\u9fff]+", lines[i]) for i in (1, 4)), lines
PY
  im_keep_shots
}
