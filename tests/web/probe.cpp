// A second page for the browser test, with the page's platform and run-time: after one line of
// output it fails as the page's address says (#range, #divide, #stack, #trap), so that the test
// sees each error report and status; it gives the page's code page conversion of any byte, and
// where its #range check stands.
#include <emscripten.h>

#include <cstring>

#include "charset.h"
#include "checks.h"
#include "console.h"
#include "console_platform.h"
#include "system.h"

namespace {

EM_JS(int, js_case, (), {
  var cases = [ "", "#range", "#divide", "#stack", "#trap" ];
  var i = cases.indexOf(location.hash);
  return i < 0 ? 0 : i;
});

volatile bool g_keep_going = true;

__attribute__((noinline)) int recurse_forever(int depth) {
  volatile char pad[1024];
  pad[0] = static_cast<char>(depth);
  return g_keep_going ? recurse_forever(depth + 1) + pad[0] : 0;
}

__attribute__((noinline)) int divide(int a, int b) {
  return a / b;
}

// Where the probe stands, as the page's stack traces give it: the offset of the call of here()
// in its caller. A report's location is checked against these marks.
uintptr_t g_marks[2];

__attribute__((noinline)) uintptr_t here() {
  return reinterpret_cast<uintptr_t>(__builtin_return_address(0));
}

// #range: the failing check stands just after mark 0, and the call of this function in main
// just after mark 1.
__attribute__((noinline)) void fail_range(volatile int& zero) {
  g_marks[0] = here();
  Runtime::check_index(9 + zero, 8);
}

const Runtime::Module kModules[] = {Runtime::kCoreModule, Runtime::kSupportModule,
                                    Platforms::kConsoleModule};

}  // namespace

// The page's conversion of code page 852 byte `c`: its length, then its bytes.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* kartyas_probe_cp852(int c) {
  static uint8_t out[16];
  const std::string_view s = Charset::from_cp852(static_cast<uint8_t>(c));
  out[0] = static_cast<uint8_t>(s.size());
  std::memcpy(out + 1, s.data(), s.size());
  return out;
}

extern "C" EMSCRIPTEN_KEEPALIVE uintptr_t kartyas_probe_mark(int i) {
  return g_marks[i];
}

int main() {
  Runtime::start_modules(kModules);
  Console::CLRSCR();
  Runtime::out_str(Runtime::make_shortstr("before"));
  Runtime::out_line_end();
  volatile int zero = 0, one = 1;
  switch (js_case()) {
    case 1:
      g_marks[1] = here();
      fail_range(zero);
      break;
    case 2: {
      volatile int quotient = divide(one, zero);
      (void)quotient;
      break;
    }
    case 3:
      recurse_forever(0);
      break;
    case 4:
      __builtin_trap();
    default:
      Console::READKEY();
  }
  Runtime::halt(0);
}
