# What a distribution's packager expects of every build of the program: hardened as Debian's
# hardening=+all builds are, and reproducible bit for bit (no build folder, time or machine in
# the output). Included once the system is known; the page's build needs neither.

# The source and build folders named in debug data and __FILE__ as they would be in any other
# checkout: two builds from different folders give the same bytes (and the same Build ID).
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)

option(KARTYAS_HARDEN "Stack protector, fortified C library calls, full RELRO and immediate binding" ON)
if(KARTYAS_HARDEN AND NOT KARTYAS_SYSTEM STREQUAL "web")
  add_compile_options(-fstack-protector-strong)
  if(KARTYAS_SYSTEM STREQUAL "windows")
    # A static image: its stack guard comes from libssp, linked in.
    add_link_options(-fstack-protector-strong)
  else()
    add_compile_options(-fstack-clash-protection)
    # The C library's checked variants need optimisation; a debug build goes without. Level 2 at
    # least: a distribution's own higher level (its CXXFLAGS) is kept.
    string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
    string(REGEX MATCHALL "-D_FORTIFY_SOURCE(=[0-9]+)?"
           packager_fortify "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}")
    list(POP_BACK packager_fortify last_fortify)
    string(REGEX REPLACE "^-D_FORTIFY_SOURCE=?" "" packager_level "${last_fortify}")
    if(packager_level STREQUAL "")
      set(packager_level 0)
    endif()
    if(packager_level LESS 2)
      add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                          $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    endif()
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
      add_compile_options(-fcf-protection)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "aarch64|arm64")
      add_compile_options(-mbranch-protection=standard)
    endif()
    # Read-only relocations and immediate binding are an ELF linker's (GNU ld, gold, lld).
    if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
      add_link_options(-Wl,-z,relro,-z,now)
    endif()
  endif()
endif()

if(KARTYAS_SYSTEM STREQUAL "windows")
  # No link time in the image's header.
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# The C++ run-time linked in by default, so that the program needs only the C library; a
# distribution that ships the C++ run-time may link it as a shared library instead.
option(KARTYAS_STATIC_CXX_RUNTIME "Link the C++ run-time and libgcc into the program" ON)
