# libFuzzer targets. A target is built only in a clang build with PROJECT_FUZZ on (the `fuzz`
# preset) and becomes a test labelled "fuzz" that runs it for PROJECT_FUZZ_SECONDS from its
# checked-in seeds; scripts/fuzz.sh runs every target longer. Adding one:
#
#   project_fuzz_target(replay_fuzz SOURCES ReplayFuzz.cpp LIBS platform
#       SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/replay/seeds DICTIONARY ${CMAKE_CURRENT_SOURCE_DIR}/replay/replay.dict)
option(PROJECT_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
set(PROJECT_FUZZ_SECONDS 15 CACHE STRING "How long the test command runs each fuzz target")

set(PROJECT_FUZZ_ENABLED OFF)
if(PROJECT_FUZZ)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        set(PROJECT_FUZZ_ENABLED ON)
    else()
        message(STATUS "Fuzz targets skipped: they need clang, this build uses ${CMAKE_CXX_COMPILER_ID}")
    endif()
endif()

# The list scripts/fuzz.sh reads: one target a line, "binary dictionary seeds corpus".
set(PROJECT_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzz-targets.txt)
file(WRITE ${PROJECT_FUZZ_LIST} "")
# Every fuzz target and what it links, without the tests and benchmarks of a full build.
if(PROJECT_FUZZ_ENABLED)
    add_custom_target(fuzz_targets)
endif()

function(project_fuzz_target name)
    cmake_parse_arguments(ARG "" "SEEDS;DICTIONARY" "SOURCES;LIBS" ${ARGN})
    if(NOT PROJECT_FUZZ_ENABLED)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    project_warnings(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets ${name})
    # New inputs found go to a corpus in the build folder; the checked-in seeds stay as they are.
    set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME fuzz.${name}
        COMMAND ${name} -max_total_time=${PROJECT_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
                -print_final_stats=1 -dict=${ARG_DICTIONARY} ${corpus} ${ARG_SEEDS})
    math(EXPR limit "${PROJECT_FUZZ_SECONDS} + 120")
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT ${limit})
    file(APPEND ${PROJECT_FUZZ_LIST}
        "${CMAKE_CURRENT_BINARY_DIR}/${name} ${ARG_DICTIONARY} ${ARG_SEEDS} ${corpus}\n")
endfunction()
