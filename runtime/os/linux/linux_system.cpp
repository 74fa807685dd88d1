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

const void* fault_pc(void* context, uintptr_t& sp) {
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  sp = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
  return reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  sp = uc->uc_mcontext.sp;
  return reinterpret_cast<const void*>(uc->uc_mcontext.pc);
#elif defined(__i386__)
  sp = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_ESP]);
  return reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__arm__)
  sp = static_cast<uintptr_t>(uc->uc_mcontext.arm_sp);
  return reinterpret_cast<const void*>(uc->uc_mcontext.arm_pc);
#elif defined(__s390x__)
  sp = static_cast<uintptr_t>(uc->uc_mcontext.gregs[15]);
  return reinterpret_cast<const void*>(uc->uc_mcontext.psw.addr);
#elif defined(__powerpc64__)
  sp = static_cast<uintptr_t>(uc->uc_mcontext.gp_regs[1]);
  return reinterpret_cast<const void*>(uc->uc_mcontext.gp_regs[32]);  // the NIP
#elif defined(__riscv)
  sp = static_cast<uintptr_t>(uc->uc_mcontext.__gregs[REG_SP]);
  return reinterpret_cast<const void*>(uc->uc_mcontext.__gregs[REG_PC]);
#elif defined(__mips__)
  sp = static_cast<uintptr_t>(uc->uc_mcontext.gregs[29]);
  return reinterpret_cast<const void*>(uc->uc_mcontext.pc);
#else
  (void)uc;
  sp = 0;
  return nullptr;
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
