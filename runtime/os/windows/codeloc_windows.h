// The Windows stack walk from a given processor state, which the error report uses after a fault.
#pragma once

#include <windows.h>

namespace Runtime::CodeLoc {

// The return addresses from `context` outwards, innermost first. It reads only the thread's own
// stack: a frame whose stack pointer lies outside it, or does not move outwards, ends the walk.
int walk_from(CONTEXT context, void** frames, int max);

}  // namespace Runtime::CodeLoc
