// What the POSIX OS layer (os.cpp, codeloc.cpp in this folder) asks of the system it runs on:
// the few things POSIX leaves to each system. Linux's are in runtime/os/linux/; a BSD or macOS
// port gives its own in a folder of its own (PORTING.md).
#pragma once

#include <cstdint>

namespace Os::System {

// The self-pipe that wakes a key wait from a signal handler: both ends non-blocking and closed
// on exec. False when it cannot be made (the wait then sees signals only through EINTR).
bool make_wake_pipe(int fds[2]);

// The faulting instruction of a processor fault, and the stack pointer then (0 when unknown),
// from the signal handler's context.
const void* fault_pc(void* context, uintptr_t& sp);

// Where the executable lies: the address its offsets count from, and the range of its code.
// False when the system cannot tell (locations are then the addresses themselves).
bool find_executable(uintptr_t& base, uintptr_t& code_lo, uintptr_t& code_hi);

}  // namespace Os::System
