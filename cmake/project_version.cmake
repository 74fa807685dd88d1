# Prints the project's version, as project() in CMakeLists.txt gives it, for what runs outside a
# configured build (the Makefile's release names, the package and version tests):
#   cmake -P cmake/project_version.cmake
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt line
     REGEX "^project\\(kartyas VERSION [0-9]+\\.[0-9]+\\.[0-9]+[ )]")
string(REGEX REPLACE "^project\\(kartyas VERSION ([0-9.]+).*" "\\1" version "${line}")
if(NOT version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "no version in CMakeLists.txt's project()")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${version}")
