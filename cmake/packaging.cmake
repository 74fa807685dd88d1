# Installing kartyas and packing it, each system its own way: a Debian package (and its -dbgsym)
# on Linux, a zip with kartyas.exe (and one with its debug data) on Windows, a zip with the page
# for the web. Every POSIX system installs alike (the program, its manual page, its license terms
# and notices); Linux's package is Debian's, and a POSIX system without a package format of its
# own installs but packs nothing. A system that is not POSIX needs a branch of its own; one
# without is an error, not a package made for another. One version, the project's, names them
# all, the manual page, the exe's resource and the page. Every package is reproducible bit for
# bit (release_build.cmake, cpack_config.cmake) and carries the third-party notices and a
# software bill of materials.
include(GNUInstallDirs)

if(NOT KARTYAS_POSIX AND NOT KARTYAS_SYSTEM MATCHES "^(web|windows)$")
  message(FATAL_ERROR "kartyas: no packaging for the system ${KARTYAS_SYSTEM}: give it a branch in "
                      "cmake/packaging.cmake")
endif()

# The time of the release: SOURCE_DATE_EPOCH where it is set, the last commit's otherwise in the
# builds that make packages, so that two builds of one commit agree whenever and wherever they run.
# Any other build reads no git and is not configured again at every commit: its time (the manual
# page's date) is CMakeLists.txt's.
option(KARTYAS_PACKAGING "A build that makes packages: its time is the last commit's" OFF)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(KARTYAS_EPOCH $ENV{SOURCE_DATE_EPOCH})
elseif(NOT KARTYAS_PACKAGING)
  file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt KARTYAS_EPOCH "%s" UTC)
else()
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE KARTYAS_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT KARTYAS_EPOCH MATCHES "^[0-9]+$")
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt KARTYAS_EPOCH "%s" UTC)
  else()
    # Configured again whenever HEAD moves (a commit, a checkout), so that a build made before
    # a commit does not pack the commit with the time of the one before.
    execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} rev-parse --absolute-git-dir
                    OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    foreach(moved IN ITEMS ${git_dir}/logs/HEAD ${git_dir}/HEAD)
      if(EXISTS ${moved})
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND
                     PROPERTY CMAKE_CONFIGURE_DEPENDS ${moved})
        break()
      endif()
    endforeach()
  endif()
endif()
set(ENV{SOURCE_DATE_EPOCH} ${KARTYAS_EPOCH})
string(TIMESTAMP KARTYAS_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP KARTYAS_DATETIME "%Y-%m-%dT%H:%M:%SZ" UTC)

set(CPACK_PACKAGE_NAME kartyas)
set(CPACK_PACKAGE_VENDOR "the kartyas authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "card-set demonstration on a 32-card Hungarian-suited deck")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Directories made for the package whatever the packager's umask; cpack's own time and time zone
# set by cpack_config.cmake.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
configure_file(${CMAKE_CURRENT_LIST_DIR}/cpack_config.cmake.in
               ${PROJECT_BINARY_DIR}/cpack_config.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_config.cmake)
# Each package written again once made, so that nothing of the packager's is in it.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_members.cmake)

# The bill of materials: what each package links or inlines, with its version (sbom.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/sbom.cmake)

if(KARTYAS_SYSTEM STREQUAL "web")
  # The zip holds a folder kartyas-<version>-web, so that unpacking it overwrites nothing of the
  # visitor's: the page (everything it needs is inside it), a README for whoever opens or hosts
  # it, the license, the notices and the bill of materials.
  configure_file(${PROJECT_SOURCE_DIR}/doc/web/README.txt.in ${PROJECT_BINARY_DIR}/doc/README.txt
                 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/kartyas.html ${PROJECT_BINARY_DIR}/doc/README.txt
                ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/doc/THIRD-PARTY-NOTICES
                ${KARTYAS_SBOM} DESTINATION kartyas-${PROJECT_VERSION}-web)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGE_FILE_NAME kartyas-${PROJECT_VERSION}-web)
elseif(KARTYAS_SYSTEM STREQUAL "windows")
  # What a Windows user opens: a folder kartyas-<version> with the program, a README and the
  # license as Notepad shows them (CRLF, .txt), the notices and the bill of materials. The debug
  # data goes in a zip of its own, beside it in the same folder once unpacked, where the mingw
  # addr2line finds it through the exe's debug link.
  set(folder kartyas-${PROJECT_VERSION})
  foreach(text README LICENSE THIRD-PARTY-NOTICES)
    set(source ${PROJECT_SOURCE_DIR}/doc/windows/${text}.txt.in)
    if(text STREQUAL "LICENSE")
      set(source ${PROJECT_SOURCE_DIR}/LICENSE)
    elseif(text STREQUAL "THIRD-PARTY-NOTICES")
      set(source ${PROJECT_SOURCE_DIR}/doc/THIRD-PARTY-NOTICES)
    endif()
    configure_file(${source} ${PROJECT_BINARY_DIR}/doc/${text}.txt @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${PROJECT_BINARY_DIR}/doc/${text}.txt DESTINATION ${folder} COMPONENT program)
  endforeach()
  install(PROGRAMS ${PROJECT_BINARY_DIR}/app/kartyas.exe DESTINATION ${folder} COMPONENT program)
  install(FILES ${KARTYAS_SBOM} DESTINATION ${folder} COMPONENT program)
  install(FILES ${PROJECT_BINARY_DIR}/app/kartyas.debug DESTINATION ${folder} COMPONENT debug)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_COMPONENTS_ALL program debug)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_ARCHIVE_PROGRAM_FILE_NAME kartyas-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_ARCHIVE_DEBUG_FILE_NAME kartyas-${PROJECT_VERSION}-windows-x86_64-debug)
  set(CPACK_PACKAGE_FILE_NAME kartyas-${PROJECT_VERSION}-windows-x86_64)
elseif(KARTYAS_POSIX)
  # A terminal game, as Debian keeps them: the program in games/, its manual page in section 6,
  # the package in the games section. A distribution that keeps games elsewhere says where
  # (Fedora: -DKARTYAS_INSTALL_BINDIR=bin); relative to the prefix unless absolute.
  set(KARTYAS_INSTALL_BINDIR games CACHE STRING "Where the program is installed")
  install(TARGETS kartyas RUNTIME DESTINATION ${KARTYAS_INSTALL_BINDIR})
  if(IS_ABSOLUTE ${KARTYAS_INSTALL_BINDIR})
    set(installed "\$ENV{DESTDIR}${KARTYAS_INSTALL_BINDIR}/kartyas")
  else()
    set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KARTYAS_INSTALL_BINDIR}/kartyas")
  endif()
  # Without the compilers' names and versions (.comment), as Debian's own strip leaves a program.
  find_program(KARTYAS_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy)
  install(CODE "execute_process(COMMAND ${KARTYAS_OBJCOPY} --remove-section=.comment
                \"${installed}\")")

  # The manual page, the changelog and the notices (over 4 KiB) compressed as Debian wants them,
  # the same for a plain install, so that the copyright file names them as every package and
  # install holds them (a distribution's dh_compress leaves a .gz as it is); man reads either. The page's date is the release's.
  # The page names every terminal type that gets plain text, as the program lists them.
  set(choose ${PROJECT_SOURCE_DIR}/platforms/posix/choose.cpp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${choose})
  file(READ ${choose} choose_text)
  string(REGEX MATCH "kWithoutAnsiAddressing\\[\\] = {([^}]*)}" found "${choose_text}")
  string(REGEX MATCHALL "\"[^\"]+\"" types "${CMAKE_MATCH_1}")
  list(TRANSFORM types REPLACE "\"" "")
  if(NOT types)
    message(FATAL_ERROR "${choose}: no kWithoutAnsiAddressing list for the manual page")
  endif()
  list(JOIN types " ,\n.BR " KARTYAS_PLAIN_TERMS)
  set(KARTYAS_PLAIN_TERMS ".RB ( ${KARTYAS_PLAIN_TERMS} ),")
  configure_file(${PROJECT_SOURCE_DIR}/doc/kartyas.6.in ${PROJECT_BINARY_DIR}/doc/kartyas.6 @ONLY)
  find_program(GZIP_PROGRAM gzip REQUIRED)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/doc/kartyas.6.gz ${PROJECT_BINARY_DIR}/doc/changelog.gz
           ${PROJECT_BINARY_DIR}/doc/THIRD-PARTY-NOTICES.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_BINARY_DIR}/doc/kartyas.6 > ${PROJECT_BINARY_DIR}/doc/kartyas.6.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/doc/changelog > ${PROJECT_BINARY_DIR}/doc/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/doc/THIRD-PARTY-NOTICES
            > ${PROJECT_BINARY_DIR}/doc/THIRD-PARTY-NOTICES.gz
    DEPENDS ${PROJECT_BINARY_DIR}/doc/kartyas.6 ${PROJECT_SOURCE_DIR}/doc/changelog
            ${PROJECT_SOURCE_DIR}/doc/THIRD-PARTY-NOTICES
    VERBATIM)
  add_custom_target(docs ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/kartyas.6.gz)
  install(FILES ${PROJECT_BINARY_DIR}/doc/kartyas.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  # The license file says how GCC's C++ run-time and libgcc reach the user: inside the program, or
  # as the shared libraries that the package then depends on.
  if(KARTYAS_STATIC_CXX_RUNTIME)
    set(KARTYAS_RUNTIME_COMMENT "The program links in GCC's C++ run-time and libgcc, which are")
  else()
    set(KARTYAS_RUNTIME_COMMENT "The program uses GCC's C++ run-time and libgcc as shared
 libraries (libstdc++6 and libgcc-s1, which the package depends on), which are")
  endif()
  string(APPEND KARTYAS_RUNTIME_COMMENT "
 under the GPL-3+ with the GCC Runtime Library Exception 3.1; see
 /usr/share/doc/kartyas/THIRD-PARTY-NOTICES.gz and kartyas.spdx.json beside it.")
  configure_file(${PROJECT_SOURCE_DIR}/doc/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
                ${PROJECT_BINARY_DIR}/doc/THIRD-PARTY-NOTICES.gz ${KARTYAS_SBOM}
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(KARTYAS_SYSTEM STREQUAL "linux")
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # Stripped, the debug data in kartyas-dbgsym, found by the program's Build ID under
  # /usr/lib/debug (cpack strips what it has split: the install must leave the program whole).
  set(CPACK_STRIP_FILES OFF)
  set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # No address of this project's own receives mail: a distribution packaging it names its own
  # maintainer.
  set(KARTYAS_MAINTAINER "the kartyas authors <kartyas@example.org>"
      CACHE STRING "The Debian package's Maintainer field")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KARTYAS_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # What is not linked in (the C library, and the C++ run-time when KARTYAS_STATIC_CXX_RUNTIME
  # is off) is found by dpkg-shlibdeps.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The summary above is the synopsis line; this is the long description under it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "kartyas is a small terminal program that demonstrates sets of playing cards
on a 32-card Hungarian-suited deck. It lists the deck on the table and the
empty hand, then deals the table into the hand one random card at a time,
naming the hand's best and worst card after each move, and waits for a key
between moves. Its text is Hungarian.")
elseif(KARTYAS_POSIX)
  message(STATUS "kartyas: ${KARTYAS_SYSTEM} installs with `cmake --install`; it has no package "
                 "format yet")
  return()
endif()

include(CPack)
