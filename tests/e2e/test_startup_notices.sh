#!/usr/bin/env bash
# A start in a data folder the user cannot write into: one message, naming the folder, in front of
# the main window, not one box per file hidden behind it.
source "$(dirname "$0")/lib.sh"
e2e_setup
trap 'chmod -R u+w "$E2E_DIR" 2>/dev/null; e2e_cleanup' EXIT

chmod a-w "$E2E_APP"
# Root writes into read-only folders; without those powers the program meets the folder as a
# user does.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --bounding-set -dac_override,-dac_read_search,-fowner --)
  "${as_user[@]}" sh -c ": > '$E2E_APP/probe'" 2>/dev/null && e2e_fail "root powers could not be dropped here"
fi
(cd "$E2E_APP" && LD_PRELOAD="$E2E_FAKETIME_LIB" FAKETIME="@$E2E_NOW" FAKETIME_DONT_FAKE_MONOTONIC=1 \
   exec "${as_user[@]}" ./zetto) >"$E2E_DIR/zetto.log" 2>&1 &
ZETTO_PID=$!
E2E_PIDS+=($ZETTO_PID)

shown() { xdotool search --all --onlyvisible --pid "$ZETTO_PID" --name '^Zetto$' 2>/dev/null || true; }
main= box=
for i in $(seq 150); do
  for id in $(shown); do
    if xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id'; then box=$id; else main=$id; fi
  done
  [ -n "$main" ] && [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$main" ] || e2e_fail "no main window"
[ -n "$box" ] || e2e_fail "no message about the read-only folder"
e2e_log "main $main, box $box"
# Time for any further box to come up; still one.
sleep 2
[ "$(shown | wc -l)" -eq 2 ] || e2e_fail "$(($(shown | wc -l) - 1)) boxes instead of one"

# Belongs to the main window, is the active window and the topmost of the two.
xprop -id "$box" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$main")" || e2e_fail "box not owned by the main window"
active=$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')
[ $((active)) -eq "$box" ] || e2e_fail "active window is $active, not the box"
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
pos_main=-1 pos_box=-1 n=0
for w in $stacking; do
  [ $((w)) -eq "$main" ] && pos_main=$n
  [ $((w)) -eq "$box" ] && pos_box=$n
  n=$((n + 1))
done
[ "$pos_box" -gt "$pos_main" ] || e2e_fail "box under the main window (stacking $stacking)"
# Over the main window, where the user looks.
e2e_geometry "$main"; mx=$WX my=$WY mw=$WW mh=$WH
e2e_geometry "$box"
cx=$((WX + WW / 2)) cy=$((WY + WH / 2))
[ "$cx" -gt "$mx" ] && [ "$cx" -lt $((mx + mw)) ] && [ "$cy" -gt "$my" ] && [ "$cy" -lt $((my + mh)) ] \
  || e2e_fail "box not over the main window"
e2e_shot "${E2E_SHOT:-$E2E_DIR/shot.png}"

# OK closes it, and no other box follows.
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
e2e_wait_gone_id() { for i in $(seq 50); do [ "$(shown | wc -l)" -eq 1 ] && return 0; sleep 0.1; done; return 1; }
e2e_wait_gone_id || e2e_fail "the box did not close"
sleep 1
[ "$(shown | wc -l)" -eq 1 ] || e2e_fail "another box came after the first"
e2e_stop
e2e_log "ok"
