# Run by cpack after it has made the packages (CPACK_POST_BUILD_SCRIPTS): each written again so
# that nothing of the packager's is in it. The files' contents stay; in every package,
# directories are 0755, debug data 0644, and files 0755 where cpack made them executable, 0644
# otherwise.
#
# A .deb or .ddeb as dpkg-deb writes it: the members of its archives owned by root, at the
# release's time and in name order; its ar members owned by root with mode 0644; the order of
# members dpkg needs kept. Faults of cpack's are mended on the way: the -dbgsym's md5sums name
# the files by cpack's own folder, not by their place in the package, its debug files are
# executable, Installed-Size depends on the build's file system, and the -dbgsym lacks what
# debhelper gives every one: its Source field and its documentation folder (a link to the
# package it is for, whose copyright and changelog are its own). Debian's name for it (.deb,
# where cpack writes .ddeb) is given once cpack has copied it out (the Makefile).
#
# A zip: cpack takes its members in the order the build's file system lists them and records the
# packager's user and group ids; here they go in in name order, without owners, at the times
# cpack gave them (the release's, cpack_config.cmake).
find_program(FIND_PROGRAM NAMES find REQUIRED)

# One find for every mode: the COMMANDs of one execute_process run together as a pipeline, so a
# find apiece raced, and a debug file's 0644 was now and then undone by the 0755 of executables.
function(set_modes tree)
  execute_process(COMMAND ${FIND_PROGRAM} . ( -type d -exec chmod 0755 {} + )
                          -o ( -type f -name *.debug -exec chmod 0644 {} + )
                          -o ( -type f -perm /111 -exec chmod 0755 {} + )
                          -o ( -type f -exec chmod 0644 {} + )
                  WORKING_DIRECTORY ${tree} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

function(rewrite_deb package)
  find_program(AR_PROGRAM NAMES ar REQUIRED)
  find_program(TAR_PROGRAM NAMES tar REQUIRED)
  find_program(GZIP_PROGRAM NAMES gzip REQUIRED)
  set(work ${package}.members)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  execute_process(COMMAND ${AR_PROGRAM} t ${package} OUTPUT_VARIABLE members
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" members "${members}")
  execute_process(COMMAND ${AR_PROGRAM} x ${package} WORKING_DIRECTORY ${work}
                  COMMAND_ERROR_IS_FATAL ANY)
  set(trees "")
  foreach(member IN LISTS members)
    if(NOT member MATCHES "\\.tar\\.gz$")
      continue()
    endif()
    set(tree ${work}/${member}.tree)
    list(APPEND trees ${member})
    file(MAKE_DIRECTORY ${tree})
    execute_process(COMMAND ${TAR_PROGRAM} -xzf ${work}/${member} -C ${tree}
                    COMMAND_ERROR_IS_FATAL ANY)
    if(package MATCHES "-dbgsym_" AND member STREQUAL "data.tar.gz")
      file(MAKE_DIRECTORY ${tree}/usr/share/doc)
      file(CREATE_LINK ${CPACK_PACKAGE_NAME} ${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym
           SYMBOLIC)
    endif()
    if(package MATCHES "-dbgsym_" AND EXISTS ${tree}/control)
      file(READ ${tree}/control fields)
      string(REGEX REPLACE "(^|\n)(Package: [^\n]+\n)" "\\1\\2Source: ${CPACK_PACKAGE_NAME}\n"
                           fields "${fields}")
      file(WRITE ${tree}/control "${fields}")
    endif()
    if(EXISTS ${tree}/md5sums)
      file(READ ${tree}/md5sums sums)
      string(REGEX REPLACE "([0-9a-f]+  )[^\n]*/_CPack_Packages/[^/\n]+/[^/\n]+/[^/\n]+/" "\\1"
                           sums "${sums}")
      file(WRITE ${tree}/md5sums "${sums}")
    endif()
    # Last, so that what was made here (the -dbgsym's doc folder) gets the modes too, whatever
    # the packager's umask.
    set_modes(${tree})
  endforeach()

  # Installed-Size as dpkg-gencontrol counts it: each file in KiB, rounded up, and 1 KiB for
  # anything else. cpack adds up the sizes the build's file system gives, directories' too, so
  # the field (and the package) changed with the file system it was built on.
  set(data ${work}/data.tar.gz.tree)
  set(control ${work}/control.tar.gz.tree/control)
  if(EXISTS ${data} AND EXISTS ${control})
    execute_process(COMMAND ${FIND_PROGRAM} . -printf "%y %s\\n" WORKING_DIRECTORY ${data}
                    OUTPUT_VARIABLE entries COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[^\n]+" entries "${entries}")
    set(kib 0)
    foreach(entry IN LISTS entries)
      if(entry MATCHES "^[fl] ([0-9]+)$")
        math(EXPR kib "${kib} + (${CMAKE_MATCH_1} + 1023) / 1024")
      else()
        math(EXPR kib "${kib} + 1")
      endif()
    endforeach()
    file(READ ${control} fields)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" fields
                         "${fields}")
    file(WRITE ${control} "${fields}")
  endif()

  foreach(member IN LISTS trees)
    execute_process(COMMAND ${TAR_PROGRAM} --sort=name --owner=0 --group=0 --numeric-owner
                            --mtime=@$ENV{SOURCE_DATE_EPOCH} --format=gnu -cf - .
                    COMMAND ${GZIP_PROGRAM} -9n
                    OUTPUT_FILE ${work}/${member} WORKING_DIRECTORY ${work}/${member}.tree
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  file(REMOVE ${package})
  # D: deterministic ar members, uid and gid 0, mode 0644, no time.
  execute_process(COMMAND ${AR_PROGRAM} rcD ${package} ${members} WORKING_DIRECTORY ${work}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${work})
endfunction()

function(rewrite_zip package)
  find_program(ZIP_PROGRAM NAMES zip REQUIRED)
  find_program(SORT_PROGRAM NAMES sort REQUIRED)
  set(tree ${package}.members)
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${package} WORKING_DIRECTORY ${tree}
                  COMMAND_ERROR_IS_FATAL ANY)
  set_modes(${tree})
  file(REMOVE ${package})
  # A zip keeps local times: taken in UTC. -X: no owners and no extra time fields; the names
  # from standard input, in byte order, directories as entries of their own.
  execute_process(COMMAND ${FIND_PROGRAM} . -mindepth 1 -printf "%P\\n"
                  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${SORT_PROGRAM}
                  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${ZIP_PROGRAM} -X -q -9 ${package} -@
                  WORKING_DIRECTORY ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.d?deb$")
    rewrite_deb(${package})
  elseif(package MATCHES "\\.zip$")
    rewrite_zip(${package})
  endif()
endforeach()
