#!/usr/bin/env bash
# A memo file changed by another program while Zetto runs (a sync tool, another editor): with no
# edit in Zetto the memo takes the new text and nothing is written over it; with an edit both
# versions are kept and the user is told once.
source "$(dirname "$0")/lib.sh"
e2e_setup

# cp932 text files written as another program does: a new file renamed over the old one.
put() { # path text
  python3 -c 'import sys; open(sys.argv[1] + ".tmp", "wb").write(sys.argv[2].encode("cp932"))' "$1" "$2"
  mv -f "$1.tmp" "$1"
}
memo="$E2E_APP/zetto.zte"
put "$memo" '元の内容'

# (a) No edit: the outside text is shown and survives the end of the session.
e2e_start
win=$(e2e_wait_window) || e2e_fail "no window named Zetto"
sleep 1
put "$memo" '別の端末で書いた内容'
sleep 1.5
xdotool mousemove 5 5
e2e_shot "$E2E_DIR/reloaded.png"
e2e_stop
python3 - "$memo" <<'PY' || e2e_fail "outside text not kept"
import sys
b = open(sys.argv[1], "rb").read()
assert b == "別の端末で書いた内容".encode("cp932"), repr(b)
PY
ls "$E2E_APP" | grep -q outside && e2e_fail "a conflict copy was made without an edit"

# The editor really took the new text: a character typed at its end lands after it, no copy.
e2e_start
win=$(e2e_wait_window) || e2e_fail "no window after restart"
sleep 1
put "$memo" $'三台目の内容\r\n二行目'
sleep 1.5
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.5
xdotool key ctrl+End
xdotool type --delay 50 'Z'
sleep 0.3
e2e_stop
python3 - "$memo" <<'PY' || e2e_fail "typed character not after the reloaded text"
import sys
b = open(sys.argv[1], "rb").read()
assert b == "三台目の内容\r\n二行目Z".encode("cp932"), repr(b)
PY
ls "$E2E_APP" | grep -q outside && e2e_fail "a conflict copy was made for an edit of the reloaded text"

# (b) An edit in Zetto and another version outside: both kept, told once.
put "$memo" '元の内容'
e2e_start
win=$(e2e_wait_window) || e2e_fail "no window for the conflict"
sleep 1
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.5
xdotool key ctrl+End
xdotool type --delay 50 ' typed'
sleep 0.3
put "$memo" '別の端末で書いた内容'
for i in $(seq 30); do
  ls "$E2E_APP" | grep -q 'zetto.zte.outside-' && break
  sleep 0.2
done
sleep 1
xdotool mousemove 5 5
e2e_shot "$E2E_DIR/conflict.png"
boxes=$(xdotool search --onlyvisible --name '^Zetto$' | wc -l)
[ "$boxes" -eq 2 ] || e2e_fail "expected the window and one message, found $boxes windows"
[ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/
e2e_stop
python3 - "$E2E_APP" <<'PY' || e2e_fail "both versions not kept"
import sys, glob
app = sys.argv[1]
b = open(app + "/zetto.zte", "rb").read()
assert b == "元の内容 typed".encode("cp932"), repr(b)
copies = glob.glob(app + "/zetto.zte.outside-*")
assert len(copies) == 1, copies
import re
assert re.search(r"zetto\.zte\.outside-\d{8}-\d{6}$", copies[0]), copies
assert open(copies[0], "rb").read() == "別の端末で書いた内容".encode("cp932")
PY
e2e_log "ok"
