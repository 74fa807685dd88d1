// Code locations on Windows: addresses in the executable's image as it lies in its file (the
// image base it was linked for plus the offset), so that addr2line reads them as they are; the
// return addresses above a failure from the system's stack walk.
#include "codeloc.h"

#include <windows.h>

#include "codeloc_windows.h"
#include "os_windows.h"

namespace Runtime::CodeLoc {
namespace {

uintptr_t g_base = 0;  // where the image lies in this process
uintptr_t g_size = 0;
uintptr_t g_preferred = 0;  // the image base in its file
bool g_ready = false;

}  // namespace

int walk_from(CONTEXT c, void** frames, int max) {
  // The thread's stack: after a fault the walk runs on a stack of its own, and must not fault
  // itself, so nothing outside this is read.
  const NT_TIB* tib = nullptr;
  asm("mov %%gs:0x30, %0" : "=r"(tib));  // the thread's own block, as NtCurrentTeb() reads it
  const auto low = reinterpret_cast<DWORD64>(tib->StackLimit);
  const auto high = reinterpret_cast<DWORD64>(tib->StackBase);
  int n = 0;
  while (n < max && c.Rip != 0) {
    frames[n++] = reinterpret_cast<void*>(c.Rip);
    const DWORD64 sp = c.Rsp;
    if (sp < low || sp > high - 8) break;
    DWORD64 image_base = 0;
    PRUNTIME_FUNCTION f = RtlLookupFunctionEntry(c.Rip, &image_base, nullptr);
    if (f == nullptr) {  // a leaf function: the return address is on top of the stack
      c.Rip = *reinterpret_cast<DWORD64*>(sp);
      c.Rsp = sp + 8;
    } else {
      void* handler_data = nullptr;
      DWORD64 frame = 0;
      RtlVirtualUnwind(UNW_FLAG_NHANDLER, image_base, c.Rip, f, &c, &handler_data, &frame, nullptr);
    }
    if (c.Rsp <= sp) break;  // a frame that does not move outwards would repeat for ever
  }
  return n;
}

// After a fault, the walk starts where the fault happened (the error stop runs on a stack of its
// own); otherwise here.
int walk_stack(void** frames, int max) {
  const CONTEXT* fault = Os::fault_context();
  if (fault == nullptr)
    return RtlCaptureStackBackTrace(0, static_cast<DWORD>(max), frames, nullptr);
  return walk_from(*fault, frames, max);
}

void init() {
  if (g_ready) return;
  const auto base = reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  g_base = base;
  g_size = nt->OptionalHeader.SizeOfImage;
  g_preferred = static_cast<uintptr_t>(nt->OptionalHeader.ImageBase);
  void* warm[2];
  walk_stack(warm, 2);
  g_ready = true;
}

bool in_image(const void* addr) {
  init();
  const auto a = reinterpret_cast<uintptr_t>(addr);
  return a >= g_base && a < g_base + g_size;
}

uintptr_t image_offset(const void* addr) {
  init();
  return reinterpret_cast<uintptr_t>(addr) - g_base + g_preferred;
}

}  // namespace Runtime::CodeLoc
