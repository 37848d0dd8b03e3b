# The helpers with which a folder declares what it builds. Each takes the folder's .cpp files, and those of sub-folders
# that have no CMakeLists.txt of their own, and understands:
#
#   DEPS target...      what its headers need (users get these too)
#   PRIVATE target...   what only its sources need
#   MATCHING regex      only the files whose path matches, for a folder that holds two targets
#   EXCLUDING regex     the opposite

include(GoogleTest)

set(BUBBLE_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
set(BUBBLE_CONTENT_DIR "${PROJECT_BINARY_DIR}/content")

add_custom_target(protos)
add_custom_target(benchmarks)
add_custom_target(fuzzers)

# Two precompiled headers serve the whole tree. They hold installed headers only, so they never go stale.
set(common_headers <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <deque> <filesystem> <functional> <map>
    <memory> <mutex> <optional> <random> <set> <span> <sstream> <string> <string_view> <thread> <unordered_map>
    <unordered_set> <utility> <variant> <vector> <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/Empty.cpp" CONTENT "")
add_library(pch_common OBJECT "${PROJECT_BINARY_DIR}/Empty.cpp")
target_precompile_headers(pch_common PRIVATE ${common_headers})
add_library(pch_tests OBJECT EXCLUDE_FROM_ALL "${PROJECT_BINARY_DIR}/Empty.cpp")
target_precompile_headers(pch_tests PRIVATE ${common_headers} <gtest/gtest.h> <gmock/gmock.h>)

# The files of the current folder that end in `suffix`, after MATCHING and EXCLUDING.
function(_bubble_files out suffix)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "*${suffix}")
    file(GLOB_RECURSE nested RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "CMakeLists.txt")
    foreach(list IN LISTS nested)
        cmake_path(GET list PARENT_PATH folder)
        if(folder)
            list(FILTER files EXCLUDE REGEX "^${folder}/")
        endif()
    endforeach()
    list(FILTER files EXCLUDE REGEX "Fuzzer\\.cpp$")
    if(ARG_MATCHING)
        list(FILTER files INCLUDE REGEX "${ARG_MATCHING}")
    endif()
    if(ARG_EXCLUDING)
        list(FILTER files EXCLUDE REGEX "${ARG_EXCLUDING}")
    endif()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# The top-level folder that holds the current one. Includes are spelled from there: "engine/core/Ref.h".
function(_bubble_tree out)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX MATCH "^[^/]+" tree "${folder}")
    set(${out} "${tree}" PARENT_SCOPE)
endfunction()

function(_bubble_set_up name pch)
    cmake_parse_arguments(ARG "" "MATCHING;EXCLUDING" "DEPS;PRIVATE" ${ARGN})
    _bubble_tree(tree)
    _bubble_files(sources .cpp)
    target_sources(${name} PRIVATE ${sources} "${PROJECT_BINARY_DIR}/Empty.cpp")
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/${tree}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE})
    target_precompile_headers(${name} REUSE_FROM ${pch})
    add_dependencies(${name} protos)
    set_property(GLOBAL APPEND PROPERTY BUBBLE_TARGETS ${name})
endfunction()

# bubble_library(NAME ...): a static library.
function(bubble_library name)
    add_library(${name} STATIC)
    _bubble_set_up(${name} pch_common ${ARGN})
endfunction()

# Under the address checker, each check site brings its own data, and a program that linked its own copy of the
# instrumented libraries ran to 400 MB: some 40 of them took 14 GB. There the libraries of the system itself (all but
# those of Tests/ and Benchmarks/) are linked whole into one shared library, which every test, benchmark, fuzzer and
# program made by the helpers below links first, so that it takes nothing from their archives and holds only its own
# code. Two keep their own copy: the reference program of the launch benchmark, which is small, and libbubble.so, which
# nothing loads under the sanitizers. The thread checker and the fuzz build keep the plain static form.
if(BUBBLE_SANITIZERS MATCHES "address" AND NOT BUBBLE_FUZZ)
    set(BUBBLE_SHARED_SANITIZED ON)
    # An installed program finds it in the lib/ beside its bin/.
    set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib")
else()
    set(BUBBLE_SHARED_SANITIZED OFF)
endif()

# _bubble_link_shared(TARGET): links the shared library of the sanitized build first, where there is one.
function(_bubble_link_shared name)
    if(BUBBLE_SHARED_SANITIZED)
        target_link_libraries(${name} PRIVATE bubble_sanitized)
    endif()
endfunction()

# Called once every folder is read: builds that shared library from the libraries then known.
function(bubble_share_sanitized_libraries)
    if(NOT BUBBLE_SHARED_SANITIZED)
        return()
    endif()
    get_property(targets GLOBAL PROPERTY BUBBLE_TARGETS)
    set(members "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(folder ${target} SOURCE_DIR)
        file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${folder}")
        if(type STREQUAL "STATIC_LIBRARY" AND NOT folder MATCHES "^(Tests|Benchmarks)(/|$)")
            list(APPEND members ${target})
        endif()
    endforeach()
    add_library(bubble_sanitized SHARED "${PROJECT_BINARY_DIR}/Empty.cpp")
    set(whole "")
    foreach(member IN LISTS members)
        list(APPEND whole "$<TARGET_FILE:${member}>")
    endforeach()
    # The archives, whole, come before the objects; naming them again as libraries brings what they link from outside.
    target_link_options(bubble_sanitized PRIVATE "LINKER:--whole-archive" ${whole} "LINKER:--no-whole-archive")
    target_link_libraries(bubble_sanitized PRIVATE ${members})
    install(TARGETS bubble_sanitized LIBRARY DESTINATION lib)
endfunction()

# bubble_program(NAME ...): a program in bin/. Sanitized, it gets the sanitizers' settings that the test programs
# have, so that a drawn game ends without the GL driver's allocations read as leaks; other builds link nothing more.
function(bubble_program name)
    add_executable(${name})
    _bubble_link_shared(${name})
    _bubble_set_up(${name} pch_common ${ARGN})
    if(BUBBLE_SANITIZERS)
        target_link_libraries(${name} PRIVATE sanitizer_hooks)
    endif()
endfunction()

# bubble_protos(LIBRARY): compiles the folder's .proto files into the library. "Libraries/sandove/X.proto" is included
# as "sandove/X.pb.h" and imported as "sandove/X.proto".
function(bubble_protos library)
    _bubble_tree(tree)
    _bubble_files(protos .proto)
    foreach(proto IN LISTS protos)
        file(RELATIVE_PATH stem "${PROJECT_SOURCE_DIR}/${tree}" "${CMAKE_CURRENT_SOURCE_DIR}/${proto}")
        string(REGEX REPLACE "\\.proto$" "" stem "${stem}")
        set(source "${BUBBLE_GENERATED_DIR}/${stem}.pb.cc")
        add_custom_command(OUTPUT "${source}" "${BUBBLE_GENERATED_DIR}/${stem}.pb.h"
            COMMAND "${PROTOC}" "--cpp_out=lite:${BUBBLE_GENERATED_DIR}" "${stem}.proto"
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}/${tree}" DEPENDS "${proto}" COMMENT "Generating ${stem}.pb.cc")
        list(APPEND generated "${source}")
    endforeach()
    file(MAKE_DIRECTORY "${BUBBLE_GENERATED_DIR}")
    add_custom_target(${library}_protos DEPENDS ${generated})
    add_dependencies(protos ${library}_protos)
    target_sources(${library} PRIVATE ${generated})
    set_source_files_properties(${generated} PROPERTIES COMPILE_OPTIONS -w)
    target_include_directories(${library} SYSTEM PUBLIC "${BUBBLE_GENERATED_DIR}")
    target_link_libraries(${library} PUBLIC dep::protobuf)
endfunction()

# bubble_test_library(NAME ...): fixtures that several test programs share.
function(bubble_test_library name)
    add_library(${name} STATIC EXCLUDE_FROM_ALL)
    _bubble_set_up(${name} pch_tests ${ARGN})
    target_link_libraries(${name} PUBLIC dep::gtest)
endfunction()

# bubble_tests(NAME ... [SIDE_BY_SIDE FILTER N]): the program NAME_tests, whose cases are registered as
# "NAME/Suite.Case". The cases that the GoogleTest filter FILTER names run N processes at once, and hold as many
# processors.
function(bubble_tests name)
    cmake_parse_arguments(ARG "" "" "SIDE_BY_SIDE" ${ARGN})
    add_executable(${name}_tests)
    _bubble_link_shared(${name}_tests)
    _bubble_set_up(${name}_tests pch_tests ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name}_tests PRIVATE test_support sanitizer_hooks)
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin/tests")
    set(others "")
    if(ARG_SIDE_BY_SIDE)
        list(GET ARG_SIDE_BY_SIDE 0 filter)
        list(GET ARG_SIDE_BY_SIDE 1 processors)
        gtest_discover_tests(${name}_tests TEST_PREFIX "${name}/" TEST_FILTER "${filter}" DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 PROCESSORS ${processors})
        set(others TEST_FILTER "-${filter}")
    endif()
    gtest_discover_tests(${name}_tests TEST_PREFIX "${name}/" ${others} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 600)
endfunction()

# bubble_benchmarks(NAME ...): the program NAME_bench, which `./bench NAME` runs.
function(bubble_benchmarks name)
    add_executable(${name}_bench)
    _bubble_link_shared(${name}_bench)
    _bubble_set_up(${name}_bench pch_common ${ARGN})
    target_link_libraries(${name}_bench PRIVATE bench_main)
    set_target_properties(${name}_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin/benchmarks")
    add_dependencies(benchmarks ${name}_bench)
endfunction()

# bubble_fuzzers(DEPS target... SEEDS Name:path...): a program for each of the folder's *Fuzzer.cpp files, with the
# seeds given for it (paths inside the compiled content pack, or absolute). The fuzz build makes libFuzzer programs, for
# `./test --fuzz`; other builds make each a test, "fuzz/Name", that runs the entry point over its seeds and a few
# thousand fixed mutations of them.
function(bubble_fuzzers)
    cmake_parse_arguments(ARG "" "" "DEPS;SEEDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "*Fuzzer.cpp")
    foreach(source IN LISTS sources)
        cmake_path(GET source STEM name)
        add_executable(${name} "${source}")
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin/fuzzers")
        _bubble_link_shared(${name})
        target_link_libraries(${name} PRIVATE ${ARG_DEPS})
        target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/Tests")
        target_compile_definitions(${name} PRIVATE "BUBBLE_CONTENT_DIR=\"${BUBBLE_CONTENT_DIR}\"")
        add_dependencies(${name} protos)

        set(seeds "")
        foreach(seed IN LISTS ARG_SEEDS)
            if(seed MATCHES "^${name}:(.*)$")
                cmake_path(ABSOLUTE_PATH CMAKE_MATCH_1 BASE_DIRECTORY "${BUBBLE_CONTENT_DIR}" OUTPUT_VARIABLE path)
                string(APPEND seeds "${path}\n")
                add_dependencies(${name} content)
            endif()
        endforeach()
        set(list "${PROJECT_BINARY_DIR}/bin/fuzzers/${name}.seeds")
        file(CONFIGURE OUTPUT "${list}" CONTENT "${seeds}")

        if(BUBBLE_FUZZ)
            target_link_options(${name} PRIVATE -fsanitize=fuzzer)
            add_dependencies(fuzzers ${name})
        else()
            target_link_libraries(${name} PRIVATE fuzz_main)
            add_test(NAME fuzz/${name} COMMAND ${name} "${list}")
            set_tests_properties(fuzz/${name} PROPERTIES TIMEOUT 120)
        endif()
    endforeach()
endfunction()

# bubble_rapidjson_sources(file...): the folder's sources that include RapidJSON's document.h. Clang 19 rejects a member
# of its string reference that nothing calls, unless templates are checked where they are used; these files then do
# without the shared precompiled header, which is built the usual way. RapidJSON measures its empty stack by adding to
# a null pointer, which would end every fuzzer at once; the parser's copy of that code may be any file's.
function(bubble_rapidjson_sources)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 19)
        set_source_files_properties(${ARGN} PROPERTIES SKIP_PRECOMPILE_HEADERS ON
            COMPILE_OPTIONS "-fdelayed-template-parsing;-Wno-delayed-template-parsing-in-cxx20")
    endif()
    if(BUBBLE_FUZZ)
        set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
    endif()
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/Layers.cmake")

function(_bubble_layer out target)
    get_target_property(folder ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${folder}")
    bubble_layer_of(index "${folder}")
    if(index LESS 0)
        message(FATAL_ERROR "${folder} belongs to no layer: add it to BUBBLE_LAYERS")
    endif()
    set(${out} ${index} PARENT_SCOPE)
endfunction()

# Stops the configuration when a target links one of a higher layer.
function(bubble_check_layers)
    get_property(targets GLOBAL PROPERTY BUBBLE_TARGETS)
    foreach(target IN LISTS targets)
        _bubble_layer(own ${target})
        get_target_property(links ${target} LINK_LIBRARIES)
        foreach(link IN LISTS links)
            if(link IN_LIST targets)
                _bubble_layer(other ${link})
                if(other GREATER own)
                    message(SEND_ERROR "${target} links ${link}, which lies in a higher layer")
                endif()
            endif()
        endforeach()
    endforeach()
endfunction()
