# Linux on 64-bit ARM (g++-aarch64-linux-gnu, qemu-aarch64).
set(KARTYAS_CROSS_TRIPLE aarch64-linux-gnu)
set(KARTYAS_CROSS_PROCESSOR aarch64)
set(KARTYAS_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
