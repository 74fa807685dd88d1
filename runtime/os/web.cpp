// The OS layer in a web page (WebAssembly): standard input is the page terminal's key bytes and
// standard output is the terminal, both reached through the page's script (Module.kartyas). A
// wait for bytes suspends the program on a promise that the next key resolves; nothing polls.
#include <emscripten.h>

#include <cstdlib>
#include <string_view>

#include "codeloc.h"
#include "errors.h"
#include "os.h"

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
// No library in the browser knows code page 852: the page's own table, the Unicode character of
// each byte from 0x80 up (the bytes below are ASCII).

namespace {

constexpr char16_t kCp852High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,  // 0x80
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,  // 0x88
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,  // 0x90
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,  // 0xA0
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,  // 0xB0
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 0xC8
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,  // 0xD0
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,  // 0xD8
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,  // 0xE0
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,  // 0xE8
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,  // 0xF0
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,  // 0xF8
};

}  // namespace

const char* locale_codeset() {
  return "UTF-8";
}

size_t encode_cp852(uint8_t c, const char*, char* out, size_t room) {
  const char16_t u = c < 0x80 ? c : kCp852High[c - 0x80];
  if (u < 0x80) {
    if (room < 1) return 0;
    out[0] = static_cast<char>(u);
    return 1;
  }
  if (u < 0x800) {
    if (room < 2) return 0;
    out[0] = static_cast<char>(0xC0 | (u >> 6));
    out[1] = static_cast<char>(0x80 | (u & 0x3F));
    return 2;
  }
  if (room < 3) return 0;
  out[0] = static_cast<char>(0xE0 | (u >> 12));
  out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (u & 0x3F));
  return 3;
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

void exit_process(uint8_t status) {
  js_end(status);
  std::_Exit(status);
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
