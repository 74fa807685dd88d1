# windows: the console and its key events; runtime/os/windows/ and platforms/windows/.
set(KARTYAS_POSIX OFF)
