#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Mewtide; arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/bootstrap.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DWHISKERLY_BUILD_TESTS=OFF -DWHISKERLY_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target mewtide all
exec "$build/Sources/WhiskerlyApp/mewtide" "$@"
