// The console's platform on a POSIX system: the terminal screen when standard output is a
// terminal with cursor addressing, the plain transcript anywhere else; keys from standard input.
#pragma once

#include "platform.h"

namespace Terminal {

// The platform of this process, set up on first use: input mode, signal handlers, window size.
Console::Platform& platform();

}  // namespace Terminal
