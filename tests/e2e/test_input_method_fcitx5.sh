#!/usr/bin/env bash
# Typing Japanese through Fcitx 5 with the Anthy engine, as its users do: the reading is shown as
# preedit in the memo, space converts, Return commits into the memo, and the candidate window
# opens at the caret and follows it down the text. On its own session bus, configuration folder
# and fcitx5, so nothing reaches the machine's input method. Skipped (77) where Fcitx 5, its Qt 6
# module or Anthy are not installed (scripts/bootstrap --optional installs them).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/input_method.sh"
command -v fcitx5 >/dev/null && command -v fcitx5-remote >/dev/null \
  && ls /usr/lib/*/fcitx5/anthy.so >/dev/null 2>&1 \
  && ls /usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so >/dev/null 2>&1 \
  || { echo "SKIP: fcitx5, fcitx5-anthy or fcitx5-frontend-qt6 missing"; exit 77; }
command -v dbus-daemon >/dev/null || { echo "SKIP: dbus-daemon missing"; exit 77; }
e2e_setup

e2e_private_bus
# A profile of its own: an English keyboard and Anthy, no other add-on that could reach outside.
export XDG_CONFIG_HOME="$E2E_DIR/config" XDG_DATA_HOME="$E2E_DIR/data"
mkdir -p "$XDG_CONFIG_HOME/fcitx5" "$XDG_DATA_HOME"
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=anthy

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=anthy
Layout=

[GroupOrder]
0=Default
PROFILE
fcitx5 --disable=all --enable=anthy,dbus,dbusfrontend,xim,classicui,keyboard,xcb,imselector \
  >"$E2E_DIR/fcitx5.log" 2>&1 &
E2E_PIDS+=($!)
for i in $(seq 100); do fcitx5-remote >/dev/null 2>&1 && break; sleep 0.1; done
fcitx5-remote >/dev/null 2>&1 || im_fail "fcitx5 did not start: $(cat "$E2E_DIR/fcitx5.log")"
export QT_IM_MODULE=fcitx

# Anthy is the profile's input method; switching Fcitx on gives it to the focused memo.
im_fcitx_on() {
  local i
  for i in $(seq 50); do
    fcitx5-remote -o 2>/dev/null || true
    [ "$(fcitx5-remote 2>/dev/null)" = 2 ] && break
    sleep 0.2
  done
  [ "$(fcitx5-remote 2>/dev/null)" = 2 ] || im_fail "Fcitx 5 did not turn on: $(cat "$E2E_DIR/fcitx5.log")"
  [ "$(fcitx5-remote -n 2>/dev/null)" = anthy ] || im_fail "the input method is $(fcitx5-remote -n), not anthy"
  sleep 0.5
}
IM_TURN_ON=im_fcitx_on
im_typing fcitx
e2e_log "ok"
