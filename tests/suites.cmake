# The GoogleTest suites, one executable an area; included by CMakeLists.txt where GoogleTest is
# there.

# What the tests share: children that run to the error stop (fork on POSIX, the test program
# started again on Windows), shell lines, streams bound to memory, the in-memory screen and the
# recorded terminal.
add_library(test_support STATIC capture.cpp deal_record.cpp memscreen.cpp shell_output.cpp
                                stdin_keys_run.cpp system_answers.cpp vt_terminal.cpp)
if(KARTYAS_SYSTEM STREQUAL "windows")
  target_sources(test_support PRIVATE child_windows.cpp)
else()
  # The program on a pseudo-terminal, needing nothing of the run-time: the stress check in bench/
  # uses it too.
  add_library(program_pty STATIC program_pty.cpp)
  target_include_directories(program_pty PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(program_pty PUBLIC util kartyas_options)
  target_sources(test_support PRIVATE child_posix.cpp pty_child.cpp)
  target_link_libraries(test_support PUBLIC program_pty)
endif()
target_include_directories(test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# The one written record of the deal, read by the tests, the shell tests and the benchmarks; under
# Wine, through its drive for the root of the file system.
set(KARTYAS_DATA ${CMAKE_CURRENT_SOURCE_DIR}/data)
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(KARTYAS_DATA Z:${KARTYAS_DATA})
endif()
target_compile_definitions(test_support PUBLIC KARTYAS_DATA="${KARTYAS_DATA}")
target_link_libraries(test_support PUBLIC platforms GTest::gtest)

# One test executable per area, and one CTest entry for it: kartyas_add_test(name LIBS lib...
# SOURCES file...). One process a suite rather than one a case: every case in a process of its own
# would start Wine (the Windows suite) or qemu (the aarch64 suites) once a case, which costs far
# more than the cases; a failure still names its cases in the output.
function(kartyas_add_test name)
  cmake_parse_arguments(T "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
endfunction()

kartyas_add_test(runtime_test LIBS runtime SOURCES
  shortstr_test.cpp textrec_test.cpp error_stop_test.cpp)
if(KARTYAS_SYSTEM STREQUAL "windows")
  # The Windows OS layer's own header, which its error stop cases read: no part of os.h.
  target_include_directories(runtime_test PRIVATE ${PROJECT_SOURCE_DIR}/runtime/os/windows)
else()
  # The locations are read by the addr2line of the target's binutils (a cross build's own).
  target_compile_definitions(runtime_test PRIVATE KARTYAS_ADDR2LINE="${CMAKE_ADDR2LINE}")
  # Where the POSIX fault handler tells the stack walk what it knows of the fault.
  if(KARTYAS_POSIX)
    target_include_directories(runtime_test PRIVATE ${PROJECT_SOURCE_DIR}/runtime/os/posix)
  endif()
endif()
kartyas_add_test(random_test LIBS runtime SOURCES random_test.cpp)
kartyas_add_test(cards_test LIBS cards SOURCES cards_test.cpp)
kartyas_add_test(deck_test LIBS deck SOURCES deck_test.cpp)
kartyas_add_test(console_test LIBS platforms SOURCES
  console_test.cpp cp852_test.cpp keydecoder_test.cpp stdin_keys_test.cpp terminal_screen_test.cpp)
kartyas_add_test(app_test LIBS app SOURCES altrutin_test.cpp)

# POSIX by nature, left out of the other systems' builds: pseudo-terminals and termios
# (tty_test), fork, pipes and shell lines around the program (transcript_test, hostile_test),
# tmux and valgrind. The Windows program's transcript and console are tested under Wine by
# tests/windows/.
if(KARTYAS_POSIX AND CMAKE_CROSSCOMPILING)
  # Under an emulator without binfmt a child process cannot start another program of the target:
  # only the suites above run there.
  return()
endif()
if(KARTYAS_SYSTEM STREQUAL "windows")
  # Needs a console, which CTest under Wine does not give: tests/windows/wine_test.sh runs it in a
  # terminal.
  add_executable(console_window_test windows/console_window_test.cpp)
  target_link_libraries(console_window_test PRIVATE platforms test_support GTest::gtest
                                                    GTest::gtest_main)
  target_include_directories(console_window_test PRIVATE ${PROJECT_SOURCE_DIR}/platforms/windows)
  return()
endif()

kartyas_add_test(tty_test LIBS platforms SOURCES tty_test.cpp)
target_include_directories(tty_test PRIVATE ${PROJECT_SOURCE_DIR}/platforms/posix)
# The lone-Esc time-out on the system's clock: the one suite whose answer a machine too busy to
# run it could turn round, so that a packager or the quick loop can leave it out.
kartyas_add_test(stdin_timing_test LIBS platforms SOURCES stdin_timing_test.cpp)
set_tests_properties(stdin_timing_test PROPERTIES LABELS timing)
kartyas_add_test(transcript_test LIBS runtime SOURCES transcript_test.cpp)
target_compile_definitions(transcript_test PRIVATE KARTYAS_BIN="$<TARGET_FILE:kartyas>"
                                                   KARTYAS_TEST_LOCALES="${test_locales}")
add_dependencies(transcript_test kartyas test_locales)
kartyas_add_test(hostile_test LIBS runtime SOURCES hostile_test.cpp)
target_compile_definitions(hostile_test PRIVATE KARTYAS_BIN="$<TARGET_FILE:kartyas>")
add_dependencies(hostile_test kartyas)
kartyas_add_test(ways_out_test LIBS runtime SOURCES ways_out_test.cpp job_control_test.cpp)
target_compile_definitions(ways_out_test PRIVATE KARTYAS_BIN="$<TARGET_FILE:kartyas>"
                                                  $<$<BOOL:${KARTYAS_SANITIZE}>:KARTYAS_SANITIZED>)
add_dependencies(ways_out_test kartyas)

