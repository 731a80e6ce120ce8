# Shared by the bench scripts that measure the running program on a private desktop:
# Xvfb, a compositor, a window manager, a private session bus and fresh XDG folders.
# Source it, then call desktop_start (or desktop_start_two_screens); desktop_stop runs on exit.

# DESKTOP_SIZE (1920x1080 by default) sets the screen.
desktop_start() {
  local display=${1:-:97}
  _desktop_server "$display" Xvfb "$display" -screen 0 "${DESKTOP_SIZE:-1920x1080}x24" -nolisten tcp
  _desktop_session
}

# A laptop panel (eDP-1, 1440 x 900 at 0,540, the primary) beside a taller monitor (HDMI-1,
# 2560 x 1440 at 1440,0), on Xorg's dummy driver: Xvfb never lists monitors made with
# `xrandr --setmonitor`. Needs root for Xorg and scripts/bootstrap.sh's xserver-xorg-video-dummy.
desktop_start_two_screens() {
  local display=${1:-:97} here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  _desktop_server "$display" Xorg "$display" -config "$here/xorg-dummy.conf" -noreset -nolisten tcp \
    -logfile "/dev/null"
  xrandr --fb 3200x1440
  xrandr --setmonitor eDP-1 1440/300x900/190+0+540 DUMMY0
  xrandr --setmonitor HDMI-1 1760/600x1440/340+1440+0 none
  xrandr --output DUMMY0 --primary
  _desktop_session
  if command -v dunst >/dev/null; then dunst >"$DESKTOP_TMP/dunst.log" 2>&1 & DESKTOP_PIDS+=($!); fi
}

_desktop_server() {
  local display=$1
  shift
  # A display already taken is somebody else's desktop: measuring there would mix their windows in.
  if [[ -e /tmp/.X${display#:}-lock ]]; then
    echo "display $display is in use; pick another" >&2
    exit 1
  fi
  DESKTOP_TMP=$(mktemp -d)
  export XDG_CONFIG_HOME="$DESKTOP_TMP/config" XDG_DATA_HOME="$DESKTOP_TMP/data" \
         XDG_CACHE_HOME="$DESKTOP_TMP/cache" XDG_RUNTIME_DIR="$DESKTOP_TMP/runtime"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  desktop_settings
  "$@" >"$DESKTOP_TMP/xserver.log" 2>&1 &
  DESKTOP_PIDS=($!)
  export DISPLAY=$display QT_QPA_PLATFORM=xcb
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

_desktop_session() {
  if command -v openbox >/dev/null; then openbox >"$DESKTOP_TMP/wm.log" 2>&1 & DESKTOP_PIDS+=($!); fi
  if command -v xcompmgr >/dev/null; then xcompmgr >"$DESKTOP_TMP/cm.log" 2>&1 & DESKTOP_PIDS+=($!); fi
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd' ')
  export DBUS_SESSION_BUS_ADDRESS=${bus%% *}
  DESKTOP_PIDS+=(${bus##* })
  trap desktop_stop EXIT
  sleep 1
}

# desktop_settings [SCENARIO [MEMBERS]]: fresh settings for the next start with the welcome
# already finished, so that a first start measures the cat alone instead of opening the welcome
# over it; "perf.scenario" when given, and MEMBERS (more "key": value pairs) added as they are.
# A bench that measures the welcome removes the file.
desktop_settings() {
  local folder="$XDG_CONFIG_HOME/Whiskerly" scenario=""
  # The six keys a stored record needs; every other field takes its default.
  local record='{\"schemaVersion\":2,\"selectedCatID\":\"cat.dev-placeholder\",\"catName\":\"\",\"size\":140,\"activityLevel\":\"normal\",\"soundEnabled\":true,\"welcomeCompleted\":true}'
  mkdir -p "$folder"
  [[ -n ${1:-} ]] && scenario=$(printf ', "perf.scenario": "%s"' "$1")
  [[ -n ${2:-} ]] && scenario="$scenario, $2"
  printf '{"app.preferences.v1": {"$text": "%s"}%s}\n' "$record" "$scenario" >"$folder/Mewtide.json"
}

desktop_stop() {
  for pid in "${DESKTOP_PIDS[@]:-}"; do kill "$pid" 2>/dev/null || true; done
  [[ -n "${DESKTOP_TMP:-}" ]] && rm -rf "$DESKTOP_TMP"
}

# CPU seconds (user + system) a process has used so far, all threads.
process_cpu_seconds() {
  local ticks
  ticks=$(awk '{print $14 + $15}' "/proc/$1/stat")
  awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.3f", t / hz }'
}

# Wake-ups are voluntary context switches: a thread went to sleep and was woken. Preemptions
# (involuntary switches) are left out: the load of other programs on the machine makes them,
# this script's own readings among it.

# Wake-ups of every thread so far.
process_switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# Per thread, "TID RUN_NS SWITCHES": nanosecond run time (the clock ticks of /proc/PID/stat,
# 10 ms, cannot tell a nearly idle program from an idle one over a short window) and wake-ups.
thread_counters() {
  local task
  for task in /proc/"$1"/task/*; do
    [[ -r $task/schedstat ]] || continue
    echo "${task##*/} $(cut -d' ' -f1 "$task/schedstat" 2>/dev/null)" \
      "$(awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null)"
  done
}

# run_during PID WINDOW: "RUN_SECONDS SWITCHES" of all threads over the next WINDOW seconds.
# The threads are read every half second on a fixed schedule, so that a worker that ends
# within the window (a queue's thread going idle after decoding) is counted up to its last
# reading instead of taking its share along; threads started within it count from zero.
run_during() {
  local pid=$1 window=$2 samples start now due i=0
  samples=$(mktemp)
  start=${EPOCHREALTIME/[.,]/}
  thread_counters "$pid" | sed 's/^/0 /' >"$samples"
  local steps
  steps=$(awk -v w="$window" 'BEGIN { printf "%d", w * 2 + 0.5 }')
  while ((i < steps)); do
    i=$((i + 1))
    due=$((start + i * 500000))
    now=${EPOCHREALTIME/[.,]/}
    ((due > now)) && sleep "$(awk -v d=$((due - now)) 'BEGIN { printf "%.6f", d / 1e6 }')"
    thread_counters "$pid" | sed "s/^/$i /" >>"$samples"
  done
  awk '$1 == 0 { run0[$2] = $3; sw0[$2] = $4 } NF == 4 { run[$2] = $3; sw[$2] = $4 }
       END { for (t in run) { r += run[t] - run0[t]; s += sw[t] - sw0[t] } printf "%.4f %d\n", r / 1e9, s }' "$samples"
  rm -f "$samples"
}

# Wake-ups of the main thread alone, where a Qt program's timers and drawing run.
main_thread_switches() {
  awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }' "/proc/$1/task/$1/status"
}

process_rss_mb() {
  awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

# "ANON FILE" in MB: the resident memory the process itself holds (heaps, pictures, stacks) and
# the resident pages of files it maps (code, fonts), which the kernel shares and can drop.
process_rss_split_mb() {
  awk '/^RssAnon/ { a = $2 } /^RssFile/ { f = $2 } /^RssShmem/ { s = $2 }
       END { printf "%.1f %.1f\n", (a + s) / 1024, f / 1024 }' "/proc/$1/status"
}

# measure_window PID SETTLE WINDOW: prints "cpu_seconds wakeups_per_second rss_mb" over the window.
measure_window() {
  local pid=$1 settle=$2 window=$3
  sleep "$settle"
  local cpu0 sw0 cpu1 sw1
  cpu0=$(process_cpu_seconds "$pid"); sw0=$(process_switches "$pid")
  sleep "$window"
  cpu1=$(process_cpu_seconds "$pid"); sw1=$(process_switches "$pid")
  awk -v a="$cpu0" -v b="$cpu1" -v s="$sw0" -v t="$sw1" -v w="$window" -v r="$(process_rss_mb "$pid")" \
    'BEGIN { printf "%.3f %.2f %s\n", b - a, (t - s) / w, r }'
}

# measure_run_window PID SETTLE WINDOW: prints "run_seconds wakeups_per_second rss_mb" over the
# window, the run time in nanoseconds from the threads' schedstat (short windows of a nearly
# idle program fall below the 10 ms clock ticks).
measure_run_window() {
  local pid=$1 settle=$2 window=$3
  sleep "$settle"
  local run switches
  read -r run switches < <(run_during "$pid" "$window")
  awk -v r="$run" -v s="$switches" -v w="$window" -v m="$(process_rss_mb "$pid")" \
    'BEGIN { printf "%.4f %.2f %s\n", r, s / w, m }'
}

# The cat's window, "X Y W H" in pixels, or "none": the program's largest square window below
# the screen's middle (a speech bubble is wider than tall).
cat_frame() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^mewtide$' 2>/dev/null); do
    xdotool getwindowgeometry --shell "$id" 2>/dev/null | tr '\n' ' '
    echo
  done | awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
               if (v["WIDTH"] > 40 && v["WIDTH"] == v["HEIGHT"] && v["Y"] > 540 && v["WIDTH"] * v["HEIGHT"] > best) {
                 best = v["WIDTH"] * v["HEIGHT"]; line = v["X"] " " v["Y"] " " v["WIDTH"] " " v["HEIGHT"] } }
             END { print (line == "") ? "none" : line }'
}

# The page scripts' programs: sets mewtide and reference from a Release build folder, and leaves
# when either is missing or a named tool is not installed.
bench_programs() {
  local build=$1 program tool
  shift
  mewtide="$build/Sources/WhiskerlyApp/mewtide"
  reference="$build/bench/sprite/sprite-reference"
  for program in "$mewtide" "$reference"; do
    [[ -x $program ]] || { echo "no $program; build it first (Release)" >&2; exit 1; }
  done
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/bootstrap.sh installs it)" >&2; exit 1; }
  done
}

# The sprite reference at 30 fps in this run: prints its run time over WINDOW seconds, measured
# after it has run 10 s.
reference_run() {
  local window=$1 ref run
  "$reference" --fps 30 --seconds $((10 + window + 2)) >/dev/null 2>&1 &
  ref=$!
  sleep 10
  read -r run _ < <(run_during "$ref" "$window")
  wait "$ref" || true
  echo "$run"
}

# The first mapped window of process PID with the role ROLE (the cat's is "qa.cat"), or, for the
# role "main", the first large one without a role: the main window.
find_window() {
  local id role width
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    role=$(xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | sed -n 's/.*= "\(.*\)"/\1/p')
    if [[ $2 == main ]]; then
      width=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | sed -n 's/^WIDTH=//p')
      [[ -z $role && ${width:-0} -ge 600 ]] && { echo "$id"; return 0; }
    elif [[ $role == "$2" ]]; then
      echo "$id"; return 0
    fi
  done
  return 1
}
wait_window() {  # PID ROLE SECONDS
  for _ in $(seq $(($3 * 10))); do
    find_window "$1" "$2" && return 0
    sleep 0.1
  done
  return 1
}

# The docked tray icon as "X Y W H": the window of ours inside trayer's panel.
icon_place() {
  xwininfo -root -tree 2>/dev/null | awk '
    /\("panel" "trayer"\)/ { inside = 1; next }
    inside && !done && /"Mewtide"/ {
      for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { geo = $i; abs = $(i + 1) }
      split(geo, g, /[x+]/); split(abs, a, "+"); print a[2], a[3], g[1], g[2]; done = 1 }'
}
