#!/bin/bash
# Builds everything and runs every test: once as shipped, once with the address and
# undefined-behaviour sanitizers.
set -e
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)
[ -f build-asan/CMakeCache.txt ] || echo "building the programs: about 15 minutes the first time, with the tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRZ_BUILD_TESTS=ON >/dev/null
cmake --build build
(cd build && ctest --output-on-failure -j"$jobs")
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRZ_WITH_SDL=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" >/dev/null
cmake --build build-asan
(cd build-asan && ctest --output-on-failure -j"$jobs" -E fuzz)
