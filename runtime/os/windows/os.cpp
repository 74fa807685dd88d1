// The OS layer on Windows.
#include "os.h"

#include <windows.h>

#include <cstdlib>

#include "errors.h"
#include "os_windows.h"

// Calls fn(code, pc) with the stack pointer at `top`; never returns.
extern "C" [[noreturn]] void kartyas_call_on_stack(void* top, Os::FaultHandler fn, uint16_t code,
                                                   const void* pc);
asm(R"(
  .text
  .globl kartyas_call_on_stack
kartyas_call_on_stack:
  mov %rcx, %rsp
  sub $32, %rsp
  mov %rdx, %rax
  movzwl %r8w, %ecx
  mov %r9, %rdx
  call *%rax
  ud2
)");

namespace Os {

// ==== Standard handles ==========================================================================

namespace {

constexpr DWORD kStdIds[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
bool g_was_closed[3] = {false, false, false};
// Written with WriteConsoleW: a console takes the text as characters, whatever its code page.
bool g_console_text[3] = {false, false, false};

HANDLE std_handle(int which) {
  return GetStdHandle(kStdIds[which]);
}

// A pipe's byte taken by a blocking wait, handed out by the next read.
bool g_have_lookahead = false;
uint8_t g_lookahead = 0;
bool g_stdin_ended = false;

// A console screen buffer takes text, also through a handle without read access, on which
// GetConsoleMode fails; the null device and console input buffers do not. Only a handle whose
// buffer cannot be read is probed with a write: even an empty write scrolls the console's window
// to the cursor, and the window the user left is the program's text window.
bool takes_console_text(HANDLE h) {
  if (GetFileType(h) != FILE_TYPE_CHAR) return false;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(h, &info)) return true;
  DWORD written = 0;
  return WriteConsoleW(h, L"", 0, &written, nullptr) != 0;
}

// UTF-8 to the console as characters, in pieces that end on a whole character.
bool write_console_text(HANDLE h, const char* p, size_t n) {
  wchar_t wide[2048];
  while (n > 0) {
    size_t take = n < sizeof wide / sizeof wide[0] ? n : sizeof wide / sizeof wide[0];
    if (take < n) {
      while (take > 1 && (static_cast<uint8_t>(p[take]) & 0xC0) == 0x80) --take;
    }
    const int nw = MultiByteToWideChar(CP_UTF8, 0, p, static_cast<int>(take), wide,
                                       static_cast<int>(sizeof wide / sizeof wide[0]));
    // A console shows a form feed as a glyph in a cell of its own: a new page starts on a new
    // line instead.
    for (int i = 0; i < nw; ++i) {
      if (wide[i] == L'\f') wide[i] = L'\n';
    }
    for (int done = 0; done < nw;) {
      DWORD written = 0;
      if (!WriteConsoleW(h, wide + done, static_cast<DWORD>(nw - done), &written, nullptr) ||
          written == 0) {
        return false;
      }
      done += static_cast<int>(written);
    }
    p += take;
    n -= take;
  }
  return true;
}

}  // namespace

void prepare_std_handles() {
  for (int i = 0; i <= 2; ++i) {
    const HANDLE h = std_handle(i);
    if (h != nullptr && h != INVALID_HANDLE_VALUE) {
      if (i > 0) g_console_text[i] = takes_console_text(h);
      continue;
    }
    g_was_closed[i] = true;
    const HANDLE null =
        CreateFileA("NUL", i == 0 ? GENERIC_READ : GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (null != INVALID_HANDLE_VALUE) SetStdHandle(kStdIds[i], null);
  }
}

bool std_handle_was_closed(int which) {
  return which >= 0 && which <= 2 && g_was_closed[which];
}

bool stdout_is_char_device() {
  return GetFileType(std_handle(1)) == FILE_TYPE_CHAR;
}

bool stdout_is_console() {
  return takes_console_text(std_handle(1));
}

bool write_std(int which, const char* p, size_t n) {
  if (std_handle_was_closed(which)) return false;
  const HANDLE h = std_handle(which);
  if (g_console_text[which]) return write_console_text(h, p, n);
  while (n > 0) {
    DWORD done = 0;
    const DWORD chunk = n > 0x10000 ? 0x10000 : static_cast<DWORD>(n);
    if (!WriteFile(h, p, chunk, &done, nullptr) || done == 0) return false;
    p += done;
    n -= done;
  }
  return true;
}

// ==== Standard input ============================================================================

void interrupt_wait() {}
// A pipe cannot be waited on. A wait for as long as it takes reads one byte, blocking, and keeps
// it for the next read; a wait with a time-out (only after an Esc) looks into the pipe each
// millisecond. Where the pipe cannot be looked into (Wine's pipes from the Unix side), every wait
// is that blocking read: keys still count, and a lone Esc waits for the next byte.

namespace {

void read_lookahead(HANDLE h) {
  DWORD got = 0;
  if (!ReadFile(h, &g_lookahead, 1, &got, nullptr) || got == 0) {
    g_stdin_ended = true;
  } else {
    g_have_lookahead = true;
  }
}

}  // namespace

Wait wait_stdin(int timeout_ms) {
  if (g_have_lookahead || g_stdin_ended) return Wait::Ready;
  const HANDLE h = std_handle(0);
  if (GetFileType(h) != FILE_TYPE_PIPE) return Wait::Ready;  // a file, the null device
  for (int waited = 0;; ++waited) {
    DWORD available = 0;
    if (!PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr)) {
      if (GetLastError() == ERROR_BROKEN_PIPE) return Wait::Ready;  // its read gives the end
      if (timeout_ms == 0) return Wait::TimedOut;
      break;  // cannot look: only reading tells
    }
    if (available > 0) return Wait::Ready;
    if (timeout_ms < 0) break;
    if (waited >= timeout_ms) return Wait::TimedOut;
    Sleep(1);
  }
  read_lookahead(h);
  return Wait::Ready;
}

long read_stdin(uint8_t* buf, size_t n) {
  if (n == 0) return -1;
  if (g_have_lookahead) {
    g_have_lookahead = false;
    buf[0] = g_lookahead;
    return 1;
  }
  if (g_stdin_ended) return 0;
  DWORD got = 0;
  const DWORD want = n > 0x10000 ? 0x10000 : static_cast<DWORD>(n);
  if (!ReadFile(std_handle(0), buf, want, &got, nullptr) || got == 0) {
    g_stdin_ended = true;
    return 0;
  }
  return static_cast<long>(got);
}

void sleep_ms(uint32_t ms) {
  Sleep(ms);
}

// ==== Character sets ============================================================================

// Text that does not go to a console window is UTF-8, as on every other system.
// Text that a console takes as characters is UTF-8, turned into wide characters on the way.
// Text for a file or a pipe is in the console's output code page, as the console's own programs
// write it, so that `type`, `more` and PowerShell, which read it in that code page, show it right;
// without a console, in the OEM code page, the console's default.
const char* locale_codeset() {
  if (g_console_text[1]) return "UTF-8";
  UINT cp = GetConsoleOutputCP();
  if (cp == 0) cp = GetOEMCP();
  if (cp == CP_UTF8) return "UTF-8";
  static char name[16] = "CP";
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + cp % 10);
    cp /= 10;
  } while (cp > 0);
  for (int i = 0; i < n; ++i) name[2 + i] = digits[n - 1 - i];
  name[2 + n] = '\0';
  return name;
}

// Unicode into a code page named as locale_codeset names it ("CP437"), with the system's best
// fit where the code page lacks a character; 0 where it has nothing for it.
size_t encode_char(char32_t u, const char* codeset, char* out, size_t room) {
  if (codeset[0] != 'C' || codeset[1] != 'P' || u > 0xFFFF) return 0;
  const UINT cp = static_cast<UINT>(std::strtoul(codeset + 2, nullptr, 10));
  const auto wide = static_cast<wchar_t>(u);
  BOOL defaulted = FALSE;
  BOOL* ask = cp == CP_UTF7 ? nullptr : &defaulted;  // the one code page that cannot tell
  const int n = WideCharToMultiByte(cp, 0, &wide, 1, out, static_cast<int>(room), nullptr, ask);
  return n > 0 && !defaulted ? static_cast<size_t>(n) : 0;
}

// A code page's characters take one byte, or two where the first is a lead byte (the double-byte
// code pages: 932, 936, 949, 950, ...); GB18030 (54936) takes up to four, found by conversion.
int char_length(const char* codeset, const uint8_t* bytes, size_t n) {
  if (n == 0) return 0;
  if (codeset[0] != 'C' || codeset[1] != 'P') return 1;
  const UINT cp = static_cast<UINT>(std::strtoul(codeset + 2, nullptr, 10));
  const auto* chars = reinterpret_cast<const char*>(bytes);
  wchar_t wide[2];
  if (cp == 54936) {
    for (size_t len = 1; len <= 4 && len <= n; ++len) {
      if (MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, chars, static_cast<int>(len), wide, 2) >
          0) {
        return static_cast<int>(len);
      }
    }
    return n < 4 ? 0 : -1;
  }
  if (!IsDBCSLeadByteEx(cp, bytes[0])) return 1;
  return n < 2 ? 0 : 2;
}

// ==== Processor faults ==========================================================================

namespace {

using Runtime::kAccessViolation;
using Runtime::kDivisionByZero;
using Runtime::kFloatingPointError;
using Runtime::kStackOverflow;

FaultHandler g_handler = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER g_previous = nullptr;
PVOID g_first_sight = nullptr;
bool g_installed = false;
bool g_in_fault = false;
CONTEXT g_fault_context;  // where the fault happened, for the back-trace

// The error stop of a fault runs on a stack of its own: after a stack overflow, what is left of
// the thread's stack is too little for it.
alignas(16) char g_fault_stack[64 * 1024];

// The run-time error number of a processor fault; 0 for an exception that is no fault.
uint16_t fault_code(DWORD exception) {
  switch (exception) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
      return kAccessViolation;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return kDivisionByZero;
    case EXCEPTION_STACK_OVERFLOW:
      return kStackOverflow;
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
      return kFloatingPointError;
    default:
      return 0;
  }
}

[[noreturn]] void report_fault(EXCEPTION_POINTERS* info, uint16_t code) {
  g_in_fault = true;
  g_fault_context = *info->ContextRecord;
  kartyas_call_on_stack(g_fault_stack + sizeof g_fault_stack, g_handler, code,
                        info->ExceptionRecord->ExceptionAddress);
}

// Called for what no handler on the stack took: a fault that system code raises and handles
// itself (a probe of a bad pointer, say) never reaches it.
LONG WINAPI on_unhandled(EXCEPTION_POINTERS* info) {
  const uint16_t code = fault_code(info->ExceptionRecord->ExceptionCode);
  if (code == 0 || g_in_fault) {
    return g_previous != nullptr ? g_previous(info) : EXCEPTION_CONTINUE_SEARCH;
  }
  report_fault(info, code);
}

// A fault at an address in the program's own code, or in no module at all (a return into a
// clobbered address), is nobody else's to handle.
bool in_program_or_nowhere(const void* address) {
  HMODULE module = nullptr;
  const DWORD flags =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &module)) return true;
  return module == GetModuleHandleW(nullptr);
}

// Taken at once, before any search through the frames: a stack overflow, for which what is left
// of the stack is too little for the search and the filter at its end; and a fault of the
// program's own, which the search may never bring to the filter, when a smashed stack leaves no
// frame to walk. Faults inside system code are left to its own handlers, and then the filter.
LONG CALLBACK on_first_sight(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  if (g_in_fault) return EXCEPTION_CONTINUE_SEARCH;
  if (record.ExceptionCode == EXCEPTION_STACK_OVERFLOW) report_fault(info, kStackOverflow);
  const uint16_t code = fault_code(record.ExceptionCode);
  if (code != 0 && in_program_or_nowhere(record.ExceptionAddress)) report_fault(info, code);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void install_fault_handler(FaultHandler handler) {
  g_handler = handler;
  // The handler of a stack overflow runs on what is left of the stack: keep enough of it.
  ULONG guarantee = 64 * 1024;
  SetThreadStackGuarantee(&guarantee);
  if (g_installed) return;
  g_previous = SetUnhandledExceptionFilter(on_unhandled);
  g_first_sight = AddVectoredExceptionHandler(1, on_first_sight);
  g_installed = true;
}

void remove_fault_handler() {
  if (!g_installed) return;
  SetUnhandledExceptionFilter(g_previous);
  if (g_first_sight != nullptr) RemoveVectoredExceptionHandler(g_first_sight);
  g_first_sight = nullptr;
  g_installed = false;
}

const CONTEXT* fault_context() {
  return g_in_fault ? &g_fault_context : nullptr;
}

void reset_floating_point() {
  const uint32_t default_mxcsr = 0x1F80;  // all exceptions masked, round to nearest
  asm volatile("fninit\n\tldmxcsr %0" : : "m"(default_mxcsr));
}

void exit_process(uint8_t status) {
  if (g_in_fault) TerminateProcess(GetCurrentProcess(), status);
  std::exit(status);
}

void exit_now(uint8_t status) {
  TerminateProcess(GetCurrentProcess(), status);
  std::_Exit(status);
}

}  // namespace Os
