#!/usr/bin/env bash
# The main thread while a 10 MB look downloads and while the catalog is checked: the longest gap
# of a 1 ms timer from the request to onInstalled, and across a forced catalog check, must stay
# within 16 ms. Runs the Release build's look-download against its own loopback server.
# Usage: bench/looks/look-download.sh [BUILD] (default build/rel); extra arguments go to the
# program (--pack FILE, --data FOLDER).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build/rel}
shift || true
program="$build/bench/looks/look-download"
[[ -x "$program" ]] || { echo "no look-download in $build; build the look-download target" >&2; exit 1; }
runs=${RUNS:-5}
worst=0
for ((i = 1; i <= runs; i++)); do
  out=$(taskset -c 2 "$program" "$@")
  echo "$out"
  for gap in $(grep -o 'gap [0-9.]*' <<<"$out" | awk '{print $2}'); do
    worst=$(awk -v a="$worst" -v b="$gap" 'BEGIN { print (b > a) ? b : a }')
  done
done
echo "longest main-thread gap over $runs runs: $worst ms (target <= 16 ms)"
awk -v w="$worst" 'BEGIN { exit (w <= 16) ? 0 : 1 }'
