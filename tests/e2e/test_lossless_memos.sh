#!/usr/bin/env bash
# Memo files with bytes no codec reads, a stray byte in UTF-8, half-width katakana in code page 932:
# a start and an end of the session leave them byte for byte; one typed character changes only
# that character's line.
source "$(dirname "$0")/lib.sh"
e2e_setup

python3 - "$E2E_APP" <<'PY'
import sys
app = sys.argv[1]
# Code page 932 with an invalid pair (81 20), FF and FD, no final line break.
open(app + "/zetto.zte", "wb").write("一行目".encode("cp932") + b"\x81\x20x\xff\r\n" + "二行目".encode("cp932") + b"\xfdend")
# UTF-8 with one stray FF in the first line.
open(app + "/zetto1.zte", "wb").write("日本語".encode() + b"\xff" + "テキスト\r\n二行目".encode())
# Half-width katakana in code page 932 (valid UTF-8 too).
open(app + "/zetto2.zte", "wb").write(b"\xc3\xbd\xc4\xb1 ok")
PY
sums() { (cd "$E2E_APP" && md5sum zetto.zte zetto1.zte zetto2.zte); }
before=$(sums)
cp "$E2E_APP/zetto.zte" "$E2E_DIR/m0"; cp "$E2E_APP/zetto1.zte" "$E2E_DIR/m1"; cp "$E2E_APP/zetto2.zte" "$E2E_DIR/m2"

# The user is told once about the two files with undecodable bytes: the window and one message.
wait_message() {
  local i
  for i in $(seq 50); do
    [ "$(xdotool search --onlyvisible --name '^Zetto$' | wc -l)" -eq 2 ] && return 0
    sleep 0.1
  done
  return 1
}
e2e_start
win=$(e2e_wait_window) || e2e_fail "no window named Zetto"
wait_message || e2e_fail "no message about undecodable bytes"
sleep 0.5
xdotool mousemove 5 5
e2e_shot "$E2E_DIR/standins.png"
e2e_stop
[ "$before" = "$(sums)" ] || e2e_fail "a memo nobody edited was rewritten"

# One character typed at the end of each memo.
e2e_start
win=$(e2e_wait_window) || e2e_fail "no window after restart"
wait_message || e2e_fail "no message after restart"
sleep 0.5
# OK on the message, as the user does. The message is also named Zetto: the main window is the
# widest of the two.
win=$(for id in $(xdotool search --onlyvisible --name '^Zetto$'); do
  echo "$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p') $id"
done | sort -n | tail -n1 | cut -d' ' -f2)
for id in $(xdotool search --onlyvisible --name '^Zetto$'); do
  [ "$id" = "$win" ] && continue
  xdotool windowactivate --sync "$id" 2>/dev/null || true
  sleep 0.3
  xdotool key Return
done
sleep 0.5
[ "$(xdotool search --onlyvisible --name '^Zetto$' | wc -l)" -eq 1 ] || e2e_fail "message not closed"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.5
for k in 1 2 3; do
  xdotool key ctrl+End
  xdotool type --delay 50 'Q'
  xdotool key ctrl+Next
  sleep 0.3
done
xdotool mousemove 5 5
e2e_shot "$E2E_DIR/typed.png"
[ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/
e2e_stop
for n in "" 1 2; do
  i=${n:-0}
  python3 - "$E2E_DIR/m$i" "$E2E_APP/zetto$n.zte" <<'PY' || e2e_fail "zetto$n.zte: more than the typed character changed"
import sys
old, new = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
assert new == old + b"Q", (old, new)
PY
done
e2e_log "ok"
