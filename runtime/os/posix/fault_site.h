// The fault that the stack walk starts from, told by the fault handler (os.cpp) to the walk
// (codeloc.cpp), both in this folder.
#pragma once

namespace Runtime::CodeLoc {

// The faulting instruction and the link register then (null where the processor has none).
void note_fault_site(const void* pc, const void* link);

}  // namespace Runtime::CodeLoc
