// Code locations on POSIX systems: offsets from the executable's base address, which the system
// tells (posix_system.h), and the return addresses above a failure from the compiler's unwinder.
#include "codeloc.h"

#include <unwind.h>

#include "fault_site.h"
#include "posix_system.h"

namespace Runtime::CodeLoc {
namespace {

uintptr_t g_base = 0;
uintptr_t g_lo = 0;
uintptr_t g_hi = 0;
bool g_ready = false;
const void* g_fault_pc = nullptr;
const void* g_fault_link = nullptr;

struct Walk {
  void** frames;
  int max;
  int count;
};

_Unwind_Reason_Code record_frame(_Unwind_Context* context, void* arg) {
  auto* walk = static_cast<Walk*>(arg);
  const uintptr_t ip = _Unwind_GetIP(context);
  if (ip == 0 || walk->count == walk->max) return _URC_END_OF_STACK;
  walk->frames[walk->count++] = reinterpret_cast<void*>(ip);
  return _URC_NO_REASON;
}

}  // namespace

void note_fault_site(const void* pc, const void* link) {
  g_fault_pc = pc;
  g_fault_link = link;
}

// The return addresses of the calls on the stack, innermost first. The last two places are kept
// for the fault's own, below.
int walk_stack(void** frames, int max) {
  if (max < 2) return 0;
  Walk walk{frames, max - 2, 0};
  _Unwind_Backtrace(record_frame, &walk);
  // An unwinder may not step out of a function without unwinding tables, as the C library's
  // system call wrappers may be, and end the walk at the faulting instruction; or not pass the
  // signal's frame at all (qemu's on POWER) and never reach it. The fault's link register then
  // holds the return site of a function that has called nothing, which a system call's wrapper
  // is.
  if (g_fault_pc == nullptr) return walk.count;
  int at = 0;
  while (at < walk.count && frames[at] != g_fault_pc) ++at;
  const bool stuck = at + 1 >= walk.count;
  if (stuck) {
    frames[at] = const_cast<void*>(g_fault_pc);
    frames[at + 1] = const_cast<void*>(g_fault_link);
    walk.count = g_fault_link != nullptr ? at + 2 : at + 1;
  }
  return walk.count;
}

void init() {
  if (g_ready) return;
  if (!Os::System::find_executable(g_base, g_lo, g_hi)) g_base = g_lo = g_hi = 0;
  void* warm[4];
  walk_stack(warm, 4);  // the first walk sets up the unwinder's caches
  g_ready = true;
}

bool in_image(const void* addr) {
  init();
  const auto a = reinterpret_cast<uintptr_t>(addr);
  return a >= g_lo && a < g_hi;
}

uintptr_t image_offset(const void* addr) {
  init();
  return reinterpret_cast<uintptr_t>(addr) - g_base;
}

}  // namespace Runtime::CodeLoc
