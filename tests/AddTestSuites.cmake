# Run after a test program is built (cmake -P): lists its suites and writes the file through
# which ctest adds one test per suite, each running that suite's tests in one process.
#   PROGRAM        the test program
#   OUTPUT         the file to write
#   PREFIX         put before each suite's name, and its label
#   SERIAL_SUITES  suites that take turns on the display, as a filter: "A.*:B.*"
#   NO_LEAK_CHECK_SUITES  suites run without the leak check at exit, in the same form
#   TIMEOUT        seconds one suite may run
cmake_minimum_required(VERSION 3.25)
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests OUTPUT_VARIABLE listing ERROR_VARIABLE errors
  RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${PROGRAM} failed (${result}):\n${listing}\n${errors}")
endif()
function(suite_names filter variable)
  string(REPLACE ".*" "" names "${filter}")
  string(REPLACE ":" ";" names "${names}")
  set(${variable} "${names}" PARENT_SCOPE)
endfunction()
suite_names("${SERIAL_SUITES}" serial)
suite_names("${NO_LEAK_CHECK_SUITES}" unchecked)
set(content "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suites stand at the start of a line ("Suite." or "Prefix/Suite.  # TypeParam…"), tests indented.
  if(NOT line MATCHES "^([A-Za-z0-9_/]+)\\.( .*)?$")
    continue()
  endif()
  set(suite "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^.*/" "" bare "${suite}")
  set(properties "TIMEOUT ${TIMEOUT}")
  if(bare IN_LIST serial)
    # The label lets the test script give these suites a desktop of their own.
    string(APPEND properties " RESOURCE_LOCK display-input LABELS \"${PREFIX};display-input\"")
  else()
    string(APPEND properties " LABELS ${PREFIX}")
  endif()
  if(bare IN_LIST unchecked)
    string(APPEND properties " ENVIRONMENT ASAN_OPTIONS=detect_leaks=0")
  endif()
  string(APPEND content "add_test([=[${PREFIX}/${suite}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${suite}.*]=])\n"
    "set_tests_properties([=[${PREFIX}/${suite}]=] PROPERTIES ${properties})\n")
endforeach()
file(WRITE "${OUTPUT}" "${content}")
