// The platform on POSIX systems: the terminal screen when standard output is a terminal with
// cursor addressing, the plain transcript anywhere else; keys from standard input's bytes. The
// terminal's modes are taken here, before the device starts.
#include "select.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "charset.h"
#include "stdin_keys.h"
#include "terminal_screen.h"
#include "transcript.h"
#include "tty.h"

namespace Platforms {
namespace {

// The terminal on standard output, its size and its signals as the tty module watches them.
class Terminal final : public TerminalPort {
 public:
  bool write(const char* bytes, size_t n) override { return stdout_.write(bytes, n); }
  bool size(uint32_t& cols, uint32_t& rows) override {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) {
      return false;
    }
    cols = ws.ws_col;
    rows = ws.ws_row;
    return true;
  }
  bool take_resized() override { return Tty::take_resized(); }
  bool take_continued() override { return Tty::take_continued(); }
  void mark_scroll_region(bool set) override { Tty::mark_scroll_region(set); }
  void release() override { Tty::release(); }

 private:
  StdoutSink stdout_;
};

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
  static StdinKeys keys(config, Tty::signal_key);
  const bool input_tty = isatty(STDIN_FILENO);
  if (isatty(STDOUT_FILENO) && cursor_addressing()) {
    static Terminal terminal;
    static TerminalScreen screen(terminal, keys);
    Tty::take(input_tty, Tty::Output::Screen);
    return screen;
  }
  static StdoutSink stdout_sink;
  static KeyboardTranscript transcript(stdout_sink, keys);
  if (input_tty) Tty::take(true, Tty::Output::Text);
  return transcript;
}

}  // namespace Platforms
