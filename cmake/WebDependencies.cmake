# The web build's libraries: SDL2 and Bullet built for WebAssembly by
# scripts/web.sh into WEB_DEPS_DIR, and the header-only libraries of the desktop build, reached
# through a folder of links to their Debian packages' headers. The targets carry the desktop
# build's names, so the game's CMake files link them the same way.
set(WEB_DEPS_DIR "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "Libraries built for the web")
set(web_prefix "${WEB_DEPS_DIR}/prefix")

function(web_library target)
    cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${target} SYSTEM INTERFACE ${ARG_INCLUDES})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    target_link_options(${target} INTERFACE ${ARG_OPTIONS})
endfunction()

web_library(SDL2::SDL2 INCLUDES "${web_prefix}/include/SDL2" LIBS "${web_prefix}/lib/libSDL2.a")
web_library(PkgConfig::BULLET INCLUDES "${web_prefix}/include/bullet"
    LIBS "${web_prefix}/lib/libBulletCollision.a" "${web_prefix}/lib/libLinearMath.a")
web_library(glm::glm INCLUDES "${WEB_DEPS_DIR}/include")
web_library(nlohmann_json::nlohmann_json INCLUDES "${WEB_DEPS_DIR}/include")
web_library(cereal::cereal INCLUDES "${WEB_DEPS_DIR}/include")
add_stb_image("${WEB_DEPS_DIR}/include/stb")

# Exceptions are caught (the scene loader catches JSON errors) through emscripten's JavaScript
# exception support, not native WebAssembly exceptions: with native ones the browser loop's
# start (which unwinds main's stack to return to the page) would run the destructors of the
# runtime that main() holds, and the game would run on a destroyed runtime. Clang 14 reaches
# C++20 coroutines only through the Coroutines TS names (platform/core/Coroutine.hpp) and warns
# that they are deprecated.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
