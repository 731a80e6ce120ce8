#!/usr/bin/env bash
# The desktop cat in the real program: each run starts the built program on a private desktop
# (Xvfb, openbox, xcompmgr, a private session bus, fresh XDG folders) and reads, from its log,
# the milliseconds from the process's start to "Cat visible" and the main thread's share of the
# launch self-checks ("Self-checks took"); after the cat has settled it
# measures CPU and wake-ups over a window and the resident memory with one look decoded. The
# plainest Qt animation (sprite-reference at 30 fps) is measured in the same invocation, so the
# CPU ratio holds on a loaded machine.
#
#   bench/mewtide-cat.sh BUILD_DIR [DISPLAY_NUMBER (:96)] [RUNS (3)]
#   SETTLE=10 WINDOW=30 by default; BUILD_DIR holds both the program and bench/sprite.
#
# Targets: process start to the "Cat visible" line <= 500 ms; the self-checks <= 5 ms of the main
# thread; resident memory <= 50 MB; the living cat <= 0.35 x the reference's CPU.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}
display=:${2:-96}
runs=${3:-3}
settle=${SETTLE:-10}
window=${WINDOW:-30}
# MEWTIDE names another program to measure, e.g. an installed one: PREFIX/bin/mewtide.
mewtide=${MEWTIDE:-$build/Sources/WhiskerlyApp/mewtide}
reference="$build/bench/sprite/sprite-reference"
for program in "$mewtide" "$reference"; do
  [[ -x $program ]] || { echo "no $program; build it first" >&2; exit 1; }
done
source "$here/lib/desktop.sh"
desktop_start "$display"

"$reference" --fps 30 --seconds $((settle + window + 2)) >/dev/null 2>&1 &
ref=$!
read -r ref_cpu ref_wake ref_rss < <(measure_window "$ref" "$settle" "$window")
wait "$ref" || true
echo "reference-30: cpu ${ref_cpu} s, ${ref_wake} wake-ups/s, rss ${ref_rss} MB"

worst_visible=0
worst_checks=0
worst_rss=0
worst_ratio=0
for run in $(seq "$runs"); do
  rm -rf "$XDG_CONFIG_HOME/Whiskerly" "$XDG_DATA_HOME/Whiskerly"
  desktop_settings
  "$mewtide" >"$DESKTOP_TMP/mewtide-$run.out" 2>&1 &
  pid=$!
  log="$XDG_DATA_HOME/Whiskerly/mewtide.log"
  read -r cpu wake rss < <(measure_window "$pid" "$settle" "$window")
  visible=$(sed -n 's/.*Cat visible \([0-9]*\) ms after launch.*/\1/p' "$log" | head -1)
  checks=$(sed -n 's/.*Self-checks took \([0-9.]*\) ms.*/\1/p' "$log" | head -1)
  kill -TERM "$pid"; wait "$pid" || true
  ratio=$(awk -v a="$cpu" -v b="$ref_cpu" 'BEGIN { printf "%.3f", (b > 0) ? a / b : 0 }')
  echo "run $run: cat visible ${visible:-never} ms after start, self-checks ${checks:-none} ms; cpu ${cpu} s (${ratio} x), ${wake} wake-ups/s, rss ${rss} MB"
  [[ -n $visible ]] && (( visible > worst_visible )) && worst_visible=$visible
  [[ -n $checks ]] && worst_checks=$(awk -v a="$checks" -v b="$worst_checks" 'BEGIN { print (a > b) ? a : b }')
  worst_rss=$(awk -v a="$rss" -v b="$worst_rss" 'BEGIN { print (a > b) ? a : b }')
  worst_ratio=$(awk -v a="$ratio" -v b="$worst_ratio" 'BEGIN { print (a > b) ? a : b }')
done
echo "worst of $runs: cat visible ${worst_visible} ms (<= 500), self-checks ${worst_checks} ms (<= 5), rss ${worst_rss} MB (<= 50), cpu ${worst_ratio} x the reference (<= 0.35)"
