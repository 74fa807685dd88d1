// The OS layer on POSIX systems: file descriptors, poll, signals, iconv for the locale's
// character set, nanosleep. What POSIX leaves to each system (the wake pipe's flags, a fault's
// registers, where the executable lies) comes from posix_system.h, in the system's own folder.
#include "os.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "errors.h"
#include "fault_site.h"
#include "posix_system.h"

namespace Os {

// ==== Standard handles ==========================================================================

namespace {
bool g_was_closed[3] = {false, false, false};
// The self-pipe of interrupt_wait: a byte in it ends the wait, whenever the signal came. Made at
// start-up, before any handler can write to it.
int g_interrupt[2] = {-1, -1};
}  // namespace

void prepare_std_handles() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    g_was_closed[fd] = true;
    const int got = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (got != fd && got >= 0) close(got);
  }
  if (g_interrupt[0] < 0 && !System::make_wake_pipe(g_interrupt)) {
    g_interrupt[0] = g_interrupt[1] = -1;
  }
}

bool std_handle_was_closed(int which) {
  return which >= 0 && which <= 2 && g_was_closed[which];
}

bool stdout_is_char_device() {
  struct stat st;
  return fstat(STDOUT_FILENO, &st) == 0 && S_ISCHR(st.st_mode);
}

bool stdout_is_console() {
  return isatty(STDOUT_FILENO);
}

bool write_std(int which, const char* p, size_t n) {
  // Closed at start-up: it leads to /dev/null now, which would swallow the text as a success.
  if (std_handle_was_closed(which)) return false;
  while (n > 0) {
    const ssize_t r = ::write(which, p, n);
    if (r > 0) {
      p += r;
      n -= static_cast<size_t>(r);
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else if (r < 0 && errno == EAGAIN) {  // a non-blocking descriptor shared with someone
      pollfd w{which, POLLOUT, 0};
      poll(&w, 1, -1);
    } else {
      return false;
    }
  }
  return true;
}

// ==== Standard input ============================================================================

namespace {

bool take_interrupts() {
  char drain[64];
  bool any = false;
  while (g_interrupt[0] >= 0 && ::read(g_interrupt[0], drain, sizeof drain) > 0) any = true;
  return any;
}

}  // namespace

void interrupt_wait() {
  if (g_interrupt[1] < 0) return;
  const int saved_errno = errno;
  // A full pipe already holds the word.
  if (::write(g_interrupt[1], "!", 1) < 0) {
  }
  errno = saved_errno;
}

Wait wait_stdin(int timeout_ms) {
  pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {g_interrupt[0], POLLIN, 0}};
  const int r = poll(p, g_interrupt[0] >= 0 ? 2 : 1, timeout_ms);
  if (take_interrupts()) return Wait::Interrupted;
  if (r < 0) return errno == EINTR ? Wait::Interrupted : Wait::Ended;
  if (r == 0) return Wait::TimedOut;
  if (p[0].revents & POLLNVAL) return Wait::Ended;
  return Wait::Ready;
}

long read_stdin(uint8_t* buf, size_t n) {
  for (;;) {
    const ssize_t r = ::read(STDIN_FILENO, buf, n);
    if (r >= 0) return static_cast<long>(r);
    if (errno == EINTR) continue;
    return errno == EAGAIN ? -1 : 0;  // an error that is not "try again" ends the input
  }
}

void sleep_ms(uint32_t ms) {
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// ==== Character sets ============================================================================

namespace {

constexpr const char* kPlainAscii = "ANSI_X3.4-1968";
const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

bool can_convert_to(const char* codeset) {
  const iconv_t cd = iconv_open(codeset, "UTF-32LE");
  if (cd == kNoConversion) return false;
  iconv_close(cd);
  return true;
}

// A conversion opened for one character set and kept until it is asked for another: the table
// is built a character at a time, and keys are decoded one at a time.
class KeptConversion {
 public:
  iconv_t for_set(const char* codeset, iconv_t (*open)(const char* codeset)) {
    if (std::strncmp(open_for_, codeset, sizeof open_for_) != 0) {
      if (cd_ != kNoConversion) iconv_close(cd_);
      cd_ = open(codeset);
      std::snprintf(open_for_, sizeof open_for_, "%s", codeset);
    }
    return cd_;
  }

 private:
  iconv_t cd_ = kNoConversion;
  char open_for_[64] = "";
};

// The locale the user named, as the C library looks for it: the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty; null when none is.
const char* named_locale() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

// The character set a locale's name gives (language_TERRITORY.codeset@modifier), for a locale
// that this system does not have: the set the user named where it can be converted to, plain
// ASCII otherwise (no set named, or one unknown here), never a set the user did not name.
const char* codeset_of_name(const char* locale) {
  const char* dot = std::strchr(locale, '.');
  if (dot == nullptr) return kPlainAscii;
  static char codeset[64];
  const size_t n = std::strcspn(dot + 1, "@");
  if (n == 0 || n >= sizeof codeset) return kPlainAscii;
  std::memcpy(codeset, dot + 1, n);
  codeset[n] = '\0';
  return can_convert_to(codeset) ? codeset : kPlainAscii;
}

}  // namespace

const char* locale_codeset() {
  // The plain C and POSIX locales (also what no locale variable at all gives) say nothing about
  // the terminal; it is taken as UTF-8. Any other locale, an ASCII one included, is followed.
  const char* locale = std::setlocale(LC_CTYPE, "");
  if (locale == nullptr) {
    // Named but not installed: the C library has stayed in C, whose conversions transliterate
    // nothing (á would be "?"). C.UTF-8, where there is one, lends its transliteration.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const char* named = named_locale();
    return named != nullptr ? codeset_of_name(named) : "UTF-8";
  }
  if (std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0) return "UTF-8";
  const char* name = nl_langinfo(CODESET);
  return name != nullptr && *name != '\0' ? name : "UTF-8";
}

int char_length(const char* codeset, const uint8_t* bytes, size_t n) {
  // A character converted alone, into room for one.
  static KeptConversion decoding;
  const iconv_t cd =
      decoding.for_set(codeset, [](const char* set) { return iconv_open("UTF-32LE", set); });
  if (n == 0) return 0;
  if (cd == kNoConversion) return 1;  // a set not known here: a byte each
  char out[4];
  char* inp = reinterpret_cast<char*>(const_cast<uint8_t*>(bytes));
  size_t in_left = n;
  char* outp = out;
  size_t out_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const size_t r = iconv(cd, &inp, &in_left, &outp, &out_left);
  const auto consumed = static_cast<int>(n - in_left);
  if (outp != out) return consumed;  // one character, and no room for the next
  if (r != static_cast<size_t>(-1)) return consumed > 0 ? consumed : -1;
  return errno == EINVAL ? 0 : -1;  // the start of a character cut off, or none at all
}

size_t encode_char(char32_t u, const char* codeset, char* out, size_t room) {
  // Transliterated where the set allows it.
  static KeptConversion encoding;
  const iconv_t cd = encoding.for_set(codeset, [](const char* set) {
    char target[80];
    std::snprintf(target, sizeof target, "%s//TRANSLIT", set);
    const iconv_t translit = iconv_open(target, "UTF-32LE");
    return translit != kNoConversion ? translit : iconv_open(set, "UTF-32LE");
  });
  if (cd == kNoConversion) return 0;
  const auto v = static_cast<uint32_t>(u);
  char in[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
  char* inp = in;
  size_t in_left = sizeof in;
  char* outp = out;
  size_t out_left = room;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inp, &in_left, &outp, &out_left) == static_cast<size_t>(-1)) return 0;
  return static_cast<size_t>(outp - out);
}

// ==== Processor faults ==========================================================================

namespace {

using Runtime::kAccessViolation;
using Runtime::kDivisionByZero;
using Runtime::kFloatingPointError;
using Runtime::kStackOverflow;

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr uintptr_t kStackSlack = 64 * 1024;

alignas(16) char g_fault_stack[64 * 1024];
bool g_in_fault = false;
FaultHandler g_handler = nullptr;

void on_fault(int sig, siginfo_t* info, void* context) {
  const System::FaultRegisters regs = System::fault_registers(context);
  const void* pc = regs.pc;
  const uintptr_t sp = regs.sp;
  Runtime::CodeLoc::note_fault_site(pc, regs.link);
  const bool from_kernel = info->si_code > 0;  // not sent by kill or raise
  uint16_t code = kAccessViolation;
  if (sig == SIGFPE) {
    code = from_kernel && info->si_code == FPE_INTDIV ? kDivisionByZero : kFloatingPointError;
  } else if (sig == SIGSEGV && from_kernel) {
    const auto addr = reinterpret_cast<uintptr_t>(info->si_addr);
    if (sp != 0 && addr + kStackSlack >= sp && addr <= sp + kStackSlack) code = kStackOverflow;
  }
  g_in_fault = true;
  g_handler(code, pc);
}

#if defined(__ARM_EABI__) && !defined(__aarch64__)
// 32-bit ARM divides in the compiler's library, which calls one of these two on a division by
// zero. The library's own raise SIGFPE, which then comes from inside raise(): a signal that
// cannot be told from one any process sends, at a location in the C library. Ours report the
// division where it was made: they are reached by a branch, so their return address is the
// division's return site in its caller.
void division_by_zero(const void* at) {
  if (g_handler == nullptr) {
    raise(SIGFPE);  // what the library's own do, before the handler is in place
    return;
  }
  g_in_fault = true;
  g_handler(kDivisionByZero, at);
}
#endif

}  // namespace

#if defined(__ARM_EABI__) && !defined(__aarch64__)
extern "C" int __aeabi_idiv0(int result) {
  division_by_zero(__builtin_return_address(0));
  return result;
}

extern "C" long long __aeabi_ldiv0(long long result) {
  division_by_zero(__builtin_return_address(0));
  return result;
}
#endif

void install_fault_handler(FaultHandler handler) {
  g_handler = handler;
  stack_t ss{};
  ss.ss_sp = g_fault_stack;
  ss.ss_size = sizeof g_fault_stack;
  sigaltstack(&ss, nullptr);
  struct sigaction sa {};
  sa.sa_sigaction = on_fault;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int sig : kFaultSignals) sigaddset(&sa.sa_mask, sig);  // a fault in here ends it all
  for (int sig : kFaultSignals) sigaction(sig, &sa, nullptr);
}

void remove_fault_handler() {
  for (int sig : kFaultSignals) signal(sig, SIG_DFL);
}

void reset_floating_point() {
#if defined(__x86_64__)
  const uint32_t default_mxcsr = 0x1F80;  // all exceptions masked, round to nearest
  asm volatile("fninit\n\tldmxcsr %0" : : "m"(default_mxcsr));
#endif
}

void exit_process(uint8_t status) {
  // After a fault nothing more of the process is trusted: no exit handlers.
  if (g_in_fault) _exit(status);
  std::exit(status);
}

void exit_now(uint8_t status) {
  _exit(status);
}

}  // namespace Os
