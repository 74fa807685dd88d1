// The platform on Windows: the console screen when standard output is a console screen buffer
// whose window can be read, the plain transcript anywhere else (a console opened for writing only
// gets it as text); keys from the console's input events, or from standard input's bytes when it
// is a file or a pipe.
#include <windows.h>

#include "charset.h"
#include "console_keys.h"
#include "console_modes.h"
#include "console_platform.h"
#include "console_window.h"
#include "stdin_keys.h"
#include "transcript.h"

namespace Platforms {
namespace {

bool is_console(HANDLE h) {
  DWORD mode = 0;
  return GetConsoleMode(h, &mode) != 0;
}

// Any console handle gives its key events; one that is no input buffer (a screen buffer given
// as standard input) has ended at its first read.
Console::KeySource& choose_keys(HANDLE input) {
  if (is_console(input)) {
    ConsoleModes::enter_program_mode(input);
    static ConsoleKeys keys(input);
    return keys;
  }
  static const KeyDecoder::Config config{Charset::is_utf8(), Charset::to_cp852,
                                         Charset::char_length};
  static StdinKeys keys(config);
  return keys;
}

}  // namespace

Console::Device& choose() {
  Charset::init_from_locale();
  Console::KeySource& keys = choose_keys(GetStdHandle(STD_INPUT_HANDLE));
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  // A console handle without read access, or a console input buffer, has no window to read.
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output, &info)) {
    static ConsoleWindow window(output, info, keys);
    if (window.usable()) return window;
  }
  static StdoutSink stdout_sink;
  // Text in a file or a pipe has CR LF line ends, as the console's own programs write it; the
  // console keyboard's mode goes back at the end.
  static Transcript transcript(stdout_sink, keys, "\r\n", ConsoleModes::restore_found_mode);
  return transcript;
}

}  // namespace Platforms
