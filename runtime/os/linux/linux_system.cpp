// Linux's part of the POSIX OS layer: pipe2, the registers of a fault's ucontext (for each
// architecture Debian builds for), and the executable's program headers (dl_iterate_phdr, which
// glibc and the other Linux C libraries have; not POSIX).
#include <fcntl.h>
#include <link.h>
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

namespace {

struct Image {
  uintptr_t base = 0, lo = UINTPTR_MAX, hi = 0;
};

int first_object(dl_phdr_info* info, size_t, void* data) {
  // The first object reported is the executable itself; its executable segments are its code.
  auto* image = static_cast<Image*>(data);
  image->base = info->dlpi_addr;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
    const uintptr_t start = info->dlpi_addr + ph.p_vaddr;
    if (start < image->lo) image->lo = start;
    if (start + ph.p_memsz > image->hi) image->hi = start + ph.p_memsz;
  }
  return 1;
}

}  // namespace

bool find_executable(uintptr_t& base, uintptr_t& code_lo, uintptr_t& code_hi) {
  Image image;
  dl_iterate_phdr(first_object, &image);
  if (image.hi == 0) return false;
  base = image.base;
  code_lo = image.lo;
  code_hi = image.hi;
  return true;
}

}  // namespace Os::System
