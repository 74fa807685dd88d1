// The platform in a web page: the terminal screen on the page's terminal (xterm.js, reached
// through standard output), keys from its bytes exactly as from a POSIX terminal's.
#include <emscripten.h>

#include "charset.h"
#include "console_platform.h"
#include "stdin_keys.h"
#include "terminal_screen.h"

namespace Platforms {
namespace {

EM_JS(int, js_columns, (), { return Module.kartyas.columns(); });
EM_JS(int, js_rows, (), { return Module.kartyas.rows(); });

// The page's terminal keeps its size, the program is never stopped, and nothing of the terminal
// needs giving back: the page ends with the program.
class PageTerminal final : public TerminalPort {
 public:
  bool write(const char* bytes, size_t n) override { return stdout_.write(bytes, n); }
  bool size(uint32_t& cols, uint32_t& rows) override {
    const int c = js_columns(), r = js_rows();
    if (c <= 0 || r <= 0) return false;
    cols = static_cast<uint32_t>(c);
    rows = static_cast<uint32_t>(r);
    return true;
  }
  bool take_resized() override { return false; }
  bool take_continued() override { return false; }
  void mark_scroll_region(bool) override {}
  void restore_for_good() override {}

 private:
  StdoutSink stdout_;
};

}  // namespace

Console::Device& choose() {
  Charset::init_from_locale();
  static const KeyDecoder::Config config{Charset::is_utf8(), Charset::to_cp852,
                                         Charset::char_length};
  static StdinKeys keys(config);
  static PageTerminal terminal;
  static TerminalScreen screen(terminal, keys);
  return screen;
}

}  // namespace Platforms
