# The OS layer every POSIX system shares; each adds what posix_system.h asks of it.
target_sources(os PRIVATE ${CMAKE_CURRENT_LIST_DIR}/os.cpp ${CMAKE_CURRENT_LIST_DIR}/codeloc.cpp)
target_include_directories(os PRIVATE ${CMAKE_CURRENT_LIST_DIR})
