#!/usr/bin/env bash
# The tray panel of the real program, on a private desktop (Xvfb, openbox, xcompmgr, a private
# session bus, fresh XDG folders) with trayer as the tray, the cat hidden from launch
# ("perf.scenario" hidden), so the tray's own cost shows:
#   closed: the icon docked, the panel never opened, measured over WINDOW seconds;
#   openings: xdotool clicks the icon OPENINGS times, each opening closed with Escape; the
#             program logs "Status panel shown in N ms" (activation to the end of the first
#             paint) and the resident memory is read after the first and the last opening;
#   open:     the panel left open after the last opening (its clock ticking), over WINDOW.
# The plainest Qt animation (sprite-reference at 30 fps) runs in the same invocation, so the CPU
# ratios hold on a loaded machine; the absolute figures do not.
#
#   bench/status-panel.sh [BUILD_DIR (build/release)] [DISPLAY (:24)]
#   OPENINGS=20 SETTLE=35 WINDOW=30 by default.
#
# Targets: every opening <= 100 ms, the first as the later ones; closed <= 0.02 x the reference
# and <= 1 wake-up/s beyond the design's timers (presence 2 s, rescue 3 s); open on a quiet day
# <= 0.05 x the reference.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
display=${2:-:24}
openings=${OPENINGS:-20}
settle=${SETTLE:-35}
window=${WINDOW:-30}
source "$here/lib/desktop.sh"
bench_programs "$build" xdotool trayer xwininfo
desktop_start "$display"
trayer --edge top --align right --widthtype request --height 24 --SetDockType true --SetPartialStrut true \
  >"$DESKTOP_TMP/trayer.log" 2>&1 &
DESKTOP_PIDS+=($!)


ref_run=$(reference_run "$window")
echo "reference-30: run time $ref_run s"

mkdir -p "$XDG_CONFIG_HOME/Whiskerly"
desktop_settings hidden
out="$DESKTOP_TMP/mewtide.out"
QT_LOGGING_RULES="Whiskerly.popover.info=true" "$mewtide" >"$out" 2>&1 &
pid=$!
place=
for _ in $(seq 100); do place=$(icon_place); [[ -n $place ]] && break; sleep 0.1; done
[[ -n $place ]] || { echo "the icon never docked" >&2; exit 1; }
read -r ix iy iw ih <<<"$place"
echo "icon docked at $ix,$iy (${iw}x$ih)"

read -r closed_run closed_wakeups closed_rss < <(measure_run_window "$pid" "$settle" "$window")

shown() { grep -c 'Status panel shown in' "$out" || true; }
rss_first= rss_last=
for i in $(seq "$openings"); do
  xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
  for _ in $(seq 50); do (($(shown) >= i)) && break; sleep 0.05; done
  (($(shown) >= i)) || { echo "opening $i did not show the panel" >&2; exit 1; }
  sleep 0.3
  ((i == 1)) && rss_first=$(process_rss_mb "$pid")
  ((i == openings)) && { rss_last=$(process_rss_mb "$pid"); break; }
  xdotool key Escape
  sleep 0.3
done
read -r open_run open_wakeups _ < <(measure_run_window "$pid" 1 "$window")
xdotool key Escape
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

times=$(sed -n 's/.*Status panel shown in \([0-9]*\) ms.*/\1/p' "$out")
first=$(head -1 <<<"$times")
later_max=$(tail -n +2 <<<"$times" | sort -n | tail -1)
later_median=$(tail -n +2 <<<"$times" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
awk -v r="$ref_run" -v cr="$closed_run" -v cw="$closed_wakeups" -v orr="$open_run" -v ow="$open_wakeups" \
    -v f="$first" -v lm="$later_median" -v lx="$later_max" -v n="$openings" -v r1="$rss_first" -v rn="$rss_last" \
    -v rc="$closed_rss" 'BEGIN {
  printf "closed, docked: %.4f s (%.4f x), %.2f wake-ups/s, %s MB\n", cr, cr / r, cw, rc
  printf "openings: first %s ms, later median %s ms, max %s ms (target <= 100 ms)\n", f, lm, lx
  printf "resident memory: %s MB after the 1st opening, %s MB after the %dth\n", r1, rn, n
  printf "open: %.4f s (%.4f x, target <= 0.05 x), %.2f wake-ups/s\n", orr, orr / r, ow
}'
