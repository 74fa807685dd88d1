#include "codeloc.h"

namespace Runtime::CodeLoc {

size_t callers_of(const void* addr, const void** out, size_t max) {
  init();
  void* frames[128];
  const int n = walk_stack(frames, 128);
  int i = 0;
  while (i < n && frames[i] != addr) ++i;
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
  while (i < n && frames[i] != addr) ++i;
  for (++i; i < n; ++i) {
    if (in_image(frames[i])) return frames[i];
  }
  return addr;
}

}  // namespace Runtime::CodeLoc
