# Shared helpers for tests that run the real program as a user would: their own Xvfb display, a
# window manager, a copy of the program in an empty folder, xdotool for input.
# Usage: source lib.sh; e2e_setup; ...; the EXIT trap cleans up.
set -euo pipefail

E2E_BIN_DIR=${E2E_BIN_DIR:?set E2E_BIN_DIR to build/bin}
# xdotool types Japanese only in a UTF-8 locale.
case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
  *UTF-8* | *utf8* | *UTF8* | *utf-8*) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac
E2E_PIDS=()

e2e_fail() { echo "FAIL: $*" >&2; exit 1; }
e2e_log() { echo "-- $*"; }

e2e_cleanup() {
  local p
  for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${E2E_PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  [ -n "${E2E_DIR:-}" ] && rm -rf "$E2E_DIR"
  return 0
}

# Starts Xvfb on a free display and openbox on it; copies the program into $E2E_APP.
e2e_setup() {
  E2E_DIR=$(mktemp -d /tmp/zetto-e2e.XXXXXX)
  trap e2e_cleanup EXIT
  E2E_APP="$E2E_DIR/app"
  mkdir -p "$E2E_APP" "$E2E_DIR/runtime"
  chmod 700 "$E2E_DIR/runtime"
  cp "$E2E_BIN_DIR/zetto" "$E2E_APP/zetto"
  # The sound module the program loads from beside itself.
  cp "$E2E_BIN_DIR/zetto-sound.so" "$E2E_APP/" 2>/dev/null || true
  export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
  export HOME="$E2E_DIR/home"
  mkdir -p "$HOME"
  unset QT_QPA_PLATFORM
  local fdfile="$E2E_DIR/displayfd"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fdfile" 2>/dev/null &
  E2E_PIDS+=($!)
  local i
  for i in $(seq 100); do [ -s "$fdfile" ] && break; sleep 0.05; done
  [ -s "$fdfile" ] || e2e_fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$fdfile")"
  openbox >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  sleep 0.5
}

# The program's clock in these tests: a fixed moment that goes on ticking (libfaketime, from the
# faketime package), so no test depends on the day it runs. E2E_NOW picks another moment.
E2E_NOW=${E2E_NOW:-2024-05-15 12:00:00}
E2E_FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1

# Starts the copied program in the background; sets ZETTO_PID.
e2e_start() {
  [ -f "$E2E_FAKETIME_LIB" ] || e2e_fail "libfaketime is missing (install the faketime package)"
  # Only the wall clock is moved; timers keep the real monotonic clock.
  (cd "$E2E_APP" && LD_PRELOAD="$E2E_FAKETIME_LIB" FAKETIME="@$E2E_NOW" FAKETIME_DONT_FAKE_MONOTONIC=1 \
     exec ./zetto "$@") >"$E2E_DIR/zetto.log" 2>&1 &
  ZETTO_PID=$!
  E2E_PIDS+=($ZETTO_PID)
}

# Waits until a visible window named exactly "Zetto" (or $1) exists, for up to $2 tenths of a
# second (10 s); prints its id.
e2e_wait_window() {
  local name=${1:-Zetto} tries=${2:-100} i id
  for i in $(seq "$tries"); do
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

e2e_window_visible() {
  xdotool search --onlyvisible --name "^${1:-Zetto}\$" >/dev/null 2>&1
}

# Ends the program as the session end does and checks the exit code.
e2e_stop() {
  kill -TERM "$ZETTO_PID"
  local rc=0
  wait "$ZETTO_PID" || rc=$?
  [ "$rc" -eq 0 ] || e2e_fail "exit code after SIGTERM was $rc"
}

# Types text that holds non-ASCII characters. xdotool maps a spare key code to each such character
# just before it sends it; on a busy machine the key can arrive before the mapping and the
# character is lost. One character a call, with a pause, gives the mapping time.
e2e_type_slowly() {
  local ch
  # Split into characters by Python: the shell would split by bytes in the C locale.
  while IFS= read -r ch; do
    xdotool type --delay 120 "$ch"
    sleep 0.15
  done < <(python3 -c 'import sys; print("\n".join(sys.argv[1]))' "$1")
}

e2e_shot() { import -window root "$1" 2>/dev/null || true; }

# Looks at a screenshot (see img.py): e2e_img current|dark|red|colour PNG x0 y0 x1 y1 [r g b].
E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
e2e_img() { python3 "$E2E_LIB_DIR/img.py" "$@"; }

# A window's client rectangle on the screen: sets WX WY WW WH (xwininfo: xdotool's position
# counts the frame of some window managers twice).
e2e_geometry() {
  local info
  info=$(xwininfo -id "$1")
  WX=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  WY=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  WW=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  WH=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
}

# Waits until no visible window's name matches the pattern; false after 5 seconds.
e2e_wait_gone() {
  local i
  for i in $(seq 50); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Starts a session bus of the test's own (dbus-daemon) and points DBUS_SESSION_BUS_ADDRESS at it,
# so nothing the program says on the bus reaches the machine's desktop.
e2e_private_bus() {
  local addr="$E2E_DIR/bus-address.$RANDOM" i
  dbus-daemon --session --nofork --print-address=3 3>"$addr" 2>/dev/null &
  E2E_PIDS+=($!)
  for i in $(seq 50); do [ -s "$addr" ] && break; sleep 0.1; done
  [ -s "$addr" ] || e2e_fail "dbus-daemon did not start"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$addr")
}
