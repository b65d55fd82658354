#!/usr/bin/env bash
# A data folder copied from Windows, its files named after Zetto.exe: the program shows the memos
# and the settings they hold, and what the user types lands in those very files. No lower-case
# twin appears beside any of them, and none is renamed.
source "$(dirname "$0")/lib.sh"
e2e_setup

# 既存メモ in code page 932; the settings show four memo tabs.
printf '\x8a\xf9\x91\xb6\x83\x81\x83\x82\r\n' > "$E2E_APP/Zetto.zte"
printf 'second\r\n' > "$E2E_APP/Zetto1.zte"
printf '[ShowZetto]\r\nCount=4\r\n' > "$E2E_APP/Zetto.ini"
printf '' > "$E2E_APP/Zetto.zdt"

e2e_start
win=$(e2e_wait_window) || e2e_fail "no window named Zetto"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.5
xdotool key ctrl+End
xdotool type --delay 30 'typed'
sleep 0.3
e2e_shot "$E2E_DIR/typed.png"
e2e_stop

for f in zetto.zte zetto1.zte zetto.ini zetto.zdt; do
  [ -e "$E2E_APP/$f" ] && e2e_fail "$f was made beside the file from Windows"
done
python3 - "$E2E_APP" <<'PY' || e2e_fail "the Windows files do not hold what was typed and stored"
import sys
app = sys.argv[1]
memo = open(app + "/Zetto.zte", "rb").read().decode("cp932")
assert memo == "既存メモ\r\ntyped", repr(memo)
assert open(app + "/Zetto1.zte", "rb").read() == b"second\r\n"
ini = open(app + "/Zetto.ini", "rb").read().decode("cp932")
# Read (four tabs kept) and written: the end of the session stored the window's layout there.
assert "Count=4" in ini and "[ZettoFrame]" in ini, ini
# The run-time log was kept in the file from Windows too.
assert open(app + "/Zetto.zdt", "rb").read(), "nothing recorded in Zetto.zdt"
PY
e2e_log "ok"
