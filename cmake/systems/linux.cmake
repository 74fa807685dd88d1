# linux: a POSIX system; its OS layer and devices in runtime/os/linux/ and platforms/linux/, over the
# shared posix/ folders (and elf/ for the executable's image).
set(KARTYAS_SYSTEM_NAME Linux)  # the toolchains' CMAKE_SYSTEM_NAME that builds for it
if(KARTYAS_NAME_ONLY)
  return()
endif()
set(KARTYAS_POSIX ON)
