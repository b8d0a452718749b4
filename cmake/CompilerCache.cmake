# Compiles through Debian's ccache when it is installed, so a rebuild, or a fresh clone on a
# machine that has built the same code, takes objects from the cache instead of the compiler.
# The cache lives where ccache keeps it (CCACHE_DIR, by default ~/.cache/ccache), outside the
# clone. Paths under the source tree are made relative, in the hash (base_dir) and in the
# objects' debug info and __FILE__ (-ffile-prefix-map), so two clones share their results.
# Off with -DPROJECT_CCACHE=OFF; a machine without ccache builds as before.
option(PROJECT_CCACHE "Compile through ccache when it is installed" ON)

add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")

find_program(PROJECT_CCACHE_PROGRAM ccache)
if(PROJECT_CCACHE AND PROJECT_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    # The precompiled headers are included with -include and carry no __DATE__ or __TIME__,
    # which is what these sloppiness settings ask; a header written moments before it is read
    # (the precompiled one) is still cached.
    set(ccache_settings "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime")
    # em++ is a script that runs clang: the cache keys on emscripten's and clang's versions
    # instead of the script's time stamp.
    if(EMSCRIPTEN)
        list(APPEND ccache_settings
            "CCACHE_COMPILERCHECK=string:emscripten-${EMSCRIPTEN_VERSION}-clang-${CMAKE_CXX_COMPILER_VERSION}")
    endif()
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${ccache_settings}
        ${PROJECT_CCACHE_PROGRAM})
endif()
