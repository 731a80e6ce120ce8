#!/usr/bin/env bash
# The art's memory comes back: tools/artgallery (all art, light and dark) on a private desktop
# starts with its window closed; the window is opened, its animations play, one is replayed
# under the pointer, then it is closed. Within 30 s of the close the resident memory must be
# back within 10 MB of before it opened; once the animations have finished the program must
# sleep (at most one wake-up a second over 5 s, the pointer still). Exit status 1 when either
# fails.
# Usage: bench/art-memory.sh BUILD_DIR [DISPLAY_NUMBER]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:?build folder}
gallery="$build/tools/artgallery/artgallery"
[[ -x "$gallery" ]] || { echo "no $gallery; build the artgallery target" >&2; exit 1; }
source "$root/bench/lib/desktop.sh"
desktop_start ":${2:-93}"

fifo="$DESKTOP_TMP/input"
mkfifo "$fifo"
"$gallery" --closed <"$fifo" >"$DESKTOP_TMP/gallery.log" 2>&1 &
pid=$!
DESKTOP_PIDS+=("$pid")
exec 3>"$fifo"
say() { echo "$1" >&3; }

sleep 3
[[ -d /proc/$pid ]] || { cat "$DESKTOP_TMP/gallery.log" >&2; echo "art-memory: artgallery did not start" >&2; exit 1; }
before=$(process_rss_mb "$pid")
say open
# The longest sequence, 19 frames at 5 fps twice, ends 7.6 s after the window shows.
sleep 9
opened=$(process_rss_mb "$pid")
read -r run wakeups _ < <(measure_run_window "$pid" 0 5)
xdotool mousemove 1500 620; sleep 0.2; xdotool mousemove 1520 640
sleep 4
say close
after=""
for i in $(seq 30); do
  sleep 1
  after=$(process_rss_mb "$pid")
  awk -v a="$after" -v b="$before" 'BEGIN { exit !(a - b <= 10) }' && break
done
say quit
exec 3>&-

echo "RSS before opening: $before MB; open, played: $opened MB; closed: $after MB after ${i} s"
echo "played out, 5 s: ${run} s run time, ${wakeups} wake-ups/s"
ok=0
awk -v a="$after" -v b="$before" 'BEGIN { exit !(a - b <= 10) }' || { echo "art-memory: the memory did not come back" >&2; ok=1; }
awk -v w="$wakeups" 'BEGIN { exit !(w <= 1) }' || { echo "art-memory: finished animations still wake the program" >&2; ok=1; }
exit $ok
