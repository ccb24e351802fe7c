#!/bin/bash
# Speed and memory of a headless PLOMBAR demo: once without presenting frames, once
# rendering every frame's picture through the VGA stand-in.
# Usage: tools/bench.sh [FRAMES]   (after a build in build/)
set -e
cd "$(dirname "$0")/.."
frames=${1:-100000}
bin=build/bin
for mode in "" "--render-every-frame"; do
  label=${mode:-"no presenting"}
  out=$( { /usr/bin/time -f "%e %M" "$bin/rizurov" plombar --demo --headless --frames "$frames" $mode >/dev/null; } 2>&1 | tail -1)
  secs=${out% *}
  kb=${out#* }
  fps=$(awk -v f="$frames" -v s="$secs" 'BEGIN { if (s > 0) printf "%.0f", f / s; else print "inf" }')
  echo "$label: $frames frames in ${secs}s = $fps frames/s, peak memory $((kb / 1024)) MB"
done
