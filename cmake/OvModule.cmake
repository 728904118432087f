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

# ov_test(<name> SOURCES ... LIBS ...)
# One GoogleTest program, registered with CTest under its own name. Tests run in a scratch
# folder of their own under the build tree.
function(ov_test name)
    cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(work ${CMAKE_BINARY_DIR}/testwork/${name})
    file(MAKE_DIRECTORY ${work})
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${work})
    if(NOT A_TIMEOUT)
        set(A_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT}
                         ENVIRONMENT "OV_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};OV_BIN_DIR=${OV_BIN_DIR}")
endfunction()
