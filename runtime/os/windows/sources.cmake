# Windows: the console's handles, structured exceptions, the image's unwind tables.
target_sources(os PRIVATE ${CMAKE_CURRENT_LIST_DIR}/os.cpp ${CMAKE_CURRENT_LIST_DIR}/codeloc.cpp)
