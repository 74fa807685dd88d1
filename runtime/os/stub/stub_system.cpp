// A stub system: the POSIX OS layer with nothing of any one system's own, only what POSIX has.
// It shows what a new POSIX port starts from (PORTING.md), and a test builds it to keep the
// POSIX folders free of Linux: no registers after a fault (its location is the nearest return
// address in the program instead), no executable's base (locations are addresses).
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

const void* fault_pc(void*, uintptr_t& sp) {
  sp = 0;
  return nullptr;
}

bool find_executable(uintptr_t&, uintptr_t&, uintptr_t&) {
  return false;
}

}  // namespace Os::System
