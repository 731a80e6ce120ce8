#!/usr/bin/env bash
# What drawing the cat costs, against the plainest animation Qt can show: each program runs
# alone on a private desktop (Xvfb, openbox, xcompmgr, a private bus, fresh XDG folders), is
# left to settle for 10 s and measured over 60 s: CPU from /proc/PID/stat, wake-ups from
# context switches, resident memory. The reference runs in the same invocation, so the ratios
# hold even on a loaded machine; the absolute figures do not.
#
#   bench/sprite-cpu.sh [BUILD_DIR (build/release)] [DISPLAY (:22)]
#
# Targets: CPU per drawn frame of the walk forced to 30 fps <= 1.0 x the reference at 30 fps;
# idle at its clips' rates <= 0.35 x; the 4 fps cap <= 0.15 x; paused <= 0.02 x with no
# wake-ups from the view; resident memory <= 50 MB.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
display=${2:-:22}
settle=${SETTLE:-10}
window=${WINDOW:-60}
bin=$build/bench/sprite
for program in sprite-reference sprite-cat; do
  [[ -x $bin/$program ]] || { echo "no $bin/$program; build it first" >&2; exit 1; }
done
source "$here/lib/desktop.sh"
desktop_start "$display"
log=$(mktemp)

# run NAME PROGRAM ARGS...: prints "NAME cpu wakeups rss frames_in_window". The view paints
# only when the picture changes; a forced rate plays the clip at that rate, so the walk forced
# to 30 draws a new frame on every tick, as the reference does.
# Wake-ups can come out below 0 when an idle pool thread ends inside the window.
run() {
  local name=$1; shift
  local total=$((settle + window + 2))
  "$@" --seconds "$total" 2>"$log" &
  local pid=$!
  local figures
  figures=$(measure_window "$pid" "$settle" "$window")
  wait "$pid" || true
  local painted
  painted=$(awk '/frames painted:/ { print $3 }' "$log" | tail -1)
  # Paints are steady once settled: the window's share of the whole run.
  awk -v n="$name" -v f="$figures" -v p="${painted:-0}" -v w="$window" -v t="$total" \
    'BEGIN { split(f, a, " "); printf "%s %s %s %s %.0f\n", n, a[1], a[2], a[3], p * w / t }'
}

results=$(
  run reference-30 "$bin/sprite-reference" --fps 30
  run reference-4 "$bin/sprite-reference" --fps 4
  run walk-forced-30 "$bin/sprite-cat" --pose walk --force-fps 30
  run walk "$bin/sprite-cat" --pose walk
  run idle "$bin/sprite-cat" --pose idle
  run idle-cap-4 "$bin/sprite-cat" --pose idle --fps-cap 4
  run paused "$bin/sprite-cat" --pose idle --paused
)
rm -f "$log"

echo "settle ${settle} s, window ${window} s"
echo "$results" | awk '
  BEGIN { printf "%-16s %9s %10s %8s %8s %10s\n", "run", "cpu_s", "wakeups/s", "rss_mb", "frames", "ms/frame" }
  { cpu[$1] = $2; wake[$1] = $3; rss[$1] = $4; frames[$1] = $5
    printf "%-16s %9.3f %10.2f %8.1f %8d %10.3f\n", $1, $2, $3, $4, $5, ($5 > 0 ? 1000 * $2 / $5 : 0) }
  END {
    ref = cpu["reference-30"]; refFrame = frames["reference-30"] > 0 ? ref / frames["reference-30"] : 0
    walkFrame = frames["walk-forced-30"] > 0 ? cpu["walk-forced-30"] / frames["walk-forced-30"] : 0
    printf "\nratios against reference-30 (target)\n"
    natural = frames["walk"] > 0 ? cpu["walk"] / frames["walk"] : 0
    if (refFrame > 0) printf "  cpu per drawn frame, walk forced to 30 fps: %.3f (<= 1.0)\n", walkFrame / refFrame
    if (refFrame > 0) printf "  cpu per drawn frame, walk at its own rate:  %.3f\n", natural / refFrame
    if (ref > 0) printf "  cpu per second, walk forced to 30 fps:      %.3f\n", cpu["walk-forced-30"] / ref
    if (ref > 0) {
      printf "  idle at its clips rates:                   %.3f (<= 0.35)\n", cpu["idle"] / ref
      printf "  idle with the 4 fps cap:                   %.3f (<= 0.15)\n", cpu["idle-cap-4"] / ref
      printf "  paused:                                    %.3f (<= 0.02), %.2f wake-ups/s\n", cpu["paused"] / ref, wake["paused"]
    }
    worst = 0; for (r in rss) if (r != "reference-30" && r != "reference-4" && rss[r] > worst) worst = rss[r]
    printf "  largest cat resident memory:               %.1f MB (<= 50)\n", worst
  }'
