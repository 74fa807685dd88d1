# The web page: the terminal screen on the page's terminal, and the page itself, which
# kartyas_web_page() makes of a program (page.cmake).
target_sources(platforms PRIVATE web/choose.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/page.cmake)
