/*
 * Chooses the console device once, on first use, and runs the console's start and stop over it as
 * a module.
 */
#include "console_platform.h"

#include "console.h"

namespace Platforms {

Console::Device& console_platform() {
  static Console::Device& chosen = choose();
  return chosen;
}

const Runtime::Module kConsoleModule = {"console", [] { Console::start(console_platform()); },
                                        Console::stop};

}  // namespace Platforms
