# Cross-building for Linux on another of Debian's architectures with its cross compiler
# (g++-<triple>); the suites that start no child process run under qemu-user, which finds the
# target's C library in its sysroot. Included by the toolchain file of each architecture, which
# sets KARTYAS_CROSS_TRIPLE, KARTYAS_CROSS_PROCESSOR and KARTYAS_CROSS_QEMU first.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${KARTYAS_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${KARTYAS_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KARTYAS_CROSS_TRIPLE}-g++)
# The architecture's own binutils read its debug information (the fault tests' addr2line).
set(CMAKE_ADDR2LINE ${KARTYAS_CROSS_TRIPLE}-addr2line)
set(CMAKE_FIND_ROOT_PATH /usr/${KARTYAS_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KARTYAS_CROSS_QEMU} -L /usr/${KARTYAS_CROSS_TRIPLE})
