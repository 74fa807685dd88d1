# Linux: the POSIX OS layer on an ELF system, with pipe2 and a fault's registers of its own.
include(${CMAKE_CURRENT_LIST_DIR}/../posix/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../elf/sources.cmake)
target_sources(os PRIVATE ${CMAKE_CURRENT_LIST_DIR}/linux_system.cpp)
