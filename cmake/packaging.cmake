# Installing kartyas and packing it, each system its own way: a Debian package on Linux, a zip
# with kartyas.exe on Windows, a zip with the page for the web. A new system gets a branch of its
# own; one without is an error, not a package made for another. One version, the project's, names
# them all and the manual page.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME kartyas)
set(CPACK_PACKAGE_VENDOR "the kartyas authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "deal a Hungarian-suited deck of 32 cards, one key at a time")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

if(KARTYAS_SYSTEM STREQUAL "stub")
  message(STATUS "kartyas: the stub system is built and tested, never packaged")
  return()
elseif(NOT KARTYAS_SYSTEM MATCHES "^(web|windows|linux)$")
  message(FATAL_ERROR "kartyas: no packaging for the system ${KARTYAS_SYSTEM}: give it a branch in "
                      "cmake/packaging.cmake")
endif()

if(KARTYAS_SYSTEM STREQUAL "web")
  # The zip holds the page (everything it needs is inside it), the README and the license.
  install(FILES ${CMAKE_BINARY_DIR}/kartyas.html ${PROJECT_SOURCE_DIR}/README.md
                ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGE_FILE_NAME kartyas-${PROJECT_VERSION}-web)
elseif(KARTYAS_SYSTEM STREQUAL "windows")
  # The zip holds the program, the README and the license, side by side.
  install(TARGETS kartyas RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGE_FILE_NAME kartyas-${PROJECT_VERSION}-windows-x86_64)
elseif(KARTYAS_SYSTEM STREQUAL "linux")
  # The program goes to bin/, which is on every user's PATH (root's too, unlike games/).
  install(TARGETS kartyas RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The manual page and the changelog compressed as Debian wants them, the same for a plain
  # install; man reads either.
  configure_file(${PROJECT_SOURCE_DIR}/doc/kartyas.6.in ${PROJECT_BINARY_DIR}/doc/kartyas.6 @ONLY)
  find_program(GZIP_PROGRAM gzip REQUIRED)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/doc/kartyas.6.gz ${PROJECT_BINARY_DIR}/doc/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_BINARY_DIR}/doc/kartyas.6 > ${PROJECT_BINARY_DIR}/doc/kartyas.6.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/doc/changelog > ${PROJECT_BINARY_DIR}/doc/changelog.gz
    DEPENDS ${PROJECT_BINARY_DIR}/doc/kartyas.6 ${PROJECT_SOURCE_DIR}/doc/changelog
    VERBATIM)
  add_custom_target(docs ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/kartyas.6.gz)
  install(FILES ${PROJECT_BINARY_DIR}/doc/kartyas.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${PROJECT_SOURCE_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the kartyas authors <kartyas@example.org>")
  # Debian's games section holds programs in /usr/games; this one is in /usr/bin.
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The C++ library and libgcc are linked in; what is left (the C library) is found by
  # dpkg-shlibdeps.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The summary above is the synopsis line; this is the long description under it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "kartyas is a small terminal program that demonstrates sets of playing cards
on a 32-card Hungarian-suited deck. It lists the deck on the table and the
empty hand, then deals the table into the hand one random card at a time,
naming the hand's best and worst card after each move, and waits for a key
between moves. Its text is Hungarian.")
endif()

include(CPack)
