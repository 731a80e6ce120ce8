#!/usr/bin/env bash
# What a clean CI run costs on two cores: a fresh clone of this checkout's last commit, built and
# tested by .ci/run (scripts/test.sh's configuration) on cores 0 and 1, with no compiler cache.
# Prints the machine's load, the wall and CPU time, the build's time by area, the test run's time,
# and the ten slowest build steps. With KEEP=DIR the run's log and .ninja_log are copied to DIR.
# Usage: [KEEP=DIR] bench/build-cost.sh [cores]   (default "0,1")
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cores=${1:-0,1}
keep=${KEEP:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/mewtide-build-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT

git clone --quiet "$root" "$work/src"
echo "commit:  $(git -C "$work/src" log -1 --format='%h %s')"
echo "load before: $(uptime)"

# A warm cache would measure the cache, not the build.
export CCACHE_DISABLE=1
export CI=true
TIMEFORMAT='%R %U %S'
status=0
# nproc inside the run answers the two cores, so scripts/test.sh builds and tests with -j2.
{ time taskset -c "$cores" bash "$work/src/.ci/run" >"$work/run.log" 2>&1; } 2>"$work/time" || status=$?
ninja_log="$work/src/build/test/.ninja_log"
if [[ -n "$keep" ]]; then
  mkdir -p "$keep"
  cp "$work/run.log" "$keep/run.log"
  [[ -f "$ninja_log" ]] && cp "$ninja_log" "$keep/ninja_log"
fi
if ((status != 0)); then
  tail -40 "$work/run.log"
  echo "build-cost: the CI run failed" >&2
  exit 1
fi
read -r wall user sys <"$work/time"
echo "load after:  $(uptime)"

steps=$(grep -o '^\[[0-9]*/[0-9]*\]' "$work/run.log" | tail -1 | tr -d '[]' | cut -d/ -f2)
tests=$(grep -E 'tests passed|tests failed' "$work/run.log" | tail -1)
testWall=$(sed -n 's/^Total Test time (real) = *\([0-9.]*\) sec.*/\1/p' "$work/run.log" | tail -1)
# A step with several outputs is logged once per output; it is counted once.
awk -v wall="$wall" -v user="$user" -v sys="$sys" -v steps="$steps" -v tests="$tests" \
    -v testWall="${testWall:-0}" '
  !/^#/ && !seen[$1 " " $2 " " $5]++ {
    if (first == "" || $1 < first) first = $1; if ($2 > last) last = $2
    s = ($2 - $1) / 1000
    if ($4 ~ /\.o$/) { compiles++; compileS += s }
    if ($4 ~ /\.gch$/) area = "precompiled headers"
    else if ($4 ~ /^Sources\/WhiskerlyCore\//) area = "WhiskerlyCore"
    else if ($4 ~ /^Sources\/WhiskerlyApp\//) area = "WhiskerlyApp and mewtide"
    else if ($4 ~ /^Tests\/(CMakeFiles\/)?WhiskerlyCoreTests/) area = "WhiskerlyCoreTests"
    else if ($4 ~ /^Tests\/(CMakeFiles\/)?WhiskerlyAppTests/) area = "WhiskerlyAppTests"
    else if ($4 ~ /^Tests\//) area = "test probes"
    else if ($4 ~ /^(tools\/(catart|bubbleart|soundsynth|appart)|Resources)\//) area = "asset generators and their runs"
    else if ($4 ~ /^tools\//) area = "developer tools"
    else if ($4 ~ /^bench\//) area = "benchmarks"
    else area = "other"
    byArea[area] += s
  }
  END {
    printf "wall:    %.0f s for the whole run (bootstrap, configure, build, tests)\n", wall
    printf "build:   %.0f s wall, %s steps, %d compiles taking %.0f s together\n",
           (last - first) / 1000, steps, compiles, compileS
    printf "tests:   %.0f s wall; %s\n", testWall, tests
    printf "rest:    %.0f s wall for bootstrap and configure\n", wall - (last - first) / 1000 - testWall
    printf "CPU:     %.0f s user + %.0f s system = %.0f s\n", user, sys, user + sys
    print "build steps by area (s, summed over both cores):"
    for (a in byArea) printf "%8.1f  %s\n", byArea[a], a | "sort -rn"
  }' "$ninja_log"
echo "slowest steps (s):"
awk '!/^#/ && !seen[$1 " " $2 " " $5]++ { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' "$ninja_log" | sort -rn | sed -n 1,10p

# The application art's share: appart's own compile and link steps plus the processor time it
# reports for drawing; at most 60 s. Then its cache: a change to a core and a design-kit source
# rebuilds without drawing the art again.
appart_steps=$(awk '!/^#/ && $4 ~ /tools\/appart\// && ($4 ~ /\.o$/ || $4 ~ /\/appart$/) { s += $2 - $1 } END { printf "%.1f", s / 1000 }' "$ninja_log")
appart_cpu=$(sed -n 's/^appart: .* CPU \([0-9.]*\) s user + \([0-9.]*\) s system$/\1 \2/p' "$work/run.log" | awk '{ printf "%.1f", $1 + $2 }')
echo "appart:  ${appart_steps} s compiling and linking + ${appart_cpu:-?} s drawing"
awk -v a="$appart_steps" -v b="${appart_cpu:-0}" 'BEGIN { exit !(a + b <= 60) }' || { echo "build-cost: appart costs more than 60 s" >&2; exit 1; }
touch "$work/src/Sources/WhiskerlyCore/Dashboard/WeeklyProgress.cpp" "$work/src/Sources/WhiskerlyApp/Theme/ThemeCard.cpp"
if taskset -c "$cores" cmake --build "$work/src/build/test" 2>&1 | grep -q "Drawing the application's art"; then
  echo "build-cost: a core and a design-kit change drew the application's art again" >&2
  exit 1
fi
echo "appart:  not run again after a core and a design-kit change"
