#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/bootstrap.sh"
build="$root/build/test"
jobs=$(nproc)
# Unoptimised and without debug information: the quickest build that runs the tests. CI leaves out
# the benchmarks and developer tools, which no test needs (`--target extras` builds them).
extras=ON
[[ -n "${CI:-}" ]] && extras=OFF
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  -DWHISKERLY_EXTRAS_IN_ALL=$extras >/dev/null
cmake --build "$build" -j "$jobs"
cd "$build"
# Three tests a core: most app tests wait on their own X servers, buses and timers rather than
# compute, and the ones that wait longest start first (Tests/CMakeLists.txt).
ctest --output-on-failure -j "$((jobs * 3))" --timeout 300
