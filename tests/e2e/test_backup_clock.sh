#!/usr/bin/env bash
# The automatic backup as a user meets it: daily at 12:00, the program started at 11:59:30 with an
# up-to-date backup makes none at start; at 12:00 a folder 20240515_120000 appears holding the memo
# with the typing not saved yet, the schedule file byte for byte and the tab names; the oldest
# automatic backups beyond five are rotated out, while an on-demand backup, a folder of the user's
# and a link named like a backup stay.
E2E_NOW="2024-05-15 11:59:30"
source "$(dirname "$0")/lib.sh"
e2e_setup

printf '[BackUp]\r\nOffset=0\r\nTime=24\r\nMax=5\r\n' > "$E2E_APP/zetto.ini"
printf '\x94\x83\x82\xa2\x95\xa8\r\n' > "$E2E_APP/zetto.zte"                   # 買い物, code page 932
printf '\xef\xbb\xbf20240520,9,0,0,0,0,0,0,0,0,x,,0\r\n' > "$E2E_APP/Schedule.dat"  # UTF-8 with a mark
root="$E2E_APP/BackUp"
for d in 20240510_120000 20240511_120000 20240512_120000 20240513_120000 20240514_120000 20240515_110000 \
         20240501_101010_Zetto "my notes"; do
  mkdir -p "$root/$d" && echo x > "$root/$d/marker"
done
mkdir -p "$E2E_DIR/elsewhere" && echo keep > "$E2E_DIR/elsewhere/precious"
ln -s "$E2E_DIR/elsewhere" "$root/20200101_120000"

e2e_start
win=$(e2e_wait_window) || e2e_fail "no window named Zetto"
# Up to date at start: the newest automatic backup is this morning's.
[ ! -e "$root/20240515_115900" ] && [ ! -e "$root/20240515_120000" ] || e2e_fail "a backup at start-up"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.5
xdotool key ctrl+End
xdotool type --delay 40 ' typed'

made=""
for i in $(seq 600); do
  if [ -f "$root/20240515_120000/TabName.txt" ]; then made=1; break; fi
  sleep 0.1
done
[ -n "$made" ] || { ls -la "$root" >&2; e2e_fail "no backup folder at 12:00"; }
sleep 1  # the rotation follows the copies

python3 - "$E2E_APP" "$E2E_DIR" <<'PY'
import os, sys
app, top = sys.argv[1], sys.argv[2]
root = app + "/BackUp"
b = root + "/20240515_120000"
memo = open(b + "/zetto.zte", "rb").read().decode("cp932")
assert memo.startswith("買い物") and "typed" in memo, repr(memo)
assert open(b + "/Schedule.dat", "rb").read() == open(app + "/Schedule.dat", "rb").read(), "schedule copy differs"
names = open(b + "/TabName.txt", "rb").read().decode("cp932").split("\r\n")
assert len(names) == 31 and names[0] == "メモ１" and names[30] == "", repr(names)
assert all(os.path.exists(b + "/zetto%s.zte" % (n or "")) for n in range(30)), "a memo is missing"
left = sorted(os.listdir(root))
want = ["20200101_120000", "20240501_101010_Zetto", "20240512_120000", "20240513_120000", "20240514_120000",
        "20240515_110000", "20240515_120000", "my notes"]
assert left == want, left
assert os.path.islink(root + "/20200101_120000")
assert open(top + "/elsewhere/precious").read() == "keep\n"
PY
[ $? -eq 0 ] || e2e_fail "backup contents"
e2e_stop
e2e_log "ok"
