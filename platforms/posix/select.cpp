// The platform on POSIX systems: the terminal screen when standard output is a terminal with
// cursor addressing, the plain transcript anywhere else; keys from standard input's bytes.
#include "select.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "charset.h"
#include "screen_terminal.h"
#include "stdin_keys.h"
#include "transcript.h"
#include "tty.h"

namespace Platforms {
namespace {

// The transcript beside a keyboard: the keyboard's settings go back at the end.
class KeyboardTranscript final : public Transcript {
 public:
  using Transcript::Transcript;
  void shutdown() override {
    Transcript::shutdown();
    Tty::release();
  }
};

bool cursor_addressing() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

}  // namespace

Console::Platform& choose() {
  Charset::init_from_locale();
  static const KeyDecoder::Config config{Charset::is_utf8(), Charset::to_cp852};
  const bool input_tty = isatty(STDIN_FILENO);
  if (isatty(STDOUT_FILENO) && cursor_addressing()) {
    static ScreenTerminal screen(config, input_tty);
    return screen;
  }
  static KeyInput::StdinKeys keys(config);
  static KeyboardTranscript transcript(keys);
  if (input_tty) Tty::take(true, false, false);
  return transcript;
}

}  // namespace Platforms
