// The console's platform for this process, chosen once by what standard input and output are.
// Each system makes its own choice in its folder's choose.cpp (posix/, windows/, web/).
#pragma once

#include "device.h"
#include "system.h"

namespace Platforms {

// Set up on first use: the device's modes, its signal handling, the window's size.
Console::Device& console_platform();

// The system's own choice, which console_platform() makes once.
Console::Device& choose();

// The console as a module of the start-up order, over that platform: third, after the run-time's
// core and support.
extern const Runtime::Module kConsoleModule;

}  // namespace Platforms
