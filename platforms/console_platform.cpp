#include "console_platform.h"

#include "console.h"

namespace Platforms {

Console::Platform& console_platform() {
  static Console::Platform& chosen = choose();
  return chosen;
}

const Runtime::Module kConsoleModule = {"console", [] { Console::start(console_platform()); },
                                        Console::stop};

}  // namespace Platforms
