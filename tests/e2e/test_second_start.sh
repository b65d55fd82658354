#!/usr/bin/env bash
# A second start brings the running program's window forward, whether it was minimised (the close
# box without a tray) or buried under another window, and then ends by itself.
source "$(dirname "$0")/lib.sh"
e2e_setup

e2e_start
win=$(e2e_wait_window) || e2e_fail "no window named Zetto"
xdotool windowactivate --sync "$win" 2>/dev/null || true

# On top: the highest normal client in the window manager's stacking order (notices that stay
# above everything are passed over), and the active window.
on_top() {
  local w top=""
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do
    case "$(xprop -id "$w" _NET_WM_STATE 2>/dev/null)" in *_ABOVE*) continue ;; esac
    top=$w
  done
  [ -n "$top" ] && [ "$((top))" -eq "$1" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}
shown() {
  e2e_window_visible || return 1
  case "$(xprop -id "$1" _NET_WM_STATE 2>/dev/null)" in *HIDDEN*) return 1 ;; esac
}

second_start() {
  local rc=0 t0=$SECONDS
  (cd "$E2E_APP" && timeout 15 ./zetto) >"$E2E_DIR/second.log" 2>&1 || rc=$?
  [ "$rc" -eq 0 ] || e2e_fail "second start exited with $rc: $(cat "$E2E_DIR/second.log")"
  [ $((SECONDS - t0)) -le 6 ] || e2e_fail "second start took $((SECONDS - t0)) s"
  kill -0 "$ZETTO_PID" || e2e_fail "the first program ended"
}

wait_forward() {
  local i
  for i in $(seq 50); do
    shown "$win" && on_top "$win" && return 0
    sleep 0.1
  done
  e2e_shot "$E2E_DIR/fail.png"
  e2e_fail "$1: window not brought forward (state: $(xprop -id "$win" _NET_WM_STATE), active $(xdotool getactivewindow))"
}

for how in minimised buried; do
  e2e_log "$how"
  case $how in
    minimised)
      # The close box: into the tray, or minimised where there is none.
      xdotool key --window "$win" alt+F4
      for i in $(seq 50); do shown "$win" || break; sleep 0.1; done
      shown "$win" && e2e_fail "window still shown after its close box"
      ;;
    buried)
      xmessage -geometry 1280x800+0+0 -name cover 'a window over Zetto' &
      E2E_PIDS+=($!)
      cover=$(e2e_wait_window cover 50) || e2e_fail "no covering window"
      xdotool windowactivate --sync "$cover" 2>/dev/null || true
      for i in $(seq 50); do on_top "$cover" && break; sleep 0.1; done
      on_top "$cover" || e2e_fail "covering window not on top"
      ;;
  esac
  second_start
  wait_forward "$how"
  [ "$(xdotool search --onlyvisible --name '^Zetto$' | wc -l)" -eq 1 ] || e2e_fail "a second window appeared"
done

e2e_stop
e2e_log "ok"
