# stub: a POSIX system; its OS layer and devices in runtime/os/stub/ and platforms/stub/, over the
# shared posix/ folders. No toolchain builds for it by itself: -DKARTYAS_SYSTEM=stub picks it.
set(KARTYAS_SYSTEM_NAME "")
if(KARTYAS_NAME_ONLY)
  return()
endif()
set(KARTYAS_POSIX ON)
