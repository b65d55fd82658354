#!/usr/bin/env bash
# The show/hide hot key as a user meets it: Pause pressed twice, with and without NumLock; Shift
# tapped twice; and another program already holding the Pause key.
source "$(dirname "$0")/lib.sh"
e2e_setup

# Visible windows named exactly "Zetto" of one process (--all: xdotool ORs its conditions by default).
shown_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Zetto$' 2>/dev/null | head -n1 || true; }
wait_hidden() {
  local i
  for i in $(seq 50); do [ -z "$(shown_of "$ZETTO_PID")" ] && return 0; sleep 0.1; done
  return 1
}
wait_shown() {
  local i
  for i in $(seq 50); do [ -n "$(shown_of "$ZETTO_PID")" ] && return 0; sleep 0.1; done
  return 1
}
double_press() { xdotool key "$1"; sleep 0.3; xdotool key "$1"; }
set_kind() {
  printf '[PauseKey]\r\nKind=%s\r\nSS=1\r\n' "$1" >"$E2E_APP/zetto.ini"
}

# ---- kind 2: Pause twice within a second ----
set_kind 2
e2e_start
e2e_wait_window >/dev/null || e2e_fail "no window named Zetto"
sleep 0.5

double_press Pause
wait_hidden || e2e_fail "kind 2: Pause twice did not hide the window"
double_press Pause
wait_shown || e2e_fail "kind 2: Pause twice did not show the window"

# One press alone, and presses further apart than the window, do nothing.
xdotool key Pause; sleep 1.3; xdotool key Pause; sleep 1.3
[ -n "$(shown_of "$ZETTO_PID")" ] || e2e_fail "kind 2: presses 1.3 s apart hid the window"
# Each of those only re-recorded its moment; a press within the window of the last one pairs.
xdotool key Pause; sleep 0.3; xdotool key Pause
wait_hidden || e2e_fail "kind 2: a third press after a lone one did not hide"
double_press Pause
wait_shown || e2e_fail "kind 2: did not come back"

e2e_log "NumLock on"
xdotool key Num_Lock
double_press Pause
wait_hidden || e2e_fail "kind 2 with NumLock: did not hide"
double_press Pause
wait_shown || e2e_fail "kind 2 with NumLock: did not show"
xdotool key Num_Lock
e2e_stop
grep -q '^Kind=2' "$E2E_APP/zetto.ini" || e2e_fail "kind 2 not kept in the settings file"

# ---- kind 3: Shift tapped twice; typing capitals does not count ----
e2e_log "kind 3"
set_kind 3
e2e_start
e2e_wait_window >/dev/null || e2e_fail "kind 3: no window"
sleep 0.5
double_press shift
wait_hidden || e2e_fail "kind 3: two Shift taps did not hide the window"
# With the window away, capitals typed go elsewhere; none of them is a lone Shift.
xdotool type --delay 150 'ABC DEF'
sleep 1.5
double_press shift
wait_shown || e2e_fail "kind 3: two Shift taps did not show the window"
# Neither capitals typed nor Pause is this kind's hot key. Two Shift taps afterwards must hide the
# window: that proves the keys before them were handled (X delivers them in order) and that none
# of them toggled it.
xdotool type --delay 150 'GHI JKL MNO'
sleep 1.5
double_press shift
wait_hidden || e2e_fail "kind 3: typing capitals toggled the window"
double_press shift
wait_shown || e2e_fail "kind 3: two Shift taps did not show the window again"
double_press Pause
sleep 1
double_press shift
wait_hidden || e2e_fail "kind 3: Pause toggled the window"
e2e_stop

# ---- another program holds the Pause key ----
e2e_log "Pause held by another program"
holder="$E2E_DIR/holder"
mkdir -p "$holder/app" "$holder/runtime"
chmod 700 "$holder/runtime"
cp "$E2E_APP/zetto" "$holder/app/zetto"
printf '[PauseKey]\r\nKind=1\r\n' >"$holder/app/zetto.ini"
(cd "$holder/app" && XDG_RUNTIME_DIR="$holder/runtime" exec ./zetto) >"$holder/zetto.log" 2>&1 &
holder_pid=$!
E2E_PIDS+=($holder_pid)
for i in $(seq 100); do [ -n "$(shown_of "$holder_pid")" ] && break; sleep 0.1; done
[ -n "$(shown_of "$holder_pid")" ] || e2e_fail "the other program did not start"

set_kind 2
e2e_start
wait_shown || e2e_fail "Zetto did not start while the key was held elsewhere"
# The notice comes after the window shows; on a busy machine that can take a while.
for i in $(seq 100); do
    grep -q 'Pauseキーは他のプログラムが使用中' "$E2E_DIR/zetto.log" && break
    sleep 0.1
done
sleep 1
kill -0 "$ZETTO_PID" || e2e_fail "Zetto ended"
told=$(grep -c 'Pauseキーは他のプログラムが使用中' "$E2E_DIR/zetto.log" || true)
[ "$told" -eq 1 ] || e2e_fail "told $told times that the key is taken"
# The key goes to its holder, which hides its window on one press (kind 1): seeing that proves the
# press was handed out. Zetto's window stays, and the program goes on working.
xdotool key Pause
for i in $(seq 50); do [ -z "$(shown_of "$holder_pid")" ] && break; sleep 0.1; done
[ -z "$(shown_of "$holder_pid")" ] || e2e_fail "the holder of the key did not get Pause"
kill -0 "$ZETTO_PID" || e2e_fail "Zetto ended after Pause"
[ -n "$(shown_of "$ZETTO_PID")" ] || e2e_fail "Zetto's window went away"
told=$(grep -c 'Pauseキーは他のプログラムが使用中' "$E2E_DIR/zetto.log" || true)
[ "$told" -eq 1 ] || e2e_fail "told again after Pause"
e2e_stop
kill "$holder_pid" 2>/dev/null || true
e2e_log "ok"
