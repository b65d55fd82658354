#!/usr/bin/env bash
# Typing into memos as a user does: the text survives the end of the session and a restart, in the
# encoding each memo file had.
source "$(dirname "$0")/lib.sh"
e2e_setup

# Memo 2 was written as UTF-8 with a byte-order mark by another tool.
printf '\xef\xbb\xbf\xe3\x83\xa6\xe3\x83\x8b\r\n' > "$E2E_APP/zetto1.zte"

e2e_start
win=$(e2e_wait_window) || e2e_fail "no window named Zetto"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.5
xdotool type --delay 30 'abc '
e2e_type_slowly '日本語'
xdotool key ctrl+k
xdotool type --delay 30 'next'
xdotool key ctrl+l
# The right-click menu: its accelerator K inserts the separator at the caret (the end).
xdotool mousemove --window "$win" 300 250 click 3
sleep 0.7
e2e_shot "$E2E_DIR/menu.png"
xdotool key k
sleep 0.3
# Memo 2: one character more, then back to memo 1.
xdotool key ctrl+Next
sleep 0.3
xdotool key ctrl+End
xdotool type --delay 30 'Z'
xdotool key ctrl+Prior
sleep 0.5
e2e_shot "$E2E_DIR/typed.png"
e2e_stop

python3 - "$E2E_APP" <<'PY'
import sys, re
app = sys.argv[1]
b = open(app + "/zetto.zte", "rb").read()
assert not b.startswith(b"\xef\xbb\xbf"), "memo 1 got a mark"
t = b.decode("cp932")
assert t.startswith("abc 日本語"), repr(t)
assert "-" * 40 + "\r\nnext" in t, repr(t)
assert "\n" not in t.replace("\r\n", ""), "bare line feed in " + repr(t)
assert re.search(r"next\r\n\d{4}/\d{2}/\d{2}\(.\) \d{2}:\d{2}:\d{2}\r\n" + "-" * 40 + "\r\n$", t), repr(t)
b2 = open(app + "/zetto1.zte", "rb").read()
assert b2.startswith(b"\xef\xbb\xbf"), "memo 2 lost its mark: %r" % b2
assert b2.decode("utf-8-sig").replace("\r\n", "\n").rstrip("\n") in ("ユニ\nZ", "ユニZ"), repr(b2)
PY
[ $? -eq 0 ] || e2e_fail "memo files"

# After a restart the text is back in the window (the file is not rewritten when nothing changed).
sum1=$(md5sum < "$E2E_APP/zetto.zte")
e2e_start
win=$(e2e_wait_window) || e2e_fail "no window after restart"
sleep 1
e2e_shot "$E2E_DIR/restarted.png"
[ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/
e2e_stop
[ "$sum1" = "$(md5sum < "$E2E_APP/zetto.zte")" ] || e2e_fail "unchanged memo was rewritten"
e2e_log "ok"
