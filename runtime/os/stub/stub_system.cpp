// A stub system: the POSIX OS layer with nothing of any one system's own, only what POSIX has.
// It shows what a new POSIX port starts from (PORTING.md), and a test builds it to keep the
// POSIX folders free of Linux. POSIX tells neither the registers after a fault nor where the
// executable lies, so its error reports have no true locations: a fault's is $00000000, another
// failure's the low eight digits of its call's absolute address, and none lists callers (without
// the executable's bounds no return address can be told to be the program's).
#include <fcntl.h>
#include <unistd.h>

#include "posix_system.h"

namespace Os::System {

bool make_wake_pipe(int fds[2]) {
  if (pipe(fds) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    fcntl(fds[i], F_SETFL, fcntl(fds[i], F_GETFL) | O_NONBLOCK);
    fcntl(fds[i], F_SETFD, FD_CLOEXEC);
  }
  return true;
}

FaultRegisters fault_registers(const void*) {
  return {};
}

bool find_executable(uintptr_t&, uintptr_t&, uintptr_t&) {
  return false;
}

}  // namespace Os::System
