#!/usr/bin/env bash
# SIGTERM to exit: starts the built program on a private desktop (Xvfb, openbox, xcompmgr, a
# private session bus, fresh XDG folders), waits until its launch has settled, sends SIGTERM and
# times the exit. Prints each run's milliseconds and exit code, the RSS before the signal, and
# the slowest run. The target is 1.5 s.
# Usage: bench/mewtide-quit.sh BUILD_DIR [DISPLAY_NUMBER] [RUNS]
set -euo pipefail
build=${1:?build folder}
display=:${2:-97}
runs=${3:-5}
mewtide="$build/Sources/WhiskerlyApp/mewtide"
[[ -x "$mewtide" ]] || mewtide=$(find "$build" -type f -name mewtide -perm -u+x | head -n1)
[[ -x "$mewtide" ]] || { echo "no mewtide in $build; build the mewtide target" >&2; exit 1; }
source "$(dirname "$0")/lib/desktop.sh"
desktop_start "$display"

now_ms() { date +%s%3N; }
slowest=0
for run in $(seq "$runs"); do
  rm -rf "$XDG_CONFIG_HOME/Whiskerly" "$XDG_DATA_HOME/Whiskerly"
  desktop_settings
  "$mewtide" >"$DESKTOP_TMP/mewtide-$run.out" 2>&1 &
  pid=$!
  log="$XDG_DATA_HOME/Whiskerly/mewtide.log"
  for _ in $(seq 100); do grep -q "starting on" "$log" 2>/dev/null && break; sleep 0.1; done
  sleep 2  # past the launch deadlines' first second
  rss=$(process_rss_mb "$pid")
  start=$(now_ms)
  kill -TERM "$pid"
  code=0
  wait "$pid" || code=$?
  elapsed=$(( $(now_ms) - start ))
  (( elapsed > slowest )) && slowest=$elapsed
  echo "run $run: SIGTERM to exit $elapsed ms, exit code $code, RSS before $rss MB"
done
echo "slowest of $runs: $slowest ms (target 1500 ms)"
