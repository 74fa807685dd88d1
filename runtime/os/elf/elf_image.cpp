// Where the executable lies, on a system whose executables are ELF: its program headers, from
// dl_iterate_phdr (not POSIX, but in the C library of Linux, the BSDs, illumos and Fuchsia).
#include <link.h>

#include "posix_system.h"

namespace Os::System {

// The program header of the executable's word size: glibc names it through ElfW, the BSDs as
// Elf_Phdr.
#ifdef ElfW
using Phdr = ElfW(Phdr);
#else
using Phdr = Elf_Phdr;
#endif

namespace {

struct Image {
  uintptr_t base = 0, lo = UINTPTR_MAX, hi = 0;
};

int first_object(dl_phdr_info* info, size_t, void* data) {
  // The first object reported is the executable itself; its executable segments are its code.
  auto* image = static_cast<Image*>(data);
  image->base = info->dlpi_addr;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const Phdr& ph = info->dlpi_phdr[i];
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
