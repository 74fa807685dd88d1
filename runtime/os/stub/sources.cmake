# The stub system: the POSIX OS layer with only what POSIX has (stub_system.cpp).
include(${CMAKE_CURRENT_LIST_DIR}/../posix/sources.cmake)
target_sources(os PRIVATE ${CMAKE_CURRENT_LIST_DIR}/stub_system.cpp)
