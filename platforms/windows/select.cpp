// The platform on Windows: the console screen when standard output is a console, the plain
// transcript anywhere else; keys from the console's input events, or from standard input's bytes
// when it is a file or a pipe.
#include "select.h"

#include <windows.h>

#include "charset.h"
#include "console_keys.h"
#include "console_window.h"
#include "stdin_keys.h"
#include "transcript.h"

namespace Platforms {
namespace {

bool is_console(HANDLE h) {
  DWORD mode = 0;
  return GetConsoleMode(h, &mode) != 0;
}

Console::KeySource& choose_keys(HANDLE input) {
  if (is_console(input)) {
    static ConsoleKeys keys(input);
    return keys;
  }
  static const KeyDecoder::Config config{Charset::is_utf8(), Charset::to_cp852};
  static KeyInput::StdinKeys keys(config);
  return keys;
}

}  // namespace

Console::Platform& choose() {
  Charset::init_from_locale();
  Console::KeySource& keys = choose_keys(GetStdHandle(STD_INPUT_HANDLE));
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (is_console(output)) {
    static ConsoleWindow window(output, keys);
    return window;
  }
  static Transcript transcript(keys);
  return transcript;
}

}  // namespace Platforms
