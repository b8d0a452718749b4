# Every third-party library comes from Debian's packages (scripts/install-deps.sh).
# They are imported targets, so CMake passes their headers as SYSTEM includes and our warning
# flags never apply to them.

# stb_image and stb_image_write, compiled in from Debian's headers (StbImplementation.cpp).
function(add_stb_image include_dirs)
    add_library(stb_image STATIC ${PROJECT_SOURCE_DIR}/src/platform/render/StbImplementation.cpp)
    target_include_directories(stb_image SYSTEM PUBLIC ${include_dirs})
endfunction()

if(EMSCRIPTEN)
    include(WebDependencies)
    return()
endif()
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(Freetype REQUIRED)
find_package(cereal REQUIRED)
# Recording links are gzipped (the web page unpacks them with the browser's own DecompressionStream).
find_package(ZLIB REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)
pkg_check_modules(STB REQUIRED stb)
add_stb_image("${STB_INCLUDE_DIRS}")
# The analytics collector: its HTTP server, its store and gzip bodies.
pkg_check_modules(MICROHTTPD REQUIRED IMPORTED_TARGET libmicrohttpd)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
# The game's analytics delivery posts with libcurl.
find_package(CURL REQUIRED)

