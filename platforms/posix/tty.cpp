#include "tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <string_view>

#include "escapes.h"
#include "os.h"

namespace Tty {
namespace {

using Escapes::kResetScrollRegionKeepCursor;

// ==== Settings ==================================================================================

struct Saved {
  int fd = -1;
  termios original{};
  termios program{};
};

Saved g_ttys[2];
int g_tty_count = 0;
const Saved* g_input = nullptr;  // standard input's terminal, where keys come from
// The keys' signals are the program's to raise: the terminal is not the controlling one, and
// the program's mode has ISIG off.
bool g_own_signals = false;
int g_screen_fd = -1;
// The screen's terminal opened once more, non-blocking, for the handlers: a terminal that has
// stopped reading must not hold up an ending signal. Its own open file, so that the flag does not
// reach the shell's.
int g_reset_fd = -1;
volatile sig_atomic_t g_program_mode = 0;  // the program's settings are in force
volatile sig_atomic_t g_region = 0;        // a scroll region is in force
volatile sig_atomic_t g_released = 0;      // the end: the terminal is the user's for good
bool g_taken = false;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;

// A change of the settings takes effect or is made again: a call that a signal interrupted (the
// stop of a background job and its continuing) has changed nothing. Applied at once, never after
// the output drains: a terminal that has stopped reading must not hold up the way out.
SetSettings g_set_settings = tcsetattr;

void set_settings(int fd, const termios& t) {
  while (g_set_settings(fd, TCSANOW, &t) != 0 && errno == EINTR) {
  }
}

// Marked before the change: a signal that comes while the settings are being changed gives back
// the original ones, which does no harm if they were not changed yet.
void apply_program_mode() {
  g_program_mode = 1;
  for (int i = 0; i < g_tty_count; ++i) set_settings(g_ttys[i].fd, g_ttys[i].program);
}

// ==== Job control ===============================================================================

// The terminal belongs to the program's process group. A terminal that is not the controlling
// one, or has hung up, has no foreground to wait for.
bool in_foreground() {
  if (g_tty_count == 0) return true;
  const pid_t foreground = tcgetpgrp(g_ttys[0].fd);
  return foreground < 0 || foreground == getpgrp();
}

void on_stop_signal(int sig);

// A stop for the terminal (SIGTTOU) stops the program: the signal is neither ignored nor blocked
// nor someone else's to handle, and the process group is not orphaned, which a parent in another
// group of the session shows.
bool can_stop_for_terminal() {
  struct sigaction action {};
  sigaction(SIGTTOU, nullptr, &action);
  sigset_t blocked;
  sigprocmask(SIG_BLOCK, nullptr, &blocked);
  if (action.sa_handler != SIG_DFL && action.sa_handler != on_stop_signal) return false;
  if (sigismember(&blocked, SIGTTOU)) return false;
  const pid_t parent = getppid();
  return getsid(parent) == getsid(0) && getpgid(parent) != getpgrp();
}

// Continued in the background (bg, kill -CONT), the program leaves the terminal to the shell: it
// stops again, as the terminal stops a background job that changes its settings, until it is
// brought to the foreground. A program that cannot be stopped goes on as in the foreground. The
// stop is the signal's own: the program's handler for it would only come back here.
void stop_until_foreground() {
  while (!in_foreground() && can_stop_for_terminal()) {
    struct sigaction plain {};
    struct sigaction kept {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(SIGTTOU, &plain, &kept);
    kill(0, SIGTTOU);  // stops here until SIGCONT
    sigaction(SIGTTOU, &kept, nullptr);
  }
}

// The terminal is the controlling terminal of the program's session: its interrupt key reaches
// the program's process group.
bool controls(int fd) {
  const pid_t session = tcgetsid(fd);
  return session >= 0 && session == getsid(0);
}

bool same_device(int a, int b) {
  struct stat sa, sb;
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

Saved* add(int fd) {
  Saved& t = g_ttys[g_tty_count];
  if (tcgetattr(fd, &t.original) != 0) return nullptr;
  t.fd = fd;
  t.program = t.original;
  ++g_tty_count;
  return &t;
}

// Keys: one at a time, no echo, and every byte as the terminal sent it: no translation of CR and
// LF, no stripping of the eighth bit, no parity marks, no flow control (Ctrl+S and Ctrl+Q are
// keys). ISIG stays, so Ctrl+C, Ctrl+\ and Ctrl+Z keep their effect.
void set_key_mode(termios& t) {
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  tcflag_t translations = IGNCR | INLCR | ICRNL | ISTRIP | PARMRK | INPCK | IXON | IXOFF;
#ifdef IUCLC
  translations |= IUCLC;
#endif
  t.c_iflag &= ~translations;
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

// The region reset, unless the terminal would make the write wait: a terminal that has stopped
// reading keeps its region, and the program still ends at once. Without a non-blocking file of
// its own, only a terminal that has room for output is written to.
void reset_scroll_region() {
  int fd = g_reset_fd;
  if (fd < 0) {
    pollfd p{g_screen_fd, POLLOUT, 0};
    if (poll(&p, 1, 0) != 1 || (p.revents & POLLOUT) == 0) return;
    fd = g_screen_fd;
  }
  // Nothing to do about a failed write here: the terminal has gone or is full.
  if (write(fd, kResetScrollRegionKeepCursor.data(), kResetScrollRegionKeepCursor.size()) < 0) {
  }
}

// ==== Signals ===================================================================================

// Every signal whose default action ends the process, but SIGKILL (which cannot be caught) and
// the processor faults (SIGSEGV, SIGBUS, SIGILL, SIGFPE), which end through the run-time's error
// stop. The real-time signals are added at run time.
constexpr int kEnding[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTRAP, SIGABRT,   SIGUSR1, SIGUSR2, SIGPIPE,
    SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// The stop signals the program can catch: the keyboard's (Ctrl+Z), and the terminal's for a job
// that reads or writes it from the background, which anyone may also send. Each gives the
// terminal back before the program stops.
constexpr int kStopping[] = {SIGTSTP, SIGTTOU, SIGTTIN};

struct sigaction g_old_stop[std::size(kStopping)], g_old_cont, g_old_winch;

void set_handler(int sig, void (*handler)(int), const sigset_t* mask = nullptr) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  if (mask != nullptr) {
    sa.sa_mask = *mask;
  } else {
    sigemptyset(&sa.sa_mask);
  }
  sigaction(sig, &sa, nullptr);
}

void raise_default(int sig) {
  set_handler(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

// Ending signals: everything back, then the signal's own default action, so that the exit
// status still tells the signal.
void on_ending_signal(int sig) {
  const int saved_errno = errno;
  restore_found_settings();
  raise_default(sig);
  errno = saved_errno;
}

// Continued, in the foreground at last: the program's mode returns (the shell may have set its
// own meanwhile) and the screen is drawn again.
void resume() {
  if (g_released) return;
  stop_until_foreground();
  apply_program_mode();
  g_continued = 1;
  Os::interrupt_wait();
}

// Ctrl+Z, and every other stop: the shell gets the terminal as it was found.
void on_stop_signal(int sig) {
  const int saved_errno = errno;
  restore_found_settings();
  raise_default(sig);  // stops here until SIGCONT
  if (!g_released) set_handler(sig, on_stop_signal);
  resume();
  errno = saved_errno;
}

// Also continued without having stopped through the handler above (SIGSTOP, then SIGCONT).
void on_continue(int) {
  const int saved_errno = errno;
  resume();
  errno = saved_errno;
}

void on_resize(int) {
  g_resized = 1;
  Os::interrupt_wait();
}

bool ignored(int sig) {
  struct sigaction old {};
  sigaction(sig, nullptr, &old);
  return old.sa_handler == SIG_IGN;
}

void install_ending_handlers() {
  sigset_t all_ending;
  sigemptyset(&all_ending);
  for (int sig : kEnding) sigaddset(&all_ending, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&all_ending, sig);
  auto install = [&](int sig) {
    if (!ignored(sig)) set_handler(sig, on_ending_signal, &all_ending);  // ignored stays ignored
  };
  for (int sig : kEnding) install(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) install(sig);
}

// Installs `handler` unless the signal is ignored; keeps the old action for restore_for_good().
void install_kept(int sig, void (*handler)(int), struct sigaction& old) {
  sigaction(sig, nullptr, &old);
  if (old.sa_handler != SIG_IGN) set_handler(sig, handler);
}

}  // namespace

void enter_program_mode(bool input_tty, Output output) {
  const bool screen = output == Output::Screen;
  Saved* in = input_tty ? add(STDIN_FILENO) : nullptr;
  if (in != nullptr) {
    set_key_mode(in->program);
    g_input = in;
    // Ctrl+C on a terminal the program does not control would signal someone else's process
    // group (the shell's job that started it), and none of the program's.
    if ((in->original.c_lflag & ISIG) && !controls(STDIN_FILENO)) {
      in->program.c_lflag &= ~static_cast<tcflag_t>(ISIG);
      g_own_signals = true;
    }
  }
  if (screen) {
    Saved* out =
        (in != nullptr && same_device(STDIN_FILENO, STDOUT_FILENO)) ? in : add(STDOUT_FILENO);
    if (out != nullptr) out->program.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    g_screen_fd = STDOUT_FILENO;
    const char* name = ttyname(STDOUT_FILENO);
    if (name != nullptr) g_reset_fd = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  install_ending_handlers();
  for (size_t i = 0; i < std::size(kStopping); ++i) {
    install_kept(kStopping[i], on_stop_signal, g_old_stop[i]);
  }
  install_kept(SIGCONT, on_continue, g_old_cont);
  sigaction(SIGWINCH, nullptr, &g_old_winch);
  if (screen) install_kept(SIGWINCH, on_resize, g_old_winch);
  g_taken = true;
  apply_program_mode();
}

bool signal_key(uint8_t ch, bool from_protocol) {
  if (g_input == nullptr || (!from_protocol && !g_own_signals)) return false;
  const termios& t = g_input->original;
  if ((t.c_lflag & ISIG) == 0) return false;
  auto is = [&](int which) { return t.c_cc[which] != _POSIX_VDISABLE && t.c_cc[which] == ch; };
  const int sig = is(VINTR) ? SIGINT : is(VQUIT) ? SIGQUIT : is(VSUSP) ? SIGTSTP : 0;
  if (sig == 0) return false;
  // As the terminal does: to its foreground process group, the program's own while it reads
  // keys (and a pipeline's other programs). A terminal that is not the controlling one has none
  // of the program's.
  const pid_t group = g_own_signals ? -1 : tcgetpgrp(g_input->fd);
  if (group > 0) {
    kill(-group, sig);
  } else {
    raise(sig);
  }
  return true;
}

void input_ended() {
  if (g_input != nullptr) raise(SIGHUP);
}

void output_refused() {
  pollfd p{g_screen_fd, POLLOUT, 0};
  if (g_screen_fd >= 0 && poll(&p, 1, 0) == 1 && (p.revents & POLLHUP)) raise(SIGHUP);
}

void restore_found_settings() {
  // In the background the terminal is the shell's: its settings are not the program's to change,
  // and a change would stop the program instead of ending it.
  if (!in_foreground()) return;
  if (g_region && g_screen_fd >= 0) {
    reset_scroll_region();
    g_region = 0;
  }
  if (!g_program_mode) return;
  for (int i = g_tty_count - 1; i >= 0; --i) set_settings(g_ttys[i].fd, g_ttys[i].original);
  g_program_mode = 0;
}

void restore_for_good() {
  g_released = 1;
  restore_found_settings();
  if (!g_taken) return;
  for (size_t i = 0; i < std::size(kStopping); ++i)
    sigaction(kStopping[i], &g_old_stop[i], nullptr);
  sigaction(SIGCONT, &g_old_cont, nullptr);
  sigaction(SIGWINCH, &g_old_winch, nullptr);
}

void set_settings_call(SetSettings call) {
  g_set_settings = call;
}

void mark_scroll_region(bool active) {
  g_region = active ? 1 : 0;
}

bool take_resized() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

bool take_continued() {
  if (!g_continued) return false;
  g_continued = 0;
  return true;
}

}  // namespace Tty
