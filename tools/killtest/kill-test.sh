#!/usr/bin/env bash
# Kills a writer of the settings, the reminder history and the focus history with SIGKILL at
# random moments and checks after every kill that no file is corrupt and no acknowledged write
# is lost. The writer removes nothing, so the temporary files of interrupted writes pile up;
# then mewtide itself starts once on the same folders, and what is left after that launch is
# counted. Stops by itself after KILLS kills (default 1000) or
# MAX_SECONDS seconds (default 1200), whichever comes first.
#
#   tools/killtest/kill-test.sh [build folder, default build/test]
set -euo pipefail

build=${1:-build/test}
kills=${KILLS:-1000}
max_seconds=${MAX_SECONDS:-1200}
writer=$build/tools/killtest/killwriter
mewtide=$build/Sources/WhiskerlyApp/mewtide
for program in "$writer" "$mewtide"; do
  [[ -x $program ]] || { echo "kill-test: $program is missing; build first" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
config=$work/config/Whiskerly
data=$work/data/Whiskerly
mkdir -p "$config" "$data"

corrupt=0 lost=0 acks=0 done=0
start=$SECONDS
while ((done < kills && SECONDS - start < max_seconds)); do
  "$writer" write "$config" "$data" >"$work/acks" 2>"$work/writer.err" &
  pid=$!
  # 20 to 400 ms: into the start-up, or into one of the three writes.
  sleep "0.$(printf '%03d' $((20 + RANDOM % 381)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [[ -s $work/writer.err ]]; then
    echo "kill-test: the writer failed: $(cat "$work/writer.err")" >&2
    exit 1
  fi
  read -r c l _ a < <("$writer" check "$config" "$data" "$work/acks" | sed 's/[a-z]*=//g')
  corrupt=$((corrupt + c)) lost=$((lost + l)) acks=$((acks + a)) done=$((done + 1))
  if ((c > 0 || l > 0)); then
    echo "kill-test: kill $done: corrupt=$c lost=$l" >&2
    cp "$work/acks" "$work/acks.$done"
  fi
done
before_launch=$("$writer" check "$config" "$data" "$work/acks" | sed 's/.*leftovers=\([0-9]*\).*/\1/')

# The next launch: the program itself, offscreen, with no bus to reach; stopped once it runs.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/no-bus
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
"$mewtide" 2>"$work/mewtide.err" &
pid=$!
for _ in $(seq 600); do
  grep -q "handling launched" "$data/mewtide.log" 2>/dev/null && break
  sleep 0.1
done
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
read -r c l after_launch a < <("$writer" check "$config" "$data" "$work/acks" | sed 's/[a-z]*=//g')
corrupt=$((corrupt + c)) lost=$((lost + l))

echo "kills=$done seconds=$((SECONDS - start)) acknowledged=$acks corrupt=$corrupt lost=$lost" \
  "leftovers_before_launch=$before_launch leftovers_after_launch=$after_launch"
((corrupt == 0 && lost == 0 && after_launch == 0))
