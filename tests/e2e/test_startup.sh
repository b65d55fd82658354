#!/usr/bin/env bash
# Start-up and shut-down as a user sees them.
source "$(dirname "$0")/lib.sh"
e2e_setup

e2e_start
win=$(e2e_wait_window) || e2e_fail "no window named Zetto"
e2e_log "window $win"
for f in Schedule.dat Holiday.dat zetto.ini; do
  [ -f "$E2E_APP/$f" ] || e2e_fail "$f missing after start-up"
done
for n in "" 1 29; do
  [ -f "$E2E_APP/zetto$n.zte" ] || e2e_fail "memo file zetto$n.zte missing"
done

# A second start ends at once, silently, with code 0, and leaves files alone.
before=$(cd "$E2E_APP" && ls -l --time-style=full-iso)
rc=0; (cd "$E2E_APP" && timeout 10 ./zetto) || rc=$?
[ "$rc" -eq 0 ] || e2e_fail "second start exited with $rc"
[ "$(xdotool search --onlyvisible --name '^Zetto$' | wc -l)" -eq 1 ] || e2e_fail "second window appeared"
after=$(cd "$E2E_APP" && ls -l --time-style=full-iso)
[ "$before" = "$after" ] || e2e_fail "second start touched files"

# The close box only hides the window.
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key --window "$win" alt+F4
sleep 1
kill -0 "$ZETTO_PID" || e2e_fail "closing the window ended the program"
if e2e_window_visible; then
  # Without a tray the close box minimises instead of hiding; either way the process lives on.
  state=$(xprop -id "$win" _NET_WM_STATE 2>/dev/null || true)
  case "$state" in *HIDDEN*) ;; *) e2e_fail "window still shown after close: $state";; esac
fi

# The end of the session stores the layout and ends with code 0.
grep -qi '^\[ZettoFrame\]' "$E2E_APP/zetto.ini" && e2e_fail "layout stored before the real exit"
e2e_stop
grep -qi '^\[ActiveTab\]' "$E2E_APP/zetto.ini" || e2e_fail "active tabs not stored"
grep -qi '^Zetto=' "$E2E_APP/zetto.ini" || e2e_fail "active memo tab not stored"
grep -qi '^\[ZettoFrame\]' "$E2E_APP/zetto.ini" || e2e_fail "window layout not stored"
e2e_log "ok"
