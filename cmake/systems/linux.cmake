# linux: a POSIX system; its OS layer and devices in runtime/os/linux/ and platforms/linux/, over the
# shared posix/ folders.
set(KARTYAS_POSIX ON)
