// Code locations in a web page: a location is the offset of an instruction in the program's
// WebAssembly module, as the browser's stack traces give it. After a trap the page hands over
// the frames of the trap's own stack trace, since the program's stack is gone by then.
#include "codeloc.h"

#include <emscripten.h>

// The program's frames in the browser's stack trace as code offsets (web_stack.js).
extern "C" int kartyas_js_stack(uint32_t* buffer, int max);

namespace Runtime::CodeLoc {
namespace {

constexpr int kMaxFaultFrames = 64;
uintptr_t g_fault_frames[kMaxFaultFrames];
int g_fault_frame_count = 0;

}  // namespace

int walk_stack(void** frames, int max) {
  if (g_fault_frame_count > 0) {
    int n = 0;
    for (; n < max && n < g_fault_frame_count; ++n) {
      frames[n] = reinterpret_cast<void*>(g_fault_frames[n]);
    }
    return n;
  }
  uint32_t pcs[128];
  const int got = kartyas_js_stack(pcs, 128);
  int n = 0;
  for (; n < max && n < got; ++n) frames[n] = reinterpret_cast<void*>(pcs[n]);
  return n;
}

void init() {}

bool in_image(const void* addr) {
  return addr != nullptr;
}

uintptr_t image_offset(const void* addr) {
  return reinterpret_cast<uintptr_t>(addr);
}

}  // namespace Runtime::CodeLoc

// One frame of a trap's stack trace, innermost first: the first is where the trap happened.
extern "C" EMSCRIPTEN_KEEPALIVE void kartyas_fault_frame(uintptr_t offset) {
  using namespace Runtime::CodeLoc;
  if (g_fault_frame_count < kMaxFaultFrames) g_fault_frames[g_fault_frame_count++] = offset;
}
