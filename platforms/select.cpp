/*
 * Keeps choose()'s platform for the whole process and starts the console module on it.
 */
#include "select.h"

#include "console.h"

namespace Platforms {

Console::Platform& select() {
  // A static initialized once, so later calls return the same platform without calling choose()
  // again.
  static Console::Platform& chosen = choose();
  return chosen;
}

const Runtime::Module kConsoleModule = {"console", [] { Console::start(select()); }, Console::stop};

}  // namespace Platforms
