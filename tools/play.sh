#!/bin/bash
# Builds the programs and plays a table in a window: tools/play.sh [TABLE] [launcher options]
set -e
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
table=${1:-plombar}
shift || true
exec build/bin/rizurov "$table" "$@"
