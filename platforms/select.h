// The console's platform for this process, chosen once by what standard input and output are,
// and the console as a module of the start-up order.
#pragma once

#include "platform.h"
#include "system.h"

namespace Platforms {

// Set up on first use: the device's modes, its signal handling, the window's size.
Console::Platform& select();

// The system's own choice, which select() makes once: in posix/ or windows/.
Console::Platform& choose();

// The console module over the selected platform: third in the start-up order.
extern const Runtime::Module kConsoleModule;

}  // namespace Platforms
