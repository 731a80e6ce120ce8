# ctest runs a GoogleTest program once per test suite rather than once per test. Starting the
# app tests' program costs about 60 ms of processor time (82 shared libraries bound and
# relocated, fontconfig read) and the core tests' 20 ms, which one process per test paid about
# 2,200 times. The tests of a suite run one after another in one process, as they do when the
# program is run by hand; suites matched by PER_TEST keep one process per test, so that their
# long tests run side by side. The names are "Suite.*" and "Suite.Test", and <target>_TESTS
# lists them for set_tests_properties, as gtest_discover_tests does.
#   whiskerly_suite_tests(target [PER_TEST regex...])
function(whiskerly_suite_tests target)
  cmake_parse_arguments(ARG "" "" "PER_TEST" ${ARGN})
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  list(JOIN ARG_PER_TEST "|" per_test)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}> -D TEST_TARGET=${target}
      -D CTEST_FILE=${tests_file} "-DPER_TEST=${per_test}"
      -P ${PROJECT_SOURCE_DIR}/cmake/ListTestSuites.cmake
    BYPRODUCTS ${tests_file}
    VERBATIM)
  file(WRITE ${include_file} "if(EXISTS [==[${tests_file}]==])
  include([==[${tests_file}]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
