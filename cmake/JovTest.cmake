# SPDX-License-Identifier: GPL-3.0-or-later
include(GoogleTest)

# Every test program starts from tests/support/test_main.cpp, which sets the
# environment the tests run in (offscreen Qt, dummy audio, a fresh
# configuration directory).
if(NOT TARGET jov_test_main)
  add_library(jov_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(jov_test_main PUBLIC GTest::gtest)
endif()

# jov_test(<name> LABEL <subsystem> SOURCES <files...> LIBS <targets...>
#          [RUN_UNDER <command...>])
# One GoogleTest executable, its cases registered with CTest under the label.
# RUN_UNDER runs each case (and the listing of the cases) under a command,
# e.g. "dbus-run-session --" for a private session bus of its own.
function(jov_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS;RUN_UNDER" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE jov_test_main GTest::gtest GTest::gmock ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(T_RUN_UNDER)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${T_RUN_UNDER}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 30
    PROPERTIES LABELS "${T_LABEL}" TIMEOUT 120)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/JovFolders.cmake)
