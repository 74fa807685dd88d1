#include "codeloc.h"

namespace Runtime::CodeLoc {
namespace {

// The same return site, whether or not an address carries the instruction set in its lowest bit
// (ARM's Thumb code: the unwinder gives it, the compiler's return address may not). Two return
// sites are never a byte apart.
bool same_site(const void* a, const void* b) {
  return (reinterpret_cast<uintptr_t>(a) | 1) == (reinterpret_cast<uintptr_t>(b) | 1);
}

}  // namespace

size_t callers_of(const void* addr, const void** out, size_t max) {
  init();
  void* frames[128];
  const int n = walk_stack(frames, 128);
  int i = 0;
  while (i < n && !same_site(frames[i], addr)) ++i;
  size_t count = 0;
  for (++i; i < n && count < max; ++i) {
    if (!in_image(frames[i])) break;
    out[count++] = frames[i];
  }
  return count;
}

const void* inside_image(const void* addr) {
  if (in_image(addr)) return addr;
  void* frames[128];
  const int n = walk_stack(frames, 128);
  int i = 0;
  while (i < n && !same_site(frames[i], addr)) ++i;
  for (++i; i < n; ++i) {
    if (in_image(frames[i])) return frames[i];
  }
  return addr;
}

}  // namespace Runtime::CodeLoc
