// What the Windows OS layer tells the Windows code locations beside it.
#pragma once

#include <windows.h>

namespace Os {

// The processor's state at the fault being reported; null when no fault happened.
const CONTEXT* fault_context();

}  // namespace Os
