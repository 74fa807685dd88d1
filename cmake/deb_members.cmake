# Run by cpack after it has made the Debian packages (CPACK_POST_BUILD_SCRIPTS): each .deb and
# .ddeb written again as dpkg-deb writes them, so that nothing of the packager's umask is in it:
# the members of its archives owned by root, directories 0755, files 0644 or 0755, all at the
# release's time and in name order; its ar members owned by root with mode 0644. The files'
# contents, and the order of members dpkg needs, stay. Two faults of cpack's -dbgsym are mended on
# the way: its md5sums name the files by cpack's own folder, not by their place in the package,
# and its debug files are executable.
find_program(AR_PROGRAM NAMES ar REQUIRED)
find_program(TAR_PROGRAM NAMES tar REQUIRED)
find_program(GZIP_PROGRAM NAMES gzip REQUIRED)
find_program(FIND_PROGRAM NAMES find REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.d?deb$")
    continue()
  endif()
  set(work ${package}.members)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  execute_process(COMMAND ${AR_PROGRAM} t ${package} OUTPUT_VARIABLE members
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" members "${members}")
  execute_process(COMMAND ${AR_PROGRAM} x ${package} WORKING_DIRECTORY ${work}
                  COMMAND_ERROR_IS_FATAL ANY)
  foreach(member IN LISTS members)
    if(NOT member MATCHES "\\.tar\\.gz$")
      continue()
    endif()
    set(tree ${work}/${member}.tree)
    file(MAKE_DIRECTORY ${tree})
    execute_process(COMMAND ${TAR_PROGRAM} -xzf ${work}/${member} -C ${tree} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${FIND_PROGRAM} . -type d -exec chmod 0755 {} +
                    COMMAND ${FIND_PROGRAM} . -type f -perm /111 -exec chmod 0755 {} +
                    COMMAND ${FIND_PROGRAM} . -type f ! -perm /111 -exec chmod 0644 {} +
                    COMMAND ${FIND_PROGRAM} . -type f -name *.debug -exec chmod 0644 {} +
                    WORKING_DIRECTORY ${tree} COMMAND_ERROR_IS_FATAL ANY)
    if(EXISTS ${tree}/md5sums)
      file(READ ${tree}/md5sums sums)
      string(REGEX REPLACE "([0-9a-f]+  )[^\n]*/_CPack_Packages/[^/\n]+/[^/\n]+/[^/\n]+/" "\\1"
                           sums "${sums}")
      file(WRITE ${tree}/md5sums "${sums}")
    endif()
    execute_process(COMMAND ${TAR_PROGRAM} --sort=name --owner=0 --group=0 --numeric-owner
                            --mtime=@$ENV{SOURCE_DATE_EPOCH} --format=gnu -cf - .
                    COMMAND ${GZIP_PROGRAM} -9n
                    OUTPUT_FILE ${work}/${member} WORKING_DIRECTORY ${tree}
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  file(REMOVE ${package})
  # D: deterministic ar members, uid and gid 0, mode 0644, no time.
  execute_process(COMMAND ${AR_PROGRAM} rcD ${package} ${members} WORKING_DIRECTORY ${work}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${work})
endforeach()
