# Build helpers shared by every folder of the tree.

# ov_shared_library(<target> OUTPUT_NAME <file name> [SUFFIX <.ext>] SOURCES ... [PUBLIC ...]
#                   [PRIVATE ...])
# A shared object in the product's bin directory, named as the product names it (no "lib"
# prefix), with its include/ folder public.
function(ov_shared_library target)
    cmake_parse_arguments(A "" "OUTPUT_NAME;SUFFIX" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    add_library(${target} SHARED ${A_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${target} PUBLIC ${A_PUBLIC} PRIVATE ${A_PRIVATE})
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${A_OUTPUT_NAME})
    if(A_SUFFIX)
        set_target_properties(${target} PROPERTIES SUFFIX ${A_SUFFIX})
    endif()
endfunction()

# The time-out of a test program that names none: over three times what the longest of them
# took in the sanitizer tree held to two processors of a fully loaded machine, so that a program
# slowed by a busy machine still passes and only one that hangs is ended. TIMEOUT names a longer
# one; OV_TEST_TIMEOUT_SCALE multiplies both.
set(kOvTestTimeout 1200)

# ov_test(<name> [EVERY_RELEASE] [TIMEOUT <seconds>] [COST <seconds>] SOURCES ... LIBS ...)
# One GoogleTest program, registered with CTest under its own name. Each program runs in a
# scratch folder of its own under the system's temporary folder, wherever it is started
# (ov_test_scratch_folder, platform/os/tests/scratch_folder.cpp). OV_TESTS chooses which programs a tree builds and
# registers: "all" (the default), "release" (only the programs marked EVERY_RELEASE, which
# check what differs between host releases and build types: text width, release-specific
# code, optimised numerics and the end-to-end runs of the console host) or "none". A program
# left out is still defined, outside the default build, so that the folders' settings on it
# hold; it is neither built nor registered. A new program lands in the full set.
function(ov_test name)
    cmake_parse_arguments(A "EVERY_RELEASE" "TIMEOUT;COST" "SOURCES;LIBS" ${ARGN})
    set(wanted ON)
    if(OV_TESTS STREQUAL "none" OR (OV_TESTS STREQUAL "release" AND NOT A_EVERY_RELEASE))
        set(wanted OFF)
    endif()
    if(wanted)
        add_executable(${name} ${A_SOURCES})
    else()
        add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
    endif()
    target_link_libraries(${name} PRIVATE ${A_LIBS} ov_test_scratch_folder GTest::gtest
                          GTest::gtest_main)
    if(NOT A_EVERY_RELEASE)
        # Only the programs of the release set are compiled in unity batches (OV_UNITY), where
        # a name file-local to one source must not be defined in another; the others keep such
        # names (fixtures and helpers in anonymous namespaces) and compile source by source.
        set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    endif()
    if(OV_FUZZ)
        # The fuzzer's tree optimises the libraries (-O1) for the harnesses' speed; a test
        # program's own code is not fuzzed and is compiled without optimisation, which halves
        # its compile time under the sanitizers.
        target_compile_options(${name} PRIVATE -O0)
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set_property(GLOBAL APPEND PROPERTY OV_TEST_PROGRAMS ${name})
    if(NOT wanted)
        return()
    endif()
    add_test(NAME ${name} COMMAND ${name})
    if(NOT A_TIMEOUT)
        set(A_TIMEOUT ${kOvTestTimeout})
    endif()
    math(EXPR timeout "${A_TIMEOUT} * ${OV_TEST_TIMEOUT_SCALE}")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout}
                         ENVIRONMENT "OV_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};OV_BIN_DIR=${OV_BIN_DIR}")
    # A parallel run starts the programs in order of decreasing cost, so that a long one does
    # not start last and run alone; without a cost CTest keeps the order of definition until it
    # has timed a run.
    if(A_COST)
        set_tests_properties(${name} PROPERTIES COST ${A_COST})
    endif()
endfunction()

# ov_targets_below(<variable> <folder> ...)
# Sets the variable to every target defined in the folders and their subfolders.
function(ov_targets_below variable)
    set(found)
    foreach(folder IN LISTS ARGN)
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND found ${targets})
        if(subfolders)
            ov_targets_below(below ${subfolders})
            list(APPEND found ${below})
        endif()
    endforeach()
    set(${variable} ${found} PARENT_SCOPE)
endfunction()

# ov_leave_out_test_support(<folder> ...)
# When a tree builds fewer test programs than all, the modules and programs that only tests
# use (a source under a tests/ folder, or "test" in the target's name) leave the default
# build too; a test program that is built still builds those it depends on.
function(ov_leave_out_test_support)
    if(OV_TESTS STREQUAL "all")
        return()
    endif()
    get_property(programs GLOBAL PROPERTY OV_TEST_PROGRAMS)
    ov_targets_below(targets ${ARGN})
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR target IN_LIST programs)
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        if(target MATCHES "test" OR sources MATCHES "(^|[/;])tests/")
            set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
        endif()
    endforeach()
endfunction()

# ov_precompile_headers(<folder> ...)
# With OV_PCH, every target of the folders (and their subfolders) with at least
# OV_PCH_MIN_SOURCES C++ sources precompiles the standard headers most sources include, and a
# test program GoogleTest too. Compiling a header costs about as much as three sources, so
# small targets go without. Off by default: a developer tree stays as ccache caches it best,
# and it still shows a source that forgets an include.
set(OV_PCH_MIN_SOURCES 4)
function(ov_precompile_headers)
    if(NOT OV_PCH)
        return()
    endif()
    get_property(programs GLOBAL PROPERTY OV_TEST_PROGRAMS)
    ov_targets_below(targets ${ARGN})
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
        list(LENGTH sources count)
        if(count LESS OV_PCH_MIN_SOURCES)
            continue()
        endif()
        set(header ${PROJECT_SOURCE_DIR}/cmake/pch/std_headers.h)
        if(target IN_LIST programs)
            set(header ${PROJECT_SOURCE_DIR}/cmake/pch/test_headers.h)
        endif()
        target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
    endforeach()
endfunction()
