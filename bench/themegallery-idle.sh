#!/usr/bin/env bash
# Idle cost of the design kit: runs tools/themegallery under Xvfb with openbox and xcompmgr on a
# private session bus, waits until the grow-in and the spotlight flash are over, then measures
# the process's CPU time and wake-ups (voluntary context switches of all its threads).
# Usage: bench/themegallery-idle.sh BUILD_DIR [DISPLAY_NUMBER] [SECONDS]
set -euo pipefail
build=${1:?build folder}
display=:${2:-61}
seconds=${3:-10}
gallery="$build/tools/themegallery/themegallery"
[[ -x "$gallery" ]] || { echo "no $gallery; build the themegallery target" >&2; exit 1; }

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
sleep 1
export DISPLAY=$display
read -r bus_address bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd' ')
pids+=("$bus_pid")
export DBUS_SESSION_BUS_ADDRESS=$bus_address
openbox >/dev/null 2>&1 & pids+=($!)
sleep 0.5
xcompmgr -c >/dev/null 2>&1 & pids+=($!)
sleep 0.5
QT_QPA_PLATFORM=xcb "$gallery" >/dev/null 2>&1 & gallery_pid=$!
pids+=("$gallery_pid")
sleep 4  # the reveal ends at 1 s, the flash at 2.75 s

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$gallery_pid/stat"; }
wakeups() { cat /proc/"$gallery_pid"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
cpu0=$(cpu); wake0=$(wakeups)
sleep "$seconds"
cpu1=$(cpu); wake1=$(wakeups)
awk -v c=$((cpu1 - cpu0)) -v w=$((wake1 - wake0)) -v t="$ticks" -v s="$seconds" \
  'BEGIN { printf "idle over %d s: CPU %.3f %% of one core (%d ticks), %.2f wake-ups/s\n", s, 100 * c / t / s, c, w / s }'
