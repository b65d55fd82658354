#!/usr/bin/env bash
# A reference file opened with ① through the open dialog, then a word of memo 2 found from memo 1
# with "すべての表示メモから検索" and F3 going on to the next hit and wrapping back to the first.
# The hits are proved by typing over them: the file of memo 2 shows which occurrence was selected.
source "$(dirname "$0")/lib.sh"
e2e_setup

printf 'first memo\r\n' > "$E2E_APP/zetto.zte"
# Memo 2 in UTF-8 with a mark: the word twice, Japanese before the second.
printf '\xef\xbb\xbfneedle 1\r\n\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e needle 2\r\n' > "$E2E_APP/zetto1.zte"
mkdir -p "$E2E_DIR/docs"
# The reference file in code page 932: 参照用のテキスト / 二行目
printf '\x8e\x51\x8f\xc6\x97\x70\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\r\n\x93\xf1\x8d\x73\x96\xda\r\n' \
  > "$E2E_DIR/docs/ref-notes.txt"
ref_sum=$(md5sum < "$E2E_DIR/docs/ref-notes.txt")

# Waits until a window other than the main one is active; prints its id.
wait_other_window() {
  local i id
  for i in $(seq 50); do
    id=$(xdotool getactivewindow 2>/dev/null || true)
    if [ -n "$id" ] && [ "$id" != "$win" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}
wait_main_active() {
  local i
  for i in $(seq 50); do
    [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$win" ] && return 0
    sleep 0.1
  done
  return 1
}

e2e_start
win=$(e2e_wait_window) || e2e_fail "no window named Zetto"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.7

# ① is the first of the circled buttons on the main toolbar.
xdotool mousemove --window "$win" 237 14 click 1
wait_other_window >/dev/null || e2e_fail "① opened no file dialog"
sleep 0.7
e2e_shot "$E2E_DIR/open-dialog.png"
xdotool type --delay 20 "$E2E_DIR/docs/ref-notes.txt"
xdotool key Return
wait_main_active || e2e_fail "the open dialog did not close"
sleep 0.7
e2e_shot "$E2E_DIR/reference.png"

# Memo 1 has the focus; Ctrl+F opens the search dialog.
xdotool mousemove --window "$win" 300 120 click 1
sleep 0.3
xdotool key ctrl+f
wait_other_window >/dev/null || e2e_fail "Ctrl+F opened no search dialog"
sleep 0.5
xdotool type --delay 30 'needle'
# The field, then 大文字と小文字を区別する, then すべての表示メモから検索: tick it.
xdotool key Tab Tab space
sleep 0.3
e2e_shot "$E2E_DIR/search-dialog.png"
xdotool key Return
wait_main_active || e2e_fail "the search dialog did not close"
sleep 0.5
e2e_shot "$E2E_DIR/found.png"
# F3: the next hit, after the Japanese; typing replaces it.
xdotool key F3
sleep 0.5
xdotool type --delay 30 'B'
# F3: nothing more in memo 2; memo 3 and memo 1 have none; round to the top of memo 2.
xdotool key F3
sleep 0.5
xdotool type --delay 30 'W'
# No word is left anywhere: the not-found message (a positive sign the search ran).
xdotool key F3
wait_other_window >/dev/null || e2e_fail "no not-found message"
sleep 0.5
e2e_shot "$E2E_DIR/notfound.png"
xdotool key Return
wait_main_active || e2e_fail "the message did not close"
[ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/
e2e_stop

python3 - "$E2E_APP" "$E2E_DIR/docs/ref-notes.txt" <<'PY'
import sys
app, ref = sys.argv[1], sys.argv[2]
m1 = open(app + "/zetto.zte", "rb").read()
assert m1 == b"first memo\r\n", repr(m1)
m2 = open(app + "/zetto1.zte", "rb").read().decode("utf-8-sig")
assert m2 == "W 1\r\n日本語 B 2\r\n", repr(m2)
ini = open(app + "/zetto.ini", "rb").read()
assert ref.encode() in ini, "reference file not stored"
PY
[ $? -eq 0 ] || e2e_fail "memo files"
[ "$ref_sum" = "$(md5sum < "$E2E_DIR/docs/ref-notes.txt")" ] || e2e_fail "the reference file was written"
e2e_log "ok"
