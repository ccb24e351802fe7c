#!/bin/bash
# The cost of starting: `rizurov --help`, and PLOMBAR through the launcher to its first frame
# and out again (headless), as CPU time and peak memory per start and the shared libraries
# each program loads. Then the speed and memory of a headless PLOMBAR demo: once without
# presenting frames, once rendering every frame's picture through the VGA stand-in. Then,
# when Xvfb is installed, the cost of the window: a PLOMBAR demo and a paused game in a
# window at --scale 2 under Xvfb (real-time pacing), as the share of one core that the
# program used.
# Usage: tools/bench.sh [FRAMES [WINDOW_FRAMES]]   (after a build in build/; WINDOW_FRAMES
# defaults to 3600, a minute)
#
#        tools/bench.sh --build
# measures instead what tools/play.sh builds (the programs and their data, configured as it
# does: tools/play_build.sh) in a new, empty build folder without ccache: the wall time and
# the CPU seconds it took, on all cores; then the cost of starting its programs.
set -e
cd "$(dirname "$0")/.."

# The libraries a command's programs load (the launcher's and the table's together).
libraries() {
  LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -c 'calling init:' || true
}

# CPU milliseconds (user and system, the programs it starts included) of one run of a command,
# the mean of `runs` runs.
cpu_ms() {
  local runs=$1 out
  shift
  out=$( { /usr/bin/time -f "%U %S" bash -c 'for ((i = 0; i < '"$runs"'; i++)); do "$@" >/dev/null 2>&1; done' _ "$@"; } 2>&1 | tail -1)
  awk -v n="$runs" -v u="${out% *}" -v s="${out#* }" 'BEGIN { printf "%.1f", 1000 * (u + s) / n }'
}

# The peak memory in MiB of the largest process of a command.
peak_mib() {
  local out
  out=$(mktemp)
  /usr/bin/time -f "%M" -o "$out" "$@" >/dev/null 2>&1 || true
  awk '{ k = $1 } END { printf "%.1f", k / 1024 }' "$out"
  rm -f "$out"
}

# The start-up figures of the programs in folder $1: CPU time beyond what starting /bin/true
# the same way costs (the shell's fork and exec, which a loaded machine makes dearer).
start_up() {
  local bin=$1 base
  base=$(cpu_ms 50 /bin/true)
  echo "start-up ($bin; starting /bin/true costs $base ms CPU here, not counted below):"
  local help=("$bin/rizurov" --help) first=("$bin/rizurov" plombar --headless --frames 1)
  awk -v c="$(cpu_ms 50 "${help[@]}")" -v b="$base" -v m="$(peak_mib "${help[@]}")" -v l="$(libraries "${help[@]}")" \
    'BEGIN { printf "  rizurov --help: %d shared libraries, %.1f ms CPU, peak memory %s MiB\n", l, c - b, m }'
  awk -v c="$(cpu_ms 20 "${first[@]}")" -v b="$base" -v m="$(peak_mib "${first[@]}")" -v l="$(libraries "${first[@]}")" \
    'BEGIN { printf "  PLOMBAR through the launcher to its first frame and out, headless: %d shared libraries (both programs), %.1f ms CPU, peak memory %s MiB\n", l, c - b, m }'
}

if [ "${1:-}" = --build ]; then
  dir=$(mktemp -d "${TMPDIR:-/tmp}/rizurov-build-bench.XXXXXX")
  trap 'rm -rf "$dir"' EXIT
  . tools/play_build.sh
  cmake -S . -B "$dir" "${play_cmake_options[@]}" >/dev/null
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  CCACHE_DISABLE=1 /usr/bin/time -f "%e %U %S" -o "$dir/time" cmake --build "$dir" --target programs >"$dir/log" 2>&1 ||
    { tail -20 "$dir/log"; exit 1; }
  read -r wall user sys <"$dir/time"
  awk -v w="$wall" -v u="$user" -v s="$sys" -v n="$(nproc)" -v l="$load" \
    'BEGIN { printf "play build, clean folder: %.0f s wall, %.0f CPU-seconds (%.0f user, %.0f system) on %d cores (load before: %s)\n", w, u + s, u, s, n, l }'
  start_up "$dir/bin"
  exit 0
fi
frames=${1:-100000}
window_frames=${2:-3600}
bin=build/bin
start_up "$bin"
for mode in "" "--render-every-frame"; do
  label=${mode:-"no presenting"}
  out=$( { /usr/bin/time -f "%e %M" "$bin/rizurov" plombar --demo --headless --frames "$frames" $mode >/dev/null; } 2>&1 | tail -1)
  secs=${out% *}
  kb=${out#* }
  fps=$(awk -v f="$frames" -v s="$secs" 'BEGIN { if (s > 0) printf "%.0f", f / s; else print "inf" }')
  echo "$label: $frames frames in ${secs}s = $fps frames/s, peak memory $((kb / 1024)) MB"
done

if ! command -v Xvfb >/dev/null; then
  echo "window: skipped (Xvfb is not installed)"
  exit 0
fi
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null' EXIT
sleep 1
pause_script=$(mktemp)
echo "at 300 tap p" >"$pause_script"
for run in "demo:--demo" "paused:--script $pause_script"; do
  label=${run%%:*}
  DISPLAY=$display SDL_VIDEODRIVER=x11 /usr/bin/time -o "$pause_script.time" -f "%e %U %S" \
    "$bin/rizurov" plombar ${run#*:} --scale 2 --frames "$window_frames" --no-audio >/dev/null 2>&1 || true
  read -r secs user sys < <(tail -1 "$pause_script.time")
  share=$(awk -v e="$secs" -v u="$user" -v s="$sys" 'BEGIN { if (e > 0) printf "%.1f", 100 * (u + s) / e; else print "?" }')
  echo "window ($label, --scale 2, Xvfb): $window_frames frames in ${secs}s, ${share}% of a core"
done
rm -f "$pause_script" "$pause_script.time"
