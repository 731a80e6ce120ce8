#!/usr/bin/env bash
# What sharing the week costs the real program on a private desktop (Xvfb, openbox, xcompmgr, a
# private session bus, fresh XDG folders), with the sprite reference at 30 fps measured in the
# same invocation so that a loaded machine shows as such:
#   show:   Share on the home page's week card pressed by xdotool PRESSES times, Escape between;
#           each "Share window shown in N ms" the program logs, from the press to the window's
#           first paint;
#   memory: the resident memory before the first press and 30 s after the last window closed.
#
#   bench/share.sh [BUILD_DIR (build/rel)] [DISPLAY (:502)]
#   PRESSES=10; SHARE_AT="918 560" is where the Share button sits in the home window that
#   openbox centres on the 1920 x 1080 screen.
#
# Targets: every show <= 300 ms; resident memory within 10 MB of before.
# Not measured here: the main thread's longest stall (the maker's main-thread part is timed by
# bench/ShareCardBench, target <= 10 ms).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/rel}
display=${2:-:502}
presses=${PRESSES:-10}
read -r share_x share_y <<<"${SHARE_AT:-918 560}"
source "$here/lib/desktop.sh"
bench_programs "$build" xdotool
desktop_start "$display"
export HOME="$DESKTOP_TMP/home"
mkdir -p "$HOME/Downloads"
log="$XDG_DATA_HOME/Whiskerly/mewtide.log"
prefs="$XDG_CONFIG_HOME/Whiskerly/Mewtide.json"

ref_run=$(reference_run 10)

mkdir -p "$XDG_CONFIG_HOME/Whiskerly"
desktop_settings hidden
"$mewtide" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
pid=$!
sleep 5
"$mewtide" >/dev/null 2>&1 || true
for _ in $(seq 100); do grep -q 'Main window shown in' "$log" 2>/dev/null && break; sleep 0.1; done
sleep 3
before=$(process_rss_mb "$pid")

for i in $(seq "$presses"); do
  xdotool mousemove "$share_x" "$share_y" click 1
  for _ in $(seq 50); do
    [[ $(grep -c 'Share window shown in' "$log" 2>/dev/null || true) -ge $i ]] && break
    sleep 0.1
  done
  sleep 1
  xdotool key Escape
  sleep 1
done
sleep 30
after=$(process_rss_mb "$pid")
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

mapfile -t shows < <(grep -o 'Share window shown in [0-9]*' "$log" | awk '{ print $NF }')
echo "reference (sprite at 30 fps, 10 s): ${ref_run} s of run time"
echo "shows: ${#shows[@]} of $presses: ${shows[*]:-none} ms"
worst=$(printf '%s\n' "${shows[@]:-}" | sort -n | tail -1)
status=0
if [[ ${#shows[@]} -ne $presses || -z $worst || $worst -gt 300 ]]; then
  echo "share window shown in at most ${worst:-?} ms: FAIL (target <= 300 ms, every press)"; status=1
else
  echo "share window shown in at most $worst ms: PASS (target <= 300 ms)"
fi
growth=$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.1f", b - a }')
if awk -v g="$growth" 'BEGIN { exit !(g <= 10) }'; then
  echo "resident memory $before MB before, $after MB 30 s after the last close (+$growth MB): PASS (target <= 10 MB)"
else
  echo "resident memory $before MB before, $after MB 30 s after the last close (+$growth MB): FAIL (target <= 10 MB)"; status=1
fi
exit $status
