# Linux on 32-bit ARM with hardware floating point (g++-arm-linux-gnueabihf, qemu-arm): 32-bit
# long and size_t, an unsigned char, division in the compiler's library, Thumb code.
set(KARTYAS_CROSS_TRIPLE arm-linux-gnueabihf)
set(KARTYAS_CROSS_PROCESSOR armv7l)
set(KARTYAS_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
