#!/usr/bin/env bash
# Start-up harness: exec -> first window mapped (X events), resident set two seconds later, and
# CPU over an idle stretch, for three programs taken in turn so that a busy machine weighs on all
# of them alike:
#   plain  - the yardstick, a Qt main window with 30 empty tabs and a tray icon
#   plainja - the same window drawing Japanese: tabs named in Japanese, a page of Japanese text in
#            the two faces a Japanese memo window uses; only compared with, as context (the
#            Japanese font files alone are megabytes of resident pages)
#   empty  - Zetto with an empty data folder
#   full   - Zetto with a ten-year data folder (bench/make-data-folder.py)
#   clock  - the plain window with a seconds clock in its status bar: only its idle CPU is
#            measured, the floor of any window that repaints a clock every second on this machine
# Prints the medians and the ratios full/plain, empty/plain and full/empty.
#
#   bench/startup/startup-harness.sh [-r ROUNDS] [-i IDLE_SECONDS] [-s SETTLE] [-z ZETTO] [-b BIN_DIR] [-o OLD]
#     ZETTO    the program to measure (default BIN_DIR/zetto); BIN_DIR (default build/bin) holds
#              zetto-plain-window and zetto-startup-probe
#     OLD      another build of the program (before a change), measured in the same rounds as
#              empty0 and full0, so that new/old ratios come from one run
#   SETTLE   seconds (default 10) between the resident-set reading and the idle stretch: Zetto's
#            caret blinks for ten seconds after the last input before it rests, as on GTK
#            desktops; the idle stretch measures the program at rest. -s 0 measures from two
#            seconds after the map, caret blinking included.
#   Runs on its own Xvfb display with no window manager, each Zetto with a private
#   XDG_RUNTIME_DIR and HOME.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=7
idle=20
settle=10
bin="$root/build/bin"
zetto=""
old=""
while getopts "r:i:s:z:b:o:" o; do
  case $o in
    r) rounds=$OPTARG ;;
    i) idle=$OPTARG ;;
    s) settle=$OPTARG ;;
    z) zetto=$OPTARG ;;
    b) bin=$OPTARG ;;
    o) old=$OPTARG ;;
    *) exit 2 ;;
  esac
done
zetto=${zetto:-$bin/zetto}
probe="$bin/zetto-startup-probe"
plain="$bin/zetto-plain-window"
for f in "$zetto" "$probe" "$plain"; do [ -x "$f" ] || { echo "missing: $f" >&2; exit 1; }; done

work=$(mktemp -d /tmp/zetto-startup.XXXXXX)
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/displayfd" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/displayfd")"
unset QT_QPA_PLATFORM

kinds="plain plainja empty full"
[ -n "$old" ] && kinds="$kinds empty0 full0"
for kind in $kinds clock; do
  mkdir -p "$work/$kind/app" "$work/$kind/runtime" "$work/$kind/home"
  chmod 700 "$work/$kind/runtime"
done
cp "$zetto" "$work/empty/app/zetto"
cp "$zetto" "$work/full/app/zetto"
if [ -n "$old" ]; then
  cp "$old" "$work/empty0/app/zetto"
  cp "$old" "$work/full0/app/zetto"
fi
# The sound module the program loads from beside itself on its first sound.
for kind in empty full empty0 full0; do
  p=$zetto
  case $kind in *0) p=$old ;; esac
  [ -n "$p" ] && [ -d "$work/$kind" ] && [ -f "$(dirname "$p")/zetto-sound.so" ] \
    && cp "$(dirname "$p")/zetto-sound.so" "$work/$kind/app/"
done
python3 "$root/bench/make-data-folder.py" "$work/full/app"
[ -n "$old" ] && cp -r "$work/full/app/." "$work/full0/app/" && cp "$old" "$work/full0/app/zetto"

run() {  # run KIND IDLE [SETTLE] -> "start_ms rss_kib idle_ms start_cpu_ms"
  local kind=$1 idle_s=$2 settle_s=${3:-0}
  local program=./zetto args=()
  [ "$kind" = plain ] && program=$plain
  [ "$kind" = plainja ] && program=$plain && args=(--japanese)
  [ "$kind" = clock ] && program=$plain && args=(--clock)
  (cd "$work/$kind/app" && XDG_RUNTIME_DIR="$work/$kind/runtime" HOME="$work/$kind/home" \
     "$probe" --idle "$idle_s" --settle "$settle_s" -- "$program" "${args[@]}")
}

# One start of each first: the files a first start writes (settings) do not count.
for kind in $kinds; do run "$kind" 0 >/dev/null; done

for kind in $kinds; do : >"$work/$kind.txt"; done
for r in $(seq "$rounds"); do
  for kind in $kinds; do run "$kind" 0 >>"$work/$kind.txt"; done
done
# The idle stretch once per program, after the start-up has settled.
if [ "$idle" -gt 0 ]; then
  for kind in $kinds clock; do
    [ "$kind" = plainja ] && continue
    run "$kind" "$idle" "$settle" | awk '{print $3}' >"$work/$kind.idle"
  done
fi

python3 - "$work" "$rounds" "$idle" "$settle" <<'PY'
import statistics, sys, os
work, rounds, idle, settle = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
if idle:
    print("idle stretches: %d s, from %d s after the window was mapped" % (idle, 2 + settle))
med = {}
clock_idle = None
p = os.path.join(work, "clock.idle")
if os.path.exists(p):
    clock_idle = float(open(p).read().split()[0])
    print("clock  idle CPU %.1f ms / %d s (the plain window with a seconds clock)" % (clock_idle, idle))
for kind in ("plain", "plainja", "empty", "full", "empty0", "full0"):
    if not os.path.exists(os.path.join(work, kind + ".txt")):
        continue
    rows = [l.split() for l in open(os.path.join(work, kind + ".txt")) if l.strip()]
    start = statistics.median(float(r[0]) for r in rows)
    cpu = statistics.median(float(r[3]) for r in rows)
    rss = statistics.median(float(r[1]) for r in rows) / 1024
    idle_ms = None
    p = os.path.join(work, kind + ".idle")
    if os.path.exists(p):
        idle_ms = float(open(p).read().split()[0])
    med[kind] = (start, rss, idle_ms, cpu)
    print("%-7s start %7.1f ms (CPU %5.0f ms)   RSS %6.1f MiB   idle CPU %s   (%d rounds)" % (
        kind, start, cpu, rss, "%.1f ms / %d s" % (idle_ms, idle) if idle_ms is not None else "-", len(rows)))
for a, b in (("full", "plain"), ("empty", "plain"), ("full", "empty"), ("full0", "plain"),
             ("empty0", "plain"), ("full", "full0"), ("empty", "empty0"), ("plainja", "plain"),
             ("full", "plainja"), ("empty", "plainja")):
    if a not in med or b not in med:
        continue
    print("%s/%s: start %.2fx  start CPU %.2fx  RSS %.2fx" % (
        a, b, med[a][0] / med[b][0], med[a][3] / med[b][3], med[a][1] / med[b][1]))
if clock_idle:
    for kind in ("empty", "full", "empty0", "full0"):
        if kind in med and med[kind][2] is not None:
            print("%s/clock: idle CPU %.2fx" % (kind, med[kind][2] / clock_idle))
PY
