# Fuzz targets: built with clang and libFuzzer when they are there and run for a bounded
# number of inputs from a fixed seed; where they are missing the test reports itself skipped.
find_program(RZ_CLANGXX NAMES clang++ clang++-18 clang++-17 clang++-16 clang++-15 clang++-14)
if(RZ_CLANGXX AND NOT DEFINED RZ_CLANG_FUZZER_WORKS)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz_probe.cpp
    "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(
    COMMAND ${RZ_CLANGXX} -std=c++20 -fsanitize=fuzzer,address ${CMAKE_BINARY_DIR}/fuzz_probe.cpp
            -o ${CMAKE_BINARY_DIR}/fuzz_probe
    RESULT_VARIABLE _probe OUTPUT_QUIET ERROR_QUIET)
  if(_probe EQUAL 0)
    set(RZ_CLANG_FUZZER_WORKS ON CACHE INTERNAL "clang++ builds libFuzzer targets")
  else()
    set(RZ_CLANG_FUZZER_WORKS OFF CACHE INTERNAL "clang++ builds libFuzzer targets")
  endif()
endif()

# rz_fuzz_test(NAME test SOURCES file... [DEPENDS file...] SEEDS folder... RUNS n
#              [SECONDS s] [MAX_LEN bytes] [FLAGS word...])
# Builds the sources (the first holds LLVMFuzzerTestOneInput) with address and undefined
# behaviour checks and adds the test NAME: a fresh corpus grown from the seed folders.
function(rz_fuzz_test)
  cmake_parse_arguments(F "" "NAME;RUNS;SECONDS;MAX_LEN" "SOURCES;DEPENDS;SEEDS;FLAGS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 60)
  endif()
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 4096)
  endif()
  if(NOT (RZ_CLANGXX AND RZ_CLANG_FUZZER_WORKS))
    add_test(NAME ${F_NAME} COMMAND sh -c "echo 'clang++ with libFuzzer not found: fuzzing skipped'; exit 77")
    set_tests_properties(${F_NAME} PROPERTIES SKIP_RETURN_CODE 77)
    return()
  endif()
  set(_bin ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_bin)
  add_custom_command(OUTPUT ${_bin}
    COMMAND ${RZ_CLANGXX} -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined -I${CMAKE_SOURCE_DIR} ${F_SOURCES} ${F_FLAGS} -o ${_bin}
    DEPENDS ${F_SOURCES} ${F_DEPENDS}
    COMMENT "Building the fuzz target ${F_NAME} with clang and libFuzzer"
    VERBATIM)
  add_custom_target(${F_NAME}_build ALL DEPENDS ${_bin})
  set(_corpus ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_corpus)
  list(JOIN F_SEEDS "' '" _seeds)
  add_test(NAME ${F_NAME}
    COMMAND sh -c "rm -rf '${_corpus}' && mkdir '${_corpus}' && exec '${_bin}' -runs=${F_RUNS} -max_total_time=${F_SECONDS} -seed=1 -max_len=${F_MAX_LEN} '${_corpus}' '${_seeds}'"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
