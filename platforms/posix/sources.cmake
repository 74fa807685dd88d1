# The devices of every POSIX system: the terminal screen on the real terminal, the terminal's
# modes and signals (termios), and the choice between it and the transcript.
target_sources(platforms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/choose.cpp ${CMAKE_CURRENT_LIST_DIR}/tty.cpp)
target_include_directories(platforms PRIVATE ${CMAKE_CURRENT_LIST_DIR})
