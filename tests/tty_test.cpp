// The terminal's modes on a real pseudo-terminal: the program's input mode, and the settings
// given back exactly as found on every way out.
#include "tty.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "console.h"
#include "console_platform.h"
#include "pty_child.h"
#include "system.h"

namespace {

// The user's own settings, which change the bytes of a key unless the program clears them.
void odd_user_settings(termios& t) {
  t.c_iflag |= IGNCR | ISTRIP | INLCR | IXOFF | INPCK | PARMRK;
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
  t.c_cflag |= CS7 | PARENB;
}

const Runtime::Module kWithConsole[] = {Runtime::kCoreModule, Runtime::kSupportModule,
                                        Platforms::kConsoleModule};

void start_console() {
  Runtime::start_modules(kWithConsole);
}

TEST(Tty, KeyModeClearsEveryInputTranslationAndKeepsInterrupts) {
  const PtyResult r = run_on_pty(odd_user_settings, [] {
    start_console();
    termios t{};
    tcgetattr(STDIN_FILENO, &t);
    const tcflag_t translations = IGNCR | INLCR | ICRNL | ISTRIP | PARMRK | INPCK | IXON | IXOFF;
    const bool ok = (t.c_iflag & translations) == 0 && (t.c_cflag & CSIZE) == CS8 &&
                    (t.c_cflag & PARENB) == 0 && (t.c_lflag & (ICANON | ECHO)) == 0 &&
                    (t.c_lflag & ISIG) != 0 && t.c_cc[VMIN] == 1;
    Runtime::halt(ok ? 0 : 1);
  });
  EXPECT_EQ(r.exit_code, 0) << "the program's input mode";
  EXPECT_TRUE(same_settings(r.before, r.after)) << "the user's settings back exactly";
}

// Every signal whose default action ends the process, but SIGKILL and the processor faults.
const int kEndingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTRAP, SIGABRT,   SIGUSR1,
                              SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU,   SIGXFSZ,
                              SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,  SIGSTKFLT, SIGPWR};

TEST(Tty, EveryEndingSignalGivesTheTerminalBackAndEndsBySignal) {
  std::vector<int> signals(std::begin(kEndingSignals), std::end(kEndingSignals));
  signals.push_back(SIGRTMIN);
  signals.push_back(SIGRTMAX);
  for (const int sig : signals) {
    const PtyResult r = run_on_pty(odd_user_settings, [sig] {
      start_console();
      raise(sig);
      Runtime::halt(99);  // not reached
    });
    EXPECT_EQ(r.signal, sig) << strsignal(sig) << ": ended by the same signal";
    EXPECT_TRUE(same_settings(r.before, r.after)) << strsignal(sig) << ": settings as found";
  }
}

// An ending signal that comes in the middle of a change of the settings, once the terminal has
// taken the change: the way out knows that the program's settings are in force and gives the
// user's back. The same signal before the change gives back settings that never changed.
int g_signal_in_change = 0;
bool g_after_the_change = false;

int change_then_signal(int fd, int when, const termios* t) {
  if (!g_after_the_change) raise(g_signal_in_change);
  const int r = tcsetattr(fd, when, t);
  if (g_after_the_change) raise(g_signal_in_change);
  return r;
}

TEST(Tty, EndingSignalInTheMiddleOfAChangeGivesTheSettingsBack) {
  for (const bool after : {false, true}) {
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
      const PtyResult r = run_on_pty(odd_user_settings, [sig, after] {
        g_signal_in_change = sig;
        g_after_the_change = after;
        Tty::set_settings_call(change_then_signal);
        start_console();
        Runtime::halt(99);  // not reached
      });
      const std::string what = std::string(strsignal(sig)) + (after ? " after" : " before");
      EXPECT_EQ(r.signal, sig) << what << " the change: ended by the signal";
      EXPECT_TRUE(same_settings(r.before, r.after)) << what << " the change: settings as found";
    }
  }
}

TEST(Tty, SignalIgnoredAtStartStaysIgnored) {
  const PtyResult r = run_on_pty(nullptr, [] {
    signal(SIGUSR1, SIG_IGN);
    start_console();
    raise(SIGUSR1);
  });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(same_settings(r.before, r.after));
}

// A module that starts before the console shuts down after it: its shutdown runs once the
// console has given the terminal back, and then a stop and a continue come.
const Runtime::Module kStoppedDuringExit = {"stopped during the exit sequence", nullptr, [] {
                                              raise(SIGTSTP);
                                              raise(SIGCONT);
                                            }};
const Runtime::Module kStopAfterConsole[] = {Runtime::kCoreModule, Runtime::kSupportModule,
                                             kStoppedDuringExit, Platforms::kConsoleModule};

TEST(Tty, StopAndContinueAfterTheEndTakeNothingBack) {
  const PtyResult r = run_on_pty(nullptr, [] { Runtime::start_modules(kStopAfterConsole); });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(same_settings(r.before, r.after)) << "echo and line input as found";
}

TEST(Tty, StopWhileRunningGivesTheSettingsBackAndContinueTakesThemAgain) {
  const PtyResult r = run_on_pty(nullptr, [] {
    start_console();
    termios running{}, continued{};
    tcgetattr(STDIN_FILENO, &running);
    // Stopped (or, in this orphaned process group, not stopped at all): the handler gives the
    // terminal back first, then takes it again.
    raise(SIGTSTP);
    tcgetattr(STDIN_FILENO, &continued);
    Runtime::halt(same_settings(running, continued) ? 0 : 1);
  });
  EXPECT_EQ(r.exit_code, 0) << "the program's mode again after continuing";
  EXPECT_TRUE(same_settings(r.before, r.after));
}

// The error stop gives the terminal back and shows what the program wrote before its report: the
// text still waiting in the screen's buffer comes first, then the report, on a terminal whose
// settings are back. A report to a terminal is cut at 9 back-trace lines, to fit one screen.
__attribute__((noinline)) void fail_deep_on_screen(int depth) {
  if (depth > 0) {
    fail_deep_on_screen(depth - 1);
  } else {
    Runtime::RANGEERROR();
  }
  asm volatile("");
}

TEST(Tty, ErrorStopShowsPendingTextThenTheReportOnTheSettingsFound) {
  const PtyResult r = run_on_pty(nullptr, [] {
    start_console();
    Runtime::out_str(Runtime::make_shortstr("pending text"));
    Runtime::out_end();
    fail_deep_on_screen(20);
  });
  EXPECT_EQ(r.exit_code, 201);
  EXPECT_TRUE(same_settings(r.before, r.after));
  const size_t text = r.out.find("pending text"), report = r.out.find("Runtime error 201 at $");
  ASSERT_NE(text, std::string::npos) << r.out;
  ASSERT_NE(report, std::string::npos) << r.out;
  EXPECT_LT(text, report) << "the program's text first, then the report";
  size_t lines = 0;
  for (size_t at = r.out.find("\n  $", report); at != std::string::npos;
       at = r.out.find("\n  $", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 1u + 9u) << "the echo line and 9 callers";
}

// A second ending signal that comes while the first one's handler gives the terminal back waits:
// the first decides how the program ends, and the settings are back either way.
bool g_second_raised = false;
int raise_second_while_giving_back(int fd, int when, const termios* t) {
  if ((t->c_lflag & ICANON) != 0 && !g_second_raised) {  // the user's settings: giving back
    g_second_raised = true;
    raise(SIGHUP);
  }
  return tcsetattr(fd, when, t);
}

TEST(Tty, SecondEndingSignalWaitsForTheFirstsGiveBack) {
  const PtyResult r = run_on_pty(nullptr, [] {
    Tty::set_settings_call(raise_second_while_giving_back);
    start_console();
    raise(SIGTERM);
    Runtime::halt(99);  // not reached
  });
  EXPECT_EQ(r.signal, SIGTERM) << "ended by the first signal";
  EXPECT_TRUE(same_settings(r.before, r.after));
}

}  // namespace
