// kartyas: start the modules, with the console over the device this system chose, run the
// program, end through the exit sequence.
#include "console_platform.h"
#include "program.h"

int main() {
  Runtime::start_modules(Program::modules(Platforms::kConsoleModule));
  Program::body();
  Runtime::halt(0);
}
