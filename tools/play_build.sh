# The play build's configuration, read by tools/play.sh and tools/bench.sh --build: the
# programs and their data only, in a folder of its own (build-play; tools/test.sh builds in
# build and build-asan), optimised as the tested build is (-O2) but without debug
# information, and each library's sources compiled in batches of eight (a unity build: the
# standard headers are read once a batch instead of once a source).
play_cmake_options=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
  -DRZ_BUILD_TESTS=OFF -DCMAKE_UNITY_BUILD=ON)
