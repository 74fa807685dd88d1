// What the POSIX OS layer (os.cpp, codeloc.cpp in this folder) asks of the system it runs on:
// the few things POSIX leaves to each system. Linux's are in runtime/os/linux/ and, for ELF's
// executable, runtime/os/elf/; a BSD or macOS port gives its own in a folder of its own
// (PORTING.md).
#pragma once

#include <cstdint>

namespace Os::System {

// The self-pipe that wakes a key wait from a signal handler: both ends non-blocking and closed
// on exec. False when it cannot be made (the wait then sees signals only through EINTR).
bool make_wake_pipe(int fds[2]);

// A processor fault's registers, from the signal handler's context: the faulting instruction,
// the stack pointer (0 when unknown) and, on a processor with one, the link register, which holds
// the return site of a call that has made no call of its own (null where there is none).
struct FaultRegisters {
  const void* pc = nullptr;
  uintptr_t sp = 0;
  const void* link = nullptr;
};
FaultRegisters fault_registers(const void* context);

// Where the executable lies: the address its offsets count from, and the range of its code.
// False when the system cannot tell (locations are then the addresses themselves).
bool find_executable(uintptr_t& base, uintptr_t& code_lo, uintptr_t& code_hi);

}  // namespace Os::System
