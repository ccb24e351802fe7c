#!/bin/bash
# Speed and memory of a headless PLOMBAR demo: once without presenting frames, once
# rendering every frame's picture through the VGA stand-in. Then, when Xvfb is installed,
# the cost of the window: a PLOMBAR demo and a paused game in a window at --scale 2 under
# Xvfb (real-time pacing), as the share of one core that the program used.
# Usage: tools/bench.sh [FRAMES [WINDOW_FRAMES]]   (after a build in build/; WINDOW_FRAMES
# defaults to 3600, a minute)
set -e
cd "$(dirname "$0")/.."
frames=${1:-100000}
window_frames=${2:-3600}
bin=build/bin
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
