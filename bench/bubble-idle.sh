#!/usr/bin/env bash
# Cost of a reminder bubble at the cat: runs tools/bubbledesk on a private desktop (Xvfb,
# openbox, xcompmgr, a private session bus), lets the drawn bubble grow in, measures CPU and
# wake-ups while it floats, takes it down, and measures again once it has gone. A second run
# without art gives the memory the decoded theme adds. Prints the art load and show times the
# program measured itself.
# Usage: bench/bubble-idle.sh BUILD_DIR [DISPLAY_NUMBER] [SECONDS]
set -euo pipefail
build=${1:?build folder}
display=:${2:-62}
seconds=${3:-5}
desk="$build/tools/bubbledesk/bubbledesk"
[[ -x "$desk" ]] || { echo "no $desk; build the bubbledesk target" >&2; exit 1; }
source "$(dirname "$0")/lib/desktop.sh"
desktop_start "$display"

# run_desk OUT ARGS...: starts bubbledesk, waits for its "shown" line; sets desk_pid.
run_desk() {
  local out=$1; shift
  "$desk" "$@" >"$out" 2>/dev/null &
  desk_pid=$!
  DESKTOP_PIDS+=("$desk_pid")
  for _ in $(seq 100); do grep -q '^shown' "$out" && return 0; sleep 0.05; done
  echo "bubbledesk did not show its bubble" >&2; exit 1
}

# The pointer away from the bubble, so the float is not held.
xdotool mousemove 5 5 2>/dev/null || true
settle=2          # grow-in 0.35 s, text by 0.5 s, then only the float
close_after=$((settle + seconds + 1))
out=$(mktemp)
run_desk "$out" --close-after "$close_after"
read -r cpu wake rss < <(measure_window "$desk_pid" "$settle" "$seconds")
sleep $((close_after - settle - seconds + 1))  # closed, leave played out
read -r cpu2 wake2 rss2 < <(measure_window "$desk_pid" 0.5 "$seconds")
timing=$(grep '^timing' "$out")
kill "$desk_pid"; wait "$desk_pid" 2>/dev/null || true

run_desk "$out" --no-art
sleep "$settle"
rss_cloud=$(process_rss_mb "$desk_pid")
kill "$desk_pid"; wait "$desk_pid" 2>/dev/null || true
rm -f "$out"

awk -v c="$cpu" -v w="$wake" -v c2="$cpu2" -v w2="$wake2" -v s="$seconds" -v r="$rss" -v rc="$rss_cloud" \
  -v t="$timing" 'BEGIN {
    printf "floating drawn bubble: CPU %.1f %% of one core, %.1f wake-ups/s over %d s\n", 100 * c / s, w, s
    printf "after it closed:       CPU %.1f %% of one core, %.1f wake-ups/s over %d s\n", 100 * c2 / s, w2, s
    printf "resident: %.1f MB with the drawn bubble, %.1f MB with the cloud (no art)\n", r, rc
    printf "%s\n", t
  }'
