// Linux's part of the POSIX OS layer: pipe2, and the registers of a fault's ucontext for each
// architecture Debian builds for. Where the executable lies is ELF's (../elf/).
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

#include "posix_system.h"

namespace Os::System {

bool make_wake_pipe(int fds[2]) {
  return pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0;
}

FaultRegisters fault_registers(const void* context) {
  const auto& m = static_cast<const ucontext_t*>(context)->uc_mcontext;
  const auto at = [](auto address) { return reinterpret_cast<const void*>(address); };
#if defined(__x86_64__)
  return {at(m.gregs[REG_RIP]), static_cast<uintptr_t>(m.gregs[REG_RSP]), nullptr};
#elif defined(__i386__)
  return {at(m.gregs[REG_EIP]), static_cast<uintptr_t>(m.gregs[REG_ESP]), nullptr};
#elif defined(__aarch64__)
  return {at(m.pc), m.sp, at(m.regs[30])};
#elif defined(__arm__)
  return {at(m.arm_pc), m.arm_sp, at(m.arm_lr)};
#elif defined(__s390x__)
  return {at(m.psw.addr), m.gregs[15], at(m.gregs[14])};
#elif defined(__powerpc64__)
  return {at(m.gp_regs[32]), m.gp_regs[1], at(m.gp_regs[36])};  // the NIP and the LR
#elif defined(__riscv)
  return {at(m.__gregs[REG_PC]), m.__gregs[REG_SP], at(m.__gregs[REG_RA])};
#elif defined(__mips__)
  return {at(m.pc), static_cast<uintptr_t>(m.gregs[29]), at(m.gregs[31])};
#else
  (void)m;
  (void)at;
  return {};
#endif
}

}  // namespace Os::System
