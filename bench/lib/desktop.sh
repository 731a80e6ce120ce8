# Shared by the bench scripts that measure the running program on a private desktop:
# Xvfb, a compositor, a window manager, a private session bus and fresh XDG folders.
# Source it, then call desktop_start; desktop_stop runs on exit.

desktop_start() {
  local display=${1:-:97}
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
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$DESKTOP_TMP/xvfb.log" 2>&1 &
  DESKTOP_PIDS=($!)
  export DISPLAY=$display QT_QPA_PLATFORM=xcb
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  if command -v openbox >/dev/null; then openbox >"$DESKTOP_TMP/wm.log" 2>&1 & DESKTOP_PIDS+=($!); fi
  if command -v xcompmgr >/dev/null; then xcompmgr >"$DESKTOP_TMP/cm.log" 2>&1 & DESKTOP_PIDS+=($!); fi
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd' ')
  export DBUS_SESSION_BUS_ADDRESS=${bus%% *}
  DESKTOP_PIDS+=(${bus##* })
  trap desktop_stop EXIT
  sleep 1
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

# Context switches of every thread so far: each is a wake-up or a preemption.
process_switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# Per thread, "TID RUN_NS SWITCHES": nanosecond run time (the clock ticks of /proc/PID/stat,
# 10 ms, cannot tell a nearly idle program from an idle one over a short window) and context
# switches, each a wake-up or a preemption.
thread_counters() {
  local task
  for task in /proc/"$1"/task/*; do
    [[ -r $task/schedstat ]] || continue
    echo "${task##*/} $(cut -d' ' -f1 "$task/schedstat" 2>/dev/null)" \
      "$(awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null)"
  done
}

# counters_between BEFORE AFTER: "RUN_SECONDS SWITCHES" between two thread_counters snapshots,
# over the threads alive at the second; a thread that ended in between takes its share along
# (a pool thread that times out after idling has next to none).
counters_between() {
  awk 'NR == FNR { run[$1] = $2; sw[$1] = $3; next }
       NF == 3 { r += $2 - run[$1]; s += $3 - sw[$1] } END { printf "%.4f %d\n", r / 1e9, s }' \
    <(echo "$1") <(echo "$2")
}

# Context switches of the main thread alone, where a Qt program's timers and drawing run. The
# sum over all threads can fall during a window when a helper thread ends and takes its count along.
main_thread_switches() {
  awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }' "/proc/$1/task/$1/status"
}

process_rss_mb() {
  awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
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
  local before after run switches
  before=$(thread_counters "$pid")
  sleep "$window"
  after=$(thread_counters "$pid")
  read -r run switches < <(counters_between "$before" "$after")
  awk -v r="$run" -v s="$switches" -v w="$window" -v m="$(process_rss_mb "$pid")" \
    'BEGIN { printf "%.4f %.2f %s\n", r, s / w, m }'
}
