# stub: a POSIX system; its OS layer and devices in runtime/os/stub/ and platforms/stub/, over the
# shared posix/ folders.
set(KARTYAS_POSIX ON)
