#!/usr/bin/env bash
# Typing Japanese through an input method, as a user of IBus with the Anthy engine does: the
# reading is shown as preedit in the memo, space converts, Return commits into the memo, and the
# candidate window opens at the caret and follows it down the text. On its own session bus and
# ibus-daemon, so nothing reaches the machine's input method. Skipped (77) where IBus or Anthy are
# not installed (scripts/bootstrap --optional installs them).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/input_method.sh"
command -v ibus-daemon >/dev/null && [ -f /usr/share/ibus/component/anthy.xml ] \
  && /usr/bin/python3 -c 'import gi' 2>/dev/null || { echo "SKIP: ibus, ibus-anthy or python3-gi missing"; exit 77; }
command -v dbus-daemon >/dev/null || { echo "SKIP: dbus-daemon missing"; exit 77; }
e2e_setup

e2e_private_bus
# The engine is a Python program started by the daemon: Debian's python3 must come first.
export PATH=/usr/bin:$PATH GSETTINGS_BACKEND=memory
ibus-daemon --xim=false --emoji-extension=disable --replace >"$E2E_DIR/ibus.log" 2>&1 &
E2E_PIDS+=($!)
for i in $(seq 100); do
  addr=$(ibus address 2>/dev/null || true)
  [ -n "$addr" ] && [ "$addr" != "(null)" ] && break
  sleep 0.1
done
[ -n "$addr" ] && [ "$addr" != "(null)" ] || im_fail "ibus-daemon did not start: $(cat "$E2E_DIR/ibus.log")"
export QT_IM_MODULE=ibus IBUS_ADDRESS=$addr

# Anthy starts in Latin input: Ctrl+J turns hiragana on.
im_anthy_on() {
  local i
  for i in $(seq 50); do ibus engine anthy 2>/dev/null && break; sleep 0.2; done
  [ "$(ibus engine 2>/dev/null)" = anthy ] || im_fail "the Anthy engine did not start"
  sleep 0.5
  xdotool key ctrl+j
  sleep 0.5
}
IM_TURN_ON=im_anthy_on
im_typing ibus-ui-gtk3
e2e_log "ok"
