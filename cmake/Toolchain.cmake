# Language level, warnings, sanitizers, the compiler cache and the linker.

set(BUBBLE_SANITIZERS "" CACHE STRING "Value for -fsanitize=, or empty")
option(BUBBLE_FUZZ "Build the libFuzzer targets (needs Clang)" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")

# Archives only name their objects instead of copying them.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

# One -fPIC for libraries and programs alike lets them share a precompiled header. Replays must repeat on every
# processor, so multiplies and adds are never fused.
add_compile_options(-fPIC -fno-semantic-interposition -ffp-contract=off -pthread -Wall -Wextra)
add_compile_options(-Wno-missing-field-initializers)
add_link_options(-pthread -Wl,--as-needed)
add_compile_definitions(GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL FMT_SHARED)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises the last four inside the standard library's own string and optional code.
    add_compile_options(-Werror -fpch-preprocess
        -Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow)
else()
    # Without a timestamp, ccache can reuse a precompiled header.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

if(BUBBLE_SANITIZERS)
    add_compile_options(-fsanitize=${BUBBLE_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${BUBBLE_SANITIZERS})
    # Each check site brings its own data: at -O0 an instrumented program runs to hundreds of MB, most of it the data,
    # the relocations a position-independent program needs to move it, and the line tables. Linked at a fixed
    # address, with the debug sections compressed, the same programs take about 40% less disk and report the same
    # lines. The thread checker keeps a movable program, which its runtime expects. (Under the address checker, but
    # for the fuzz build, the libraries are moreover shared by the programs: see cmake/Targets.cmake.)
    add_link_options(-Wl,--compress-debug-sections=zlib)
    if(BUBBLE_SANITIZERS MATCHES "address")
        add_link_options(-no-pie)
    endif()
endif()

# How many times slower the checkers make a program. Every wait of the tests in real time grows by it: in the test
# programs, and in the scripts and limits that the build gives the tests. Tests/support/Time.h defines it for each
# checker and is read here, so that the programs and the scripts cannot part.
set(BUBBLE_CHECKER_SLOWDOWN 1)
if(BUBBLE_SANITIZERS MATCHES "thread|address")
    set(checker ADDRESS)
    if(BUBBLE_SANITIZERS MATCHES "thread")
        set(checker THREAD)
    endif()
    set(time_header "${PROJECT_SOURCE_DIR}/Tests/support/Time.h")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${time_header}")
    file(READ "${time_header}" text)
    if(NOT text MATCHES "defined\\(BUBBLE_${checker}_SANITIZER\\)\ninline constexpr int kCheckerSlowdown = ([0-9]+);")
        message(FATAL_ERROR "${time_header} no longer gives kCheckerSlowdown under BUBBLE_${checker}_SANITIZER")
    endif()
    set(BUBBLE_CHECKER_SLOWDOWN ${CMAKE_MATCH_1})
endif()

# Paths are hashed relative to the checkout, so that every clone and worktree shares one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime "${CCACHE}")
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
