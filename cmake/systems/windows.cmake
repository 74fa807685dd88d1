# windows: the console and its key events; runtime/os/windows/ and platforms/windows/.
set(KARTYAS_SYSTEM_NAME Windows)  # the toolchains' CMAKE_SYSTEM_NAME that builds for it
if(KARTYAS_NAME_ONLY)
  return()
endif()
set(KARTYAS_POSIX OFF)
