#!/usr/bin/env bash
# Reminders where the desktop has no tray (as under Xvfb): through the desktop's notification
# service on the session bus when one answers, through a small window of the program's own when
# the bus is missing or its service fails. A reminder is never silent and invisible.
# Debian's python3-dbus and python3-gi serve it (/usr/bin/python3: a python3 found first on the PATH may lack them).
# Each case runs on a private session bus (dbus-daemon) with a notification service of the test's
# own, so nothing reaches the machine's desktop.
E2E_NOW="2024-05-15 12:00:48"
source "$(dirname "$0")/lib.sh"
command -v dbus-daemon >/dev/null || e2e_fail "dbus-daemon is missing (install dbus-daemon)"
/usr/bin/python3 -c 'import dbus, gi' 2>/dev/null || e2e_fail "python3-dbus and python3-gi are missing"
e2e_setup

# 12:02 with a one-minute alarm: the start-up balloon lists it at once, the alarm comes at 12:01.
# Its name holds what a markup-reading service would swallow.
printf '\xef\xbb\xbf202405151202,01,0,0,0,20240515,A&B <会議>,\r\n' > "$E2E_APP/Schedule.dat"

start_service() {
  local log=$1; shift
  : >"$log"
  /usr/bin/python3 "$E2E_LIB_DIR/fake_notifications.py" "$log" "$@" >"$E2E_DIR/service.out" 2>&1 &
  E2E_PIDS+=($!)
  local i
  for i in $(seq 50); do grep -q ready "$E2E_DIR/service.out" 2>/dev/null && break; sleep 0.1; done
  grep -q ready "$E2E_DIR/service.out" || e2e_fail "notification service did not start: $(cat "$E2E_DIR/service.out")"
}

# Waits until the JSON log holds a call whose summary is $2; prints that line.
wait_notify() {
  local i line
  for i in $(seq "${3:-300}"); do
    line=$(grep -F "\"summary\": \"$2\"" "$1" | head -n1 || true)
    [ -n "$line" ] && { echo "$line"; return 0; }
    sleep 0.1
  done
  return 1
}

own_popups() { xdotool search --onlyvisible --name '^Zetto .' 2>/dev/null | wc -l; }

run_case() {
  local case=$1
  e2e_log "$case"
  local log="$E2E_DIR/$case.jsonl"
  case $case in
    service)
      e2e_private_bus; start_service "$log" ;;
    broken-service)
      e2e_private_bus; start_service "$log" --fail ;;
    no-bus)
      export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_DIR/no-such-bus" ;;
  esac
  rm -f "$E2E_APP"/zetto.ini
  e2e_start
  e2e_wait_window >/dev/null || e2e_fail "$case: no window named Zetto"

  case $case in
    service)
      today=$(wait_notify "$log" "本日の予定 [大安]") || e2e_fail "service: the start-up balloon did not reach the service"
      grep -qF 'A&amp;B &lt;会議&gt;' <<<"$today" || e2e_fail "service: schedule name not escaped for markup: $today"
      grep -qF '"app": "Zetto"' <<<"$today" || e2e_fail "service: not sent as Zetto: $today"
      alarm=$(wait_notify "$log" "1分前" 300) || e2e_fail "service: the alarm did not reach the service"
      grep -qF 'A&amp;B' <<<"$alarm" || e2e_fail "service: alarm without the schedule: $alarm"
      # Both reached the service; none of them needed the program's own window.
      [ "$(own_popups)" -eq 0 ] || e2e_fail "service: the program's own notice showed as well"
      ;;
    broken-service | no-bus)
      # The alarm is the positive event: its own window appears.
      e2e_wait_window "Zetto 1分前" 300 >/dev/null || { e2e_shot "$E2E_DIR/$case.png"; e2e_fail "$case: the alarm showed nowhere"; }
      if [ "$case" = broken-service ]; then
        wait_notify "$log" "1分前" 10 >/dev/null || e2e_fail "broken-service: the service was not asked first"
      fi
      ;;
  esac
  kill -0 "$ZETTO_PID" || e2e_fail "$case: the program ended"
  e2e_stop
}

for c in service broken-service no-bus; do run_case "$c"; done
e2e_log "ok"
