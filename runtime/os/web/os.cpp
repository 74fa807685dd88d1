// The OS layer in a web page (WebAssembly): standard input is the page terminal's key bytes and
// standard output is the terminal, both reached through the page's script (Module.kartyas). A
// wait for bytes suspends the program on a promise that the next key resolves; nothing polls.
#include "os.h"

#include <emscripten.h>

#include <cstdlib>
#include <string_view>

#include "codeloc.h"
#include "errors.h"

namespace Os {
namespace {

// ---- The page's side --------------------------------------------------------------------------

// A copy of the bytes: the terminal takes them later, and the buffer is reused at once.
EM_JS(void, js_write, (const char* p, size_t n), { Module.kartyas.write(HEAPU8.slice(p, p + n)); });

// Moves up to `room` waiting key bytes to `buf`; returns how many.
EM_JS(int, js_take_keys, (uint8_t * buf, int room), {
  var bytes = Module.kartyas.takeKeys(room);
  HEAPU8.set(bytes, buf);
  return bytes.length;
});

EM_JS(int, js_keys_waiting, (), { return Module.kartyas.keysWaiting(); });

// Until key bytes are waiting, or `timeout_ms` has passed (< 0: as long as it takes). Only the
// lone-Esc wait has a time-out, so no timer runs at an ordinary key wait.
EM_ASYNC_JS(void, js_wait_keys, (int timeout_ms), { await Module.kartyas.waitKeys(timeout_ms); });

}  // namespace

// ==== Standard handles ==========================================================================

void prepare_std_handles() {}

bool std_handle_was_closed(int) {
  return false;
}

bool stdout_is_char_device() {
  return true;
}

bool stdout_is_console() {
  return true;
}

bool write_std(int which, const char* p, size_t n) {
  if (which == 0) return false;
  js_write(p, n);
  return true;
}

// ==== Standard input: the terminal's keys ========================================================

void interrupt_wait() {}

Wait wait_stdin(int timeout_ms) {
  if (js_keys_waiting() > 0) return Wait::Ready;
  if (timeout_ms == 0) return Wait::TimedOut;
  js_wait_keys(timeout_ms);
  return js_keys_waiting() > 0 ? Wait::Ready : Wait::TimedOut;
}

long read_stdin(uint8_t* buf, size_t n) {
  const int got = js_take_keys(buf, n > 4096 ? 4096 : static_cast<int>(n));
  return got > 0 ? got : -1;
}

void sleep_ms(uint32_t ms) {
  if (ms > 0) emscripten_sleep(ms);
}

// ==== Character sets ============================================================================
// The page's terminal is UTF-8, which the console's own code page table serves: there is no
// other character set to convert to.

const char* locale_codeset() {
  return "UTF-8";
}

size_t encode_char(char32_t, const char*, char*, size_t) {
  return 0;
}

int char_length(const char*, const uint8_t*, size_t n) {
  return n > 0 ? 1 : 0;
}

// ==== Processor faults and the end ==============================================================
// A trap in WebAssembly ends the program's call as a JavaScript error; the page hands its message
// to kartyas_trap, which names its run-time error and stops through the same error stop.

namespace {

FaultHandler g_handler = nullptr;

bool mentions(std::string_view message, std::string_view what) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  if (what.size() > message.size()) return false;
  for (size_t i = 0; i + what.size() <= message.size(); ++i) {
    size_t k = 0;
    while (k < what.size() && lower(message[i + k]) == what[k]) ++k;
    if (k == what.size()) return true;
  }
  return false;
}

// A trap as the browsers word it: a stack overflow is the engine's RangeError ("Maximum call
// stack size exceeded"), "too much recursion", or the run-time's own stack check; division by zero
// is "divide by zero" or "division by zero"; a float that does not fit an integer, "float
// unrepresentable" or "out of bounds trunc"; anything else (unreachable, a memory access out of
// bounds) a bad access.
uint16_t trap_code(std::string_view message, bool range_error) {
  if (range_error || mentions(message, "stack overflow") ||
      mentions(message, "too much recursion")) {
    return Runtime::kStackOverflow;
  }
  if (mentions(message, "divide by zero") || mentions(message, "division by zero")) {
    return Runtime::kDivisionByZero;
  }
  if (mentions(message, "integer overflow") || mentions(message, "float unrepresentable") ||
      mentions(message, "out of bounds trunc")) {
    return Runtime::kFloatingPointError;
  }
  return Runtime::kAccessViolation;
}

}  // namespace

void install_fault_handler(FaultHandler handler) {
  g_handler = handler;
}

void remove_fault_handler() {
  g_handler = nullptr;
}

void reset_floating_point() {}

namespace {

// The end of the program in a page: the page is told the status, and the program waits for
// ever on a promise that nothing resolves. Nothing is thrown: an exit thrown through the page's
// promises reaches the console as an uncaught exception in some engines.
EM_ASYNC_JS(void, js_end, (int status), {
  Module.kartyas.end(status);
  await new Promise(function(){});
});

}  // namespace

// Nothing runs after the program in a page: an end is an end at once.
void exit_process(uint8_t status) {
  exit_now(status);
}

void exit_now(uint8_t status) {
  js_end(status);
  std::_Exit(status);
}

}  // namespace Os

// Where the page puts a trap's message, as UTF-8 (cut to the buffer).
namespace {
char g_trap_message[256];
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* kartyas_trap_message() {
  return g_trap_message;
}

// The page's report of a trap, after its message: whether it came as a RangeError. Its frames
// came first, through kartyas_fault_frame; the first is where it happened.
extern "C" EMSCRIPTEN_KEEPALIVE void kartyas_trap(int range_error) {
  g_trap_message[sizeof g_trap_message - 1] = '\0';
  const uint16_t code = Os::trap_code(g_trap_message, range_error != 0);
  if (Os::g_handler == nullptr) Os::exit_now(static_cast<uint8_t>(code));
  void* where[1] = {nullptr};
  Runtime::CodeLoc::walk_stack(where, 1);
  Os::g_handler(code, where[0]);
}
