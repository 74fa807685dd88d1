# The stub system: the POSIX devices, with nothing of its own.
include(${CMAKE_CURRENT_LIST_DIR}/../posix/sources.cmake)
