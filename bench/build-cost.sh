#!/usr/bin/env bash
# What a clean CI run costs on two cores: a fresh clone of this checkout's last commit, built and
# tested by .ci/run (scripts/test.sh's configuration) on cores 0 and 1, with no compiler cache.
# Prints the machine's load, the wall and CPU time, the build steps and the ten slowest compiles.
# Usage: bench/build-cost.sh [cores]   (default "0,1")
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cores=${1:-0,1}
work=$(mktemp -d "${TMPDIR:-/tmp}/mewtide-build-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT

git clone --quiet "$root" "$work/src"
echo "commit:  $(git -C "$work/src" log -1 --format='%h %s')"
echo "load before: $(uptime)"

# A warm cache would measure the cache, not the build.
export CCACHE_DISABLE=1
export CI=true
TIMEFORMAT='%R %U %S'
# nproc inside the run answers the two cores, so scripts/test.sh builds and tests with -j2.
{ time taskset -c "$cores" bash "$work/src/.ci/run" >"$work/run.log" 2>&1; } 2>"$work/time" || {
  tail -40 "$work/run.log"
  echo "build-cost: the CI run failed" >&2
  exit 1
}
read -r wall user sys <"$work/time"
echo "load after:  $(uptime)"

ninja_log="$work/src/build/test/.ninja_log"
steps=$(grep -o '^\[[0-9]*/[0-9]*\]' "$work/run.log" | tail -1 | tr -d '[]' | cut -d/ -f2)
tests=$(grep -E 'tests passed|tests failed' "$work/run.log" | tail -1)
awk -v wall="$wall" -v user="$user" -v sys="$sys" -v steps="$steps" -v tests="$tests" '
  !/^#/ { if (first == "" || $1 < first) first = $1; if ($2 > last) last = $2
          if ($4 ~ /\.o$/) { compiles++; compileMs += $2 - $1 } }
  END {
    printf "wall:    %.0f s for the whole run (bootstrap, configure, build, tests)\n", wall
    printf "build:   %.0f s wall, %s steps, %d compiles taking %.0f s together\n",
           (last - first) / 1000, steps, compiles, compileMs / 1000
    printf "rest:    %.0f s wall for bootstrap, configure and the tests\n", wall - (last - first) / 1000
    printf "tests:   %s\n", tests
    printf "CPU:     %.0f s user + %.0f s system = %.0f s\n", user, sys, user + sys
  }' "$ninja_log"
echo "slowest compiles (s):"
awk '!/^#/ && $4 ~ /\.o$/ { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' "$ninja_log" | sort -rn | sed -n 1,10p
