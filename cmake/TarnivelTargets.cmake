# Rules shared by every target of the project.

# Usage: tarnivel_target_defaults(target)
# C++20 and the project's warning set: -Wall -Wextra -Wshadow -Wconversion -Wpedantic, and errors
# too when TARNIVEL_WERROR is on (the dev preset); linked with lld when TARNIVEL_LINK_WITH_LLD is.
function(tarnivel_target_defaults target)
  target_compile_features(${target} PRIVATE cxx_std_20)
  if(TARNIVEL_LINK_WITH_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wpedantic
                                           $<$<BOOL:${TARNIVEL_WERROR}>:-Werror>)
endfunction()

# Usage: tarnivel_test_defaults(target)
# tarnivel_target_defaults, then TARNIVEL_TEST_COMPILE_OPTIONS: for the test programs and their
# helpers, which drive the code under test and need not be compiled as it is.
function(tarnivel_test_defaults target)
  tarnivel_target_defaults(${target})
  target_compile_options(${target} PRIVATE ${TARNIVEL_TEST_COMPILE_OPTIONS})
endfunction()

# Usage: tarnivel_gtest_headers(target)
# The GoogleTest and GoogleMock headers, precompiled once for every GoogleTest program: target takes
# them from tarnivel_gtest_headers, whose compile options are those of a test program.
function(tarnivel_gtest_headers target)
  if(NOT TARNIVEL_PRECOMPILE_HEADERS)
    return()
  endif()
  if(NOT TARGET tarnivel_gtest_headers)
    add_library(tarnivel_gtest_headers OBJECT "${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp")
    tarnivel_test_defaults(tarnivel_gtest_headers)
    target_link_libraries(tarnivel_gtest_headers PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(tarnivel_gtest_headers PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM tarnivel_gtest_headers)
endfunction()

# Usage: tarnivel_add_gtest(name source... LIBS lib...)
# A GoogleTest program linked with gtest_main and the given libraries, its cases registered with
# CTest. Cases of a suite whose name ends in Slow (HostileSlow.X) carry the CTest label `slow`:
# `make check` leaves them out, and `make test` runs them in the debug build only, first (a high
# COST), so that the other tests fill the other cores meanwhile.
function(tarnivel_add_gtest name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS")
  find_package(GTest REQUIRED)
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  tarnivel_test_defaults(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${arg_LIBS})
  tarnivel_gtest_headers(${name})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${TARNIVEL_UNITY_BUILD})
  include(GoogleTest)
  gtest_discover_tests(${name} TEST_FILTER "-*Slow.*" DISCOVERY_TIMEOUT 60)
  gtest_discover_tests(${name} TEST_FILTER "*Slow.*" DISCOVERY_TIMEOUT 60 PROPERTIES LABELS slow COST 100)
endfunction()
