// The platform on POSIX systems: the terminal screen when standard output is a terminal with
// cursor addressing, the plain transcript anywhere else; keys from standard input's bytes. The
// terminal's modes are taken here, before the device starts.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "charset.h"
#include "console_platform.h"
#include "stdin_keys.h"
#include "terminal_screen.h"
#include "transcript.h"
#include "tty.h"

namespace Platforms {
namespace {

// The terminal on standard output, its size and its signals as the tty module watches them.
class Terminal final : public TerminalPort {
 public:
  bool write(const char* bytes, size_t n) override {
    if (stdout_.write(bytes, n)) return true;
    Tty::output_refused();
    return false;
  }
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
  void restore_for_good() override { Tty::restore_for_good(); }

 private:
  StdoutSink stdout_;
};

// Terminal types that have no ANSI cursor addressing (ESC [ row ; column H): hardcopy and glass
// terminals, and those that address the cursor in a form of their own (VT52's ESC Y, ADM-3A's and
// TeleVideo's ESC =, Wyse's native modes, Hazeltine's, HP's ESC & a, IBM 3151's). Each also
// names its variants (vt52-basic). Any other type, known or not, is taken as ANSI: every
// terminal emulator in use today is one. The manual page's list is made from this one.
constexpr const char* kWithoutAnsiAddressing[] = {
    "dumb",   "unknown", "emacs",  "glasstty", "tty33",  "tty43",  "lpr",    "vt50",
    "vt50h",  "vt52",    "adm3",   "adm3a",    "adm5",   "tvi910", "tvi912", "tvi920",
    "tvi925", "tvi950",  "wy30",   "wy50",     "wy60",   "wy120",  "wy150",  "wy160",
    "hz1500", "hp2621",  "hpterm", "ibm3151",  "tek4014"};

bool cursor_addressing() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return false;
  for (const char* type : kWithoutAnsiAddressing) {
    const size_t n = std::strlen(type);
    if (std::strncmp(term, type, n) == 0 && (term[n] == '\0' || term[n] == '-')) return false;
  }
  return true;
}

}  // namespace

Console::Device& choose() {
  Charset::init_from_locale();
  static const KeyDecoder::Config config{Charset::is_utf8(), Charset::to_cp852,
                                         Charset::char_length};
  static StdinKeys keys(config, Tty::signal_key, Tty::input_ended);
  const bool input_tty = isatty(STDIN_FILENO);
  if (isatty(STDOUT_FILENO) && cursor_addressing()) {
    static Terminal terminal;
    static TerminalScreen screen(terminal, keys);
    Tty::enter_program_mode(input_tty, Tty::Output::Screen);
    return screen;
  }
  static StdoutSink stdout_sink;
  // The terminal's settings and signals go back at the end, with the keyboard.
  static Transcript transcript(stdout_sink, keys, "\n", Tty::restore_for_good);
  if (input_tty) Tty::enter_program_mode(true, Tty::Output::Text);
  return transcript;
}

}  // namespace Platforms
