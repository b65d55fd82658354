#!/usr/bin/env bash
# A schedule a minute ahead: its message box comes on time, the clock panel keeps ticking while the
# box is open, and answering it leaves the program running. The program's clock starts at a fixed
# moment shortly before the minute and runs on (libfaketime), so the minute really arrives.
E2E_NOW="2024-05-15 12:00:40"
source "$(dirname "$0")/lib.sh"
e2e_setup
keep_shots() { [ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_DIR"/zetto.log "$E2E_KEEP_SHOTS"/ 2>/dev/null; return 0; }
fail() { keep_shots; e2e_fail "$@"; }

# 12:01 with a one-minute alarm (due at start-up's minute), UTF-8 with a mark.
printf '\xef\xbb\xbf202405151201,01,0,0,0,20240515,打ち合わせ\r\n' > "$E2E_APP/Schedule.dat"
sed -i 's/打ち合わせ$/打ち合わせ,/' "$E2E_APP/Schedule.dat"

# Sounds as the settings dialog stores them: a 16-bit wave for the start-up balloon and the alarm,
# a 32-bit float one (which the decoder refuses) for the schedule. Neither may stop anything, also
# on a machine without a sound device.
python3 - "$E2E_DIR" <<'PY'
import struct, sys, wave
d = sys.argv[1]
with wave.open(d + "/beep.wav", "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000)
    w.writeframes(b"".join(struct.pack("<h", 8000 if (i // 10) % 2 else -8000) for i in range(1600)))
data = b"\0" * 3200
fmt = struct.pack("<HHIIHH", 3, 1, 8000, 32000, 4, 32)
with open(d + "/float.wav", "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
    f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data)
PY
printf '[Sound]\r\nTodayON=%s\r\nTodayOFF=%s\r\nAlarm=%s\r\nSchedule1=%s\r\n' \
  "$E2E_DIR/beep.wav" "$E2E_DIR/beep.wav" "$E2E_DIR/beep.wav" "$E2E_DIR/float.wav" > "$E2E_APP/zetto.ini"

e2e_start
win=$(e2e_wait_window) || fail "no window named Zetto"
xdotool windowactivate --sync "$win" 2>/dev/null || true
started=$(date +%s)

box=$(e2e_wait_window "メッセージ" 600) || true
[ -n "$box" ] || { e2e_shot "$E2E_DIR/no-box.png"; fail "no message box within a minute"; }
waited=$(( $(date +%s) - started ))
e2e_log "message box after ${waited}s"
# Due 20 s after the program's start (12:00:40 -> 12:01:00); the window took a few of those.
[ "$waited" -le 25 ] || fail "the message box came late (${waited}s)"
sleep 0.5
e2e_shot "$E2E_DIR/box.png"

# The clock panel sits at the top right of the main window: it must change while the box is open.
clock_shot() {
  import -window "$win" "$E2E_DIR/main.png" 2>/dev/null || true
  local w
  w=$(identify -format %w "$E2E_DIR/main.png")
  convert "$E2E_DIR/main.png" -crop "170x45+$((w - 170))+0" "$1"
}
clock_shot "$E2E_DIR/clock1.png"
sleep 2.2
clock_shot "$E2E_DIR/clock2.png"
e2e_shot "$E2E_DIR/later.png"
e2e_window_visible "メッセージ" || fail "the box closed by itself"
diff=$(compare -metric AE "$E2E_DIR/clock1.png" "$E2E_DIR/clock2.png" null: 2>&1 || true)
e2e_log "clock pixels changed: $diff"
[ "${diff%% *}" != "0" ] || fail "the clock stopped while the message box was open"

# OK closes it; the program goes on.
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
e2e_wait_gone '^メッセージ$' || fail "the box did not close on Return"
kill -0 "$ZETTO_PID" || fail "the program ended"
keep_shots
e2e_stop
e2e_log "ok"
