include(GoogleTest)

# jov_test(<name> LABEL <subsystem> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, its cases registered with CTest under the label.
function(jov_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 30
    PROPERTIES
      LABELS "${T_LABEL}"
      TIMEOUT 120
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-config;JOV_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
