# Linux: the POSIX OS layer, with pipe2, a fault's registers and the executable's program headers.
include(${CMAKE_CURRENT_LIST_DIR}/../posix/sources.cmake)
target_sources(os PRIVATE ${CMAKE_CURRENT_LIST_DIR}/linux_system.cpp)
