# The web page: the page's terminal as standard input and output, promises as waits, traps as
# faults. The code locations read the browser's stack traces through a script library of their
# own.
target_sources(os PRIVATE ${CMAKE_CURRENT_LIST_DIR}/os.cpp ${CMAKE_CURRENT_LIST_DIR}/codeloc.cpp)
target_link_options(os INTERFACE --js-library ${CMAKE_CURRENT_LIST_DIR}/web_stack.js)
set_property(TARGET os APPEND PROPERTY INTERFACE_LINK_DEPENDS
                                       ${CMAKE_CURRENT_LIST_DIR}/web_stack.js)
