# Linux on IBM Z (g++-s390x-linux-gnu, qemu-s390x): big-endian, 64-bit.
set(KARTYAS_CROSS_TRIPLE s390x-linux-gnu)
set(KARTYAS_CROSS_PROCESSOR s390x)
set(KARTYAS_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
