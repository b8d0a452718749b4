# Our own targets build with warnings as errors; third-party headers come in as SYSTEM includes.
# GCC 12 reports -Wrestrict falsely on plain std::string concatenation at -O3 (GCC bug 105329),
# so that one check stays off for GCC 12.
function(project_warning_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
        $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
endfunction()

# Every target of ours: the warnings above and the code's precompiled headers.
function(project_warnings target)
    project_warning_options(${target})
    project_reuse_precompiled_headers(${target} code)
endfunction()

# One GoogleTest executable per test folder, discovered by CTest when the tests run.
function(project_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    project_warning_options(${name})
    project_reuse_precompiled_headers(${name} test)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets")
endfunction()
