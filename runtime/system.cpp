#include "system.h"

#include <cstring>

#include "codeloc.h"
#include "os.h"

namespace Runtime {

TEXTREC TEXT_OUTPUT;
TEXTREC KEYBOARD_INPUT;
TEXTREC STDOUT;
uint16_t INOUTRES = 0;
uint16_t ERRORCODE = 0;
uintptr_t ERRORADDR = 0;

namespace {

bool g_has_error = false;
const void* g_error_pc = nullptr;
std::span<const Module> g_modules;
bool g_exiting = false;
uint8_t g_status = 0;  // the exit status, once the exit sequence has begun

// ==== Putting characters into a stream =======================================================

void run_write(TEXTREC& t) {
  if (t.write == nullptr) {
    t.bufpos = 0;
    return;
  }
  if (const uint16_t r = t.write(t); r != 0) INOUTRES = r;
}

void put(TEXTREC& t, const char* p, uint32_t n) {
  while (n > 0) {
    if (t.bufpos == kTextBufSize) run_write(t);
    uint32_t take = kTextBufSize - t.bufpos;
    if (take > n) take = n;
    std::memcpy(t.buf + t.bufpos, p, take);
    t.bufpos += take;
    p += take;
    n -= take;
  }
}

void put_blanks(TEXTREC& t, int32_t count) {
  static constexpr char kBlanks[32] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  while (count > 0) {
    const int32_t take = count < 32 ? count : 32;
    put(t, kBlanks, static_cast<uint32_t>(take));
    count -= take;
  }
}

void run_flush(TEXTREC& t) {
  if (t.flush == nullptr) return;
  if (const uint16_t r = t.flush(t); r != 0) INOUTRES = r;
}

// Steps shared by the text write and the line end: a pending result or a stream that is not
// open for output makes the write do nothing.
bool ready_for_output(TEXTREC& t) {
  if (INOUTRES != 0) return false;
  if (t.mode == FileMode::Input) {
    INOUTRES = kFileNotOpenForOutput;
    return false;
  }
  if (t.mode != FileMode::Output) {
    INOUTRES = kFileNotOpen;
    return false;
  }
  return true;
}

[[noreturn]] void iocheck_failed(const void* addr) {
  const uint16_t code = INOUTRES;
  INOUTRES = 0;
  error_stop(code, addr);
}

// ==== The error report =======================================================================

void put_str(TEXTREC& t, const char* s) {
  put(t, s, static_cast<uint32_t>(std::strlen(s)));
}

void put_hex8(TEXTREC& t, uintptr_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char out[8];
  for (int i = 7; i >= 0; --i) {
    out[i] = kDigits[v & 0xF];
    v >>= 4;
  }
  put(t, out, 8);
}

void put_decimal(TEXTREC& t, unsigned v) {
  char out[10];
  int i = 10;
  do {
    out[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  put(t, out + i, static_cast<uint32_t>(10 - i));
}

void put_first_line(TEXTREC& t) {
  put_str(t, "Runtime error ");
  put_decimal(t, ERRORCODE);
  put_str(t, " at $");
  put_hex8(t, ERRORADDR);
}

// Writes the report to STDOUT; false when standard output refused (some of) it.
bool write_report() {
  TEXTREC& t = STDOUT;
  if (t.mode != FileMode::Output) return false;
  const uint16_t pending = INOUTRES;
  INOUTRES = 0;
  put_first_line(t);
  put_str(t, "\r\n  $");
  put_hex8(t, ERRORADDR);
  put_str(t, "\r\n");

  // A person reading a console wants the report on one screen; a file keeps the whole chain.
  const void* callers[64];
  const size_t most = Os::stdout_is_console() ? 9 : 64;
  const size_t n = CodeLoc::callers_of(g_error_pc, callers, most);
  for (size_t i = 0; i < n; ++i) {
    put_str(t, "  $");
    put_hex8(t, CodeLoc::image_offset(callers[i]));
    put_str(t, "\r\n");
  }
  put_str(t, "\r\n");
  run_flush(t);
  const bool written = INOUTRES == 0;
  INOUTRES = pending;
  return written;
}

// The report's first line on standard error, where standard output refused the report: a
// person who sees nothing still learns why the program ended.
void report_refused_output() {
  TEXTREC line;
  bind_text(line, FileMode::Output, kStdErr, fd_write, nullptr);
  put_first_line(line);
  put_str(line, " (standard output refused the text)\n");
  fd_write(line);
}

// STDOUT flushes at each statement only on a character device; elsewhere it waits for a full
// buffer or the end of the program.
void bind_stdout() {
  bind_text(STDOUT, FileMode::Output, kStdOut, fd_write,
            Os::stdout_is_char_device() ? fd_write : nullptr);
}

void on_fault(uint16_t code, const void* pc) {
  error_stop(code, pc);
}

void core_init() {
  Os::prepare_std_handles();
  Os::install_fault_handler(on_fault);
  Os::reset_floating_point();
  CodeLoc::init();
  bind_text(KEYBOARD_INPUT, FileMode::Input, kStdIn, nullptr, nullptr);
  bind_text(TEXT_OUTPUT, FileMode::Output, kStdOut, fd_write, fd_write);
  bind_stdout();
}

}  // namespace

// ==== Streams ================================================================================

void bind_text(TEXTREC& t, FileMode mode, int handle, TextFunc write, TextFunc flush) {
  t.mode = mode;
  t.handle = handle;
  t.bufpos = 0;
  t.lineend_len = 2;
  t.lineend[0] = '\r';
  t.lineend[1] = '\n';
  t.write = write;
  t.flush = flush;
}

uint16_t fd_write(TEXTREC& t) {
  const uint32_t n = t.bufpos;
  t.bufpos = 0;
  return n == 0 || Os::write_std(t.handle, t.buf, n) ? 0 : kDiskWriteError;
}

void WRITE_TEXT_SHORTSTR(TEXTREC& t, int32_t width, const ShortStr& s) {
  if (!ready_for_output(t)) return;
  if (s.len < width) put_blanks(t, width - s.len);
  put(t, s.data, s.len);
}

void WRITE_TEXT_CHAR(TEXTREC& t, int32_t width, char c) {
  if (!ready_for_output(t)) return;
  if (width > 1) put_blanks(t, width - 1);
  put(t, &c, 1);
}

void WRITE_END(TEXTREC& t) {
  run_flush(t);
}

void WRITELN_END(TEXTREC& t) {
  if (!ready_for_output(t)) return;
  put(t, t.lineend, t.lineend_len);
  run_flush(t);
}

// Each statement helper checks for its caller, so the failure's location is the caller's.
__attribute__((noinline)) void out_str(const ShortStr& s, int32_t width) {
  WRITE_TEXT_SHORTSTR(TEXT_OUTPUT, width, s);
  if (INOUTRES != 0) [[unlikely]]
    iocheck_failed(__builtin_return_address(0));
}

__attribute__((noinline)) void out_char(char c, int32_t width) {
  WRITE_TEXT_CHAR(TEXT_OUTPUT, width, c);
  if (INOUTRES != 0) [[unlikely]]
    iocheck_failed(__builtin_return_address(0));
}

void out_end() {
  WRITE_END(TEXT_OUTPUT);
}

__attribute__((noinline)) void out_line_end() {
  WRITELN_END(TEXT_OUTPUT);
  if (INOUTRES != 0) [[unlikely]]
    iocheck_failed(__builtin_return_address(0));
}

// ==== Checks and the error stop ==============================================================

__attribute__((noinline)) void IOCHECK() {
  if (INOUTRES != 0) iocheck_failed(__builtin_return_address(0));
}

__attribute__((noinline)) void RANGEERROR() {
  error_stop(kRangeError, __builtin_return_address(0));
}

__attribute__((noinline)) void OVERFLOW() {
  error_stop(kOverflowError, __builtin_return_address(0));
}

namespace {

void note_failure(uint16_t code, const void* addr) {
  addr = CodeLoc::inside_image(addr);
  ERRORCODE = code;
  ERRORADDR = CodeLoc::image_offset(addr);
  g_error_pc = addr;
  g_has_error = true;
}

}  // namespace

void error_stop(uint16_t code, const void* addr) {
  note_failure(code, addr);
  halt(static_cast<uint8_t>(code));
}

void output_refused(const void* addr) {
  if (!g_exiting) error_stop(kDiskWriteError, addr);
  if (g_has_error) return;
  note_failure(kDiskWriteError, addr);
  g_status = kDiskWriteError;
}

// ==== Start-up and exit ======================================================================

const Module kCoreModule = {"run-time core", core_init, nullptr};
// The run-time's second module has no work for this program (its one task, releasing resource
// texts, finds none); it keeps its place second in the start-up order and second to last in the
// shutdown, where a module that needs it would find it.
const Module kSupportModule = {"run-time support", nullptr, nullptr};

void start_modules(std::span<const Module> modules) {
  g_modules = modules;
  for (const Module& m : modules) {
    if (m.init != nullptr) m.init();
  }
}

void halt(uint8_t status) {
  // A failure inside the exit sequence must not run it again.
  if (g_exiting) Os::exit_now(status);
  g_exiting = true;
  g_status = status;
  for (size_t i = g_modules.size(); i-- > 0;) {
    if (g_modules[i].done != nullptr) g_modules[i].done();
  }
  bool report_refused = false;
  if (g_has_error) {
    if (STDOUT.mode == FileMode::Closed) bind_stdout();
    report_refused = !write_report();
  }
  if (TEXT_OUTPUT.mode == FileMode::Output && TEXT_OUTPUT.bufpos > 0) run_write(TEXT_OUTPUT);
  if (STDOUT.mode == FileMode::Output && STDOUT.bufpos > 0 && STDOUT.write != nullptr &&
      STDOUT.write(STDOUT) != 0) {
    report_refused = g_has_error;
  }
  if (report_refused) report_refused_output();
  Os::remove_fault_handler();
  Os::exit_process(g_status);
}

}  // namespace Runtime
