#!/bin/bash
# Builds the programs and their data (no tests) and plays a table in a window:
#   tools/play.sh [TABLE] [launcher options]      (tools/test.sh builds and runs the rest)
set -e
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target rizurov setup \
  quorvel braskett temlow murrel grellin heskett zirawen delvane plombar vorlan kestrill
table=${1:-plombar}
shift || true
exec build/bin/rizurov "$table" "$@"
