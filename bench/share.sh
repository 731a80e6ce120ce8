#!/usr/bin/env bash
# What sharing the week costs the real program on a private desktop (Xvfb, openbox, xcompmgr, a
# private session bus, fresh XDG folders), with the sprite reference at 30 fps measured in the
# same invocation so that a loaded machine shows as such:
#   show:   Share on the home page's week card pressed by xdotool PRESSES times, Escape between;
#           each "Share window shown in N ms" the program logs, from the press to the window's
#           first paint;
#   stalls: the program runs with WHISKERLY_STALL_REPORT_MS=16, so its hang watchdog logs every
#           turn of the main thread's loop that keeps it from waiting longer than 16 ms; the
#           turns logged from the first press to a second after the last Escape are the stalls;
#   memory: the resident memory before the first press and 30 s after the last window closed,
#           also split into what the program holds itself (anonymous) and the file pages it maps
#           (code, fonts), which the kernel shares with other programs and can drop.
#
#   bench/share.sh [BUILD_DIR (build/rel)] [DISPLAY (:502)]
#   PRESSES=10; SHARE_AT="918 560" is where the Share button sits in the home window that
#   openbox centres on the 1920 x 1080 screen.
#
# Targets: every show <= 300 ms; the main thread never stalls > 16 ms meanwhile; resident memory
# within 10 MB of before. The maker's main-thread part alone is timed by bench/ShareCardBench.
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
WHISKERLY_STALL_REPORT_MS=16 "$mewtide" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
pid=$!
sleep 5
"$mewtide" >/dev/null 2>&1 || true
for _ in $(seq 100); do grep -q 'Main window shown in' "$log" 2>/dev/null && break; sleep 0.1; done
sleep 3
before=$(process_rss_mb "$pid")
read -r before_anon before_file < <(process_rss_split_mb "$pid")
first_line=$(($(wc -l <"$log") + 1))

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
last_line=$(wc -l <"$log")
sleep 30
after=$(process_rss_mb "$pid")
read -r after_anon after_file < <(process_rss_split_mb "$pid")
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
mapfile -t stalls < <(sed -n "${first_line},${last_line}p" "$log" | grep -o 'Main thread busy for [0-9.]*' | awk '{ print $NF }')
longest=$(printf '%s\n' "${stalls[@]:-0}" | sort -g | tail -1)
if [[ ${#stalls[@]} -eq 0 ]]; then
  echo "main thread: no loop turn over 16 ms from the first press to the last close: PASS (target <= 16 ms)"
else
  echo "main thread: ${#stalls[@]} loop turns over 16 ms (${stalls[*]} ms), longest $longest ms: FAIL (target <= 16 ms)"; status=1
fi
growth=$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.1f", b - a }')
if awk -v g="$growth" 'BEGIN { exit !(g <= 10) }'; then
  echo "resident memory $before MB before, $after MB 30 s after the last close (+$growth MB): PASS (target <= 10 MB)"
else
  echo "resident memory $before MB before, $after MB 30 s after the last close (+$growth MB): FAIL (target <= 10 MB)"; status=1
fi
awk -v a0="$before_anon" -v a1="$after_anon" -v f0="$before_file" -v f1="$after_file" 'BEGIN {
  printf "  of which held by the program (anonymous) %.1f -> %.1f MB (%+.1f), file pages (code, fonts) %.1f -> %.1f MB (%+.1f)\n", a0, a1, a1 - a0, f0, f1, f1 - f0
}'
exit $status
