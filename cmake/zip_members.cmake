# Run by cpack after it has made the zips (CPACK_POST_BUILD_SCRIPTS): each zip written again so
# that nothing of the packager's is in it. cpack takes its members in the order the build's file
# system lists them, and records the packager's user and group ids; here the members go in in
# name order, without owners, directories 0755 and files 0644 (0755 where cpack made them
# executable), all at the release's time in UTC. The files' contents stay.
find_program(ZIP_PROGRAM NAMES zip REQUIRED)
find_program(FIND_PROGRAM NAMES find REQUIRED)
find_program(SORT_PROGRAM NAMES sort REQUIRED)
find_program(TOUCH_PROGRAM NAMES touch REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.zip$")
    continue()
  endif()
  set(tree ${package}.members)
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${package} WORKING_DIRECTORY ${tree}
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${FIND_PROGRAM} . ( -type d -exec chmod 0755 {} + )
                          -o ( -type f -perm /111 -exec chmod 0755 {} + )
                          -o ( -type f -exec chmod 0644 {} + )
                  WORKING_DIRECTORY ${tree} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${FIND_PROGRAM} . -exec ${TOUCH_PROGRAM} -h -d @$ENV{SOURCE_DATE_EPOCH}
                          {} + WORKING_DIRECTORY ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${package})
  # A zip keeps local times: taken in UTC. -X: no owners and no extra time fields; the names
  # from standard input, in byte order, directories as entries of their own.
  execute_process(COMMAND ${FIND_PROGRAM} . -mindepth 1 -printf "%P\\n"
                  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${SORT_PROGRAM}
                  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${ZIP_PROGRAM} -X -q -9 ${package} -@
                  WORKING_DIRECTORY ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
