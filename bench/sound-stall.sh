#!/usr/bin/env bash
# Measures how long loading sounds keeps the main thread from its events, on a real audio stack:
# a private PulseAudio with a null sink (as bench/sound-idle.sh), and the sound check asking for
# every sound at once while a 1 ms timer on the main thread notes the longest gap between ticks.
#   - the first sound alone: loading Pop and opening the stream;
#   - then every other sound at once on the open stream, with the built-in sounds;
#   - the same with every sound file replaced by 30 s of 44.1 kHz stereo, the longest a sound
#     may be, which takes the most decoding and resampling.
# Target: the longest stall while the sounds load <= 16 ms.
# Usage: bench/sound-stall.sh [release build folder, default build/release]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/release}

# shellcheck source=lib/sound.sh
source "$root/bench/lib/sound.sh"

# Packages only this script needs.
install_missing pulseaudio pulseaudio-utils
bash "$root/scripts/bootstrap.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWHISKERLY_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 3 --target soundcheck soundsynth_assets >/dev/null
soundcheck="$build/tools/soundcheck/soundcheck"

sound_bench_start mewtide-sound-stall

# The longest sounds: every file the build generates, replaced by the same 30 s of a 44.1 kHz
# stereo tone (16-bit WAV), in a resource folder of the same layout.
heavy="$work/heavy"
python3 - "$work/longest.wav" <<'PY'
import math, struct, sys, wave
rate, seconds = 44100, 30
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(2)
    out.setsampwidth(2)
    out.setframerate(rate)
    frames = bytearray()
    for i in range(rate * seconds):
        v = int(8000 * math.sin(2 * math.pi * 440 * i / rate))
        frames += struct.pack("<hh", v, v)
    out.writeframes(bytes(frames))
PY
(cd "$build/Resources" && find Sounds -name '*.wav') | while read -r file; do
  mkdir -p "$heavy/$(dirname "$file")"
  ln "$work/longest.wav" "$heavy/$file"
done

echo "== sound loading and the main thread (machine shared and loaded) =="
echo "-- the built-in sounds --"
"$soundcheck" --stalls 2>"$work/builtin.log" | tee "$work/builtin.txt"
grep -E "not readable|didn't start" "$work/builtin.log" || true
echo "-- every sound 30 s of 44.1 kHz stereo --"
WHISKERLY_RESOURCES="$heavy" "$soundcheck" --stalls 2>"$work/heavy.log" | tee "$work/heavy.txt"
grep -E "not readable|didn't start" "$work/heavy.log" || true
worst=$(cat "$work/builtin.txt" "$work/heavy.txt" | awk '/all other sounds/ {for (i = 1; i <= NF; i++) if ($i == "stall") {v = $(i + 1) + 0; if (v > m) m = v}} END {print m + 0}')
if awk -v w="$worst" 'BEGIN {exit !(w <= 16)}'; then
  echo "longest stall while sounds load: ${worst} ms: PASS (target <= 16 ms)"
else
  echo "longest stall while sounds load: ${worst} ms: FAIL (target <= 16 ms)"
fi
