#!/bin/bash
# Builds the programs and their data (no tests) and plays a table in a window:
#   tools/play.sh [TABLE] [launcher options]      (tools/test.sh builds and runs the rest)
set -e
cd "$(dirname "$0")/.."
bash tools/deps.sh --play
# The window needs SDL2: said before anything is built.
if command -v pkg-config >/dev/null 2>&1 && ! pkg-config --exists sdl2; then
  echo "play.sh: SDL2 is missing: install libsdl2-dev (Debian, Ubuntu), SDL2-devel (Fedora) or sdl2 (Arch)" >&2
  exit 1
fi
. tools/play_build.sh
[ -x build-play/bin/rizurov ] || echo "building the programs: about 2 minutes the first time"
cmake -S . -B build-play "${play_cmake_options[@]}" >/dev/null
cmake --build build-play --target programs
table=${1:-plombar}
shift || true
exec build-play/bin/rizurov "$table" "$@"
