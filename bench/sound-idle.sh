#!/usr/bin/env bash
# Measures what the cat's sounds cost on a real audio stack: a private PulseAudio with a null
# sink, the sound check playing every choice 1 s apart through the real output, and the
# program itself under Xvfb.
#   - CPU time and wake-ups (context switches of all threads) of the sound player over 4 s
#     before any sound, and over 4 s starting 2 s after the last sound;
#   - resident memory with no sound loaded and with all of them loaded;
#   - the recording check: the null sink's monitor is recorded and every sound in it is
#     measured; each must lie within 2 dB of the target loudness at volume 1; each sound's
#     start in the recording against its play shows how much later a fresh stream starts;
#   - the idle ratio: the sound player's CPU 2 s after the last sound against the sprite
#     reference (bench/sprite, 30 fps) on the same Xvfb, over the same 4 s;
#   - mewtide's launch: CPU in its first seconds, idle cost, and that it opened no audio stream.
# Usage: bench/sound-idle.sh [display number, default 91]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
display=":${1:-91}"

# shellcheck source=lib/sound.sh
source "$root/bench/lib/sound.sh"

# Packages only this script needs.
install_missing pulseaudio pulseaudio-utils sox
bash "$root/scripts/bootstrap.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWHISKERLY_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 3 --target mewtide soundcheck soundsynth_assets sprite-reference >/dev/null
soundcheck="$build/tools/soundcheck/soundcheck"
mewtide="$build/Sources/WhiskerlyApp/mewtide"
reference="$build/bench/sprite/sprite-reference"

sound_bench_start mewtide-sound-bench

# CPU ticks (user + system) of a process, its run time in ns and its context switches, summed
# over its threads.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {s += $2} END {print s}'; }
rss_kb() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)
# Prints "<cpu ms> <wake-ups per s> <cpu us>" for a process over `seconds`.
sample() {
  local pid=$1 seconds=$2 c0 s0 n0 c1 s1 n1
  c0=$(cpu_ticks "$pid"); s0=$(switches "$pid"); n0=$(cpu_ns "$pid")
  sleep "$seconds"
  c1=$(cpu_ticks "$pid"); s1=$(switches "$pid"); n1=$(cpu_ns "$pid")
  echo "$(( (c1 - c0) * 1000 / hz )) $(awk -v a="$s0" -v b="$s1" -v t="$seconds" 'BEGIN {printf "%.1f", (b - a) / t}') $(( (n1 - n0) / 1000 ))"
}

echo "== sound player: every choice 1 s apart at volume 1 (machine shared and loaded) =="
parec -d bench.monitor --file-format=wav --format=float32le --rate=48000 --channels=2 "$work/recording.wav" &
recorder=$!
pids+=($recorder)
sleep 0.5
"$soundcheck" --before 6 --gap 1 --after 8 >"$work/soundcheck.out" 2>"$work/soundcheck.log" &
player=$!
pids+=($player)
sleep 1
read -r cpu_before wake_before us_before < <(sample "$player" 4)
rss_before=$(rss_kb "$player")
for _ in $(seq 1800); do
  grep -q done "$work/soundcheck.out" && break
  kill -0 "$player" 2>/dev/null || break
  sleep 0.1
done
grep -q done "$work/soundcheck.out" || { echo "soundcheck did not finish:"; cat "$work/soundcheck.out"; exit 1; }
sleep 2
read -r cpu_after wake_after us_after < <(sample "$player" 4)
rss_after=$(rss_kb "$player")
wait "$player" || true
sleep 0.5
kill "$recorder" 2>/dev/null || true
wait "$recorder" 2>/dev/null || true

echo "before any sound (4 s):         CPU ${cpu_before} ms (${us_before} us run time), ${wake_before} wake-ups/s, RSS ${rss_before} kB"
echo "2 s after the last sound (4 s): CPU ${cpu_after} ms (${us_after} us run time), ${wake_after} wake-ups/s, RSS ${rss_after} kB"
echo "all sounds loaded add:          $(( rss_after - rss_before )) kB RSS (with the sound server connection)"
grep -c "gain" "$work/soundcheck.log" | sed 's/^/sounds loaded: /'
grep -E "not readable|didn't start" "$work/soundcheck.log" || true

echo "== recording check: each sound within 2 dB of -18 dBFS =="
"$soundcheck" --measure "$work/recording.wav" | tee "$work/levels.txt"
count=$(wc -l <"$work/levels.txt")
bad=$(awk '{ if ($8 < -20 || $8 > -16) n++ } END {print n + 0}' "$work/levels.txt")
# Each sound's start in the recording against its play in the sound check: the spread above the
# quickest one is how much later a sound starts on a fresh stream than on an open one.
paste <(grep -v done "$work/soundcheck.out" | awk '{print $1, $2}') <(awk '{print $3}' "$work/levels.txt") |
  awk '{d[NR] = $3 - $1; n[NR] = $2; if (NR == 1 || d[NR] < min) min = d[NR]}
       END {for (i = 1; i <= NR; i++) {x = (d[i] - min) * 1000; s = s sprintf(" %s %d", n[i], x); if (x > max) max = x}
            printf "start delay beyond the quickest sound (ms):%s\nlargest: %d ms\n", s, max}'
sox "$work/recording.wav" -n stat 2>&1 | grep -E "Length|Maximum amplitude|RMS +amplitude" || true
if [[ "$count" -eq 24 && "$bad" -eq 0 ]]; then
  echo "recording check: PASS ($count sounds)"
else
  echo "recording check: FAIL ($count sounds, $bad off target)"
fi

echo "== mewtide under Xvfb =="
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | head -2)
bus_address=$(sed -n 1p <<<"$bus")
pids+=("$(sed -n 2p <<<"$bus")")
sleep 1
# A window manager and a compositor, as the sprite reference is measured with.
DISPLAY="$display" openbox >/dev/null 2>&1 &
pids+=($!)
DISPLAY="$display" xcompmgr >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="$bus_address" QT_QPA_PLATFORM=xcb "$reference" --fps 30 --seconds 8 >/dev/null 2>&1 &
ref=$!
pids+=($ref)
sleep 2
read -r _ _ us_reference < <(sample "$ref" 4)
wait "$ref" || true
echo "sprite reference at 30 fps (4 s): ${us_reference} us run time"
awk -v a="$us_after" -v r="$us_reference" 'BEGIN {printf "idle ratio 2 s after the last sound: %.4f x the reference (target <= 0.02)\n", (r > 0 ? a / r : -1)}'
start_ns=$(date +%s%N)
DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="$bus_address" QT_QPA_PLATFORM=xcb "$mewtide" >"$work/mewtide.log" 2>&1 &
app=$!
pids+=($app)
# Launch: until the process stops using CPU for 0.2 s.
last=-1
while :; do
  now=$(cpu_ticks "$app")
  [[ "$now" == "$last" ]] && break
  last=$now
  sleep 0.2
done
settled_ms=$(( ($(date +%s%N) - start_ns) / 1000000 - 200 ))
echo "launch: settled after ~${settled_ms} ms, $(( last * 1000 / hz )) ms CPU"
sleep 2
read -r cpu_idle wake_idle _ < <(sample "$app" 4)
echo "idle (4 s): CPU ${cpu_idle} ms, ${wake_idle} wake-ups/s, RSS $(rss_kb "$app") kB"
if pactl list clients | grep -qi mewtide; then
  echo "audio at launch: FAIL, mewtide holds a sound server connection"
else
  echo "audio at launch: none (no sound server client for mewtide)"
fi
