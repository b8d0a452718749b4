# The heavy headers most of our files include (nlohmann JSON, glm, the standard library's large
# ones, and GoogleTest for the tests) are parsed once per build instead of once per file: two
# precompiled headers, one for code and one for tests, that every target of ours reuses through
# project_warnings and project_test. Bullet is left out: four files include it.
# GCC only (the fuzz build's clang and the web build's em++ read the headers as before); off
# with -DPROJECT_PCH=OFF.
option(PROJECT_PCH "Precompile the heavy third-party headers" ON)

set(PROJECT_PCH_ENABLED OFF)
if(PROJECT_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT EMSCRIPTEN)
    set(PROJECT_PCH_ENABLED ON)
endif()

set(project_pch_headers
    <algorithm> <array> <chrono> <cmath> <filesystem> <fstream> <functional> <map> <memory>
    <optional> <sstream> <string> <string_view> <variant> <vector>
    <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <nlohmann/json.hpp>)

# One holder target per kind; its compile flags are the ones of every target that reuses it.
function(project_pch_holder kind)
    cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
    set(holder project_pch_${kind})
    set(source ${CMAKE_BINARY_DIR}/precompiled/${kind}.cpp)
    file(WRITE ${source} "")
    add_library(${holder} OBJECT ${source})
    project_warning_options(${holder})
    target_link_libraries(${holder} PRIVATE ${ARG_LIBS})
    target_precompile_headers(${holder} PRIVATE ${ARG_HEADERS})
endfunction()

if(PROJECT_PCH_ENABLED)
    project_pch_holder(code HEADERS ${project_pch_headers}
        LIBS nlohmann_json::nlohmann_json glm::glm)
    project_pch_holder(test HEADERS ${project_pch_headers} <gtest/gtest.h> <gmock/gmock.h>
        LIBS nlohmann_json::nlohmann_json glm::glm GTest::gtest GTest::gmock)
endif()

# A target whose flags differ from the holder's (a define its libraries add, say) still builds:
# GCC says the precompiled header was not used and reads the headers themselves.
function(project_reuse_precompiled_headers target kind)
    if(PROJECT_PCH_ENABLED)
        target_precompile_headers(${target} REUSE_FROM project_pch_${kind})
        target_compile_options(${target} PRIVATE -Wno-error=invalid-pch)
    endif()
endfunction()
