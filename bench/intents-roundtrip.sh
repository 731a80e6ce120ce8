#!/usr/bin/env bash
# How fast the running program answers scripted requests. The built program runs on a private
# desktop (Xvfb, openbox, xcompmgr, a private session bus, fresh XDG folders), its data folder
# seeded with 90 days of reminder history (30 events a day) and focus sessions, water reminders
# switched off. After the launch window (the launch is marked clean at 30 s) the client times
# each call to its reply, one at a time: HowsMyDay, HideCat and ShowCat alternating, and a
# LogBreak of water that the state refuses. Then `mewtide hows-my-day` is run as a process of
# its own, start to exit.
#
#   bench/intents-roundtrip.sh BUILD_DIR [DISPLAY_NUMBER (:95)]
#   CALLS=200 RUNS=20 by default. Build the program and bench/intents first (a Release build).
#
# Targets: median and p95 < 20 ms for each workload; `mewtide hows-my-day` <= 150 ms wall time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}
display=:${2:-95}
calls=${CALLS:-200}
runs=${RUNS:-20}
mewtide="$build/Sources/WhiskerlyApp/mewtide"
client="$build/bench/intents/intents-client"
for program in "$mewtide" "$client"; do
  [[ -x $program ]] || { echo "no $program; build it first" >&2; exit 1; }
done
source "$here/lib/desktop.sh"
desktop_start "$display"

# A first start writes the default settings; it is quit at once.
"$mewtide" >/dev/null 2>&1 & pid=$!
for _ in $(seq 100); do [[ -s $XDG_CONFIG_HOME/Whiskerly/Mewtide.json ]] && break; sleep 0.1; done
sleep 1; kill "$pid"; wait "$pid" 2>/dev/null || true

python3 - "$XDG_CONFIG_HOME/Whiskerly/Mewtide.json" "$XDG_DATA_HOME/Whiskerly" <<'PY'
import json, os, sys, time, uuid
domain, data = sys.argv[1], sys.argv[2]
stored = json.load(open(domain))
prefs = json.loads(stored["app.preferences.v1"]["$text"])
prefs["reminders"]["water"]["enabled"] = False
stored["app.preferences.v1"]["$text"] = json.dumps(prefs, separators=(",", ":"))
json.dump(stored, open(domain, "w"))

now = time.time() - 978307200
day = 86400
kinds = ["stand", "stretch", "water"]
actions = ["presented", "completed", "presented", "snoozed", "presented", "skipped"]
events, sessions = [], []
for d in range(90, 0, -1):
    start = now - d * day
    for i in range(30):
        events.append({"eventID": str(uuid.uuid4()).upper(), "occurrenceID": str(uuid.uuid4()).upper(),
                       "kind": kinds[i % 3], "timestampUTC": start + i * 900, "action": actions[i % 6],
                       "source": "bubble" if i % 2 else "menu"})
    for s in range(4):
        begin = start + s * 3600
        sessions.append({"id": str(uuid.uuid4()).upper(), "start": begin, "end": begin + 1500,
                         "plannedMinutes": 25, "focusedSeconds": 1500, "completed": s != 3})
os.makedirs(data, exist_ok=True)
json.dump({"schemaVersion": 1, "events": events}, open(os.path.join(data, "history.json"), "w"))
json.dump({"schemaVersion": 1, "sessions": sessions}, open(os.path.join(data, "focus-history.json"), "w"))
print(f"seeded {len(events)} reminder events and {len(sessions)} focus sessions")
PY

"$mewtide" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
pid=$!
DESKTOP_PIDS+=("$pid")
sleep 32
kill -0 "$pid" || { echo "mewtide ended early" >&2; cat "$DESKTOP_TMP/mewtide.out" >&2; exit 1; }

echo "round trips, $calls calls each:"
"$client" "$calls"

# The command as a script or shortcut runs it: a process of its own, start to exit.
walls=()
for _ in $(seq "$runs"); do
  t0=${EPOCHREALTIME/[.,]/}
  "$mewtide" hows-my-day >/dev/null
  t1=${EPOCHREALTIME/[.,]/}
  walls+=($(( (t1 - t0) / 1000 )))
done
printf '%s\n' "${walls[@]}" | sort -n | awk -v n="$runs" '{ v[NR] = $1 } END {
  printf "mewtide hows-my-day: median %d ms, slowest %d ms (%d runs)\n", v[int((n + 1) / 2)], v[n], n }'
echo "last reply: $("$mewtide" hows-my-day)"
# Quit before the folders go, so that nothing is written into a folder being removed.
kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
echo "targets: median and p95 < 20 ms each; mewtide hows-my-day <= 150 ms"
