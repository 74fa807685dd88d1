// Every way out of the program itself, on a pseudo-terminal: signals at a key wait, a fault, a
// broken pipe, odd sizes and TERM values, resizes. Each leaves the terminal's settings exactly as
// it found them and ends with the status that tells what happened.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <csignal>
#include <regex>
#include <string>

#include "child.h"
#include "deal_record.h"
#include "program_pty.h"
#include "shell_output.h"

namespace {

// The record's texts: the last line before the first wait, the first line after its key.
const std::string kStepOne = DealRecord::last_line(1);
const std::string kStepTwo = DealRecord::first_new_line(2);
// A whole run's keys, and all but the last.
const int kWholeRun = DealRecord::key_waits();

// The closing page's title, without the blanks that centre it.
std::string closing_title() {
  const std::string line = DealRecord::last_line(kWholeRun);
  return line.substr(line.find_first_not_of(" \f"));
}

TEST(WaysOut, EndingSignalsAtAKeyWait) {
  // In a shell the status is 128 + the signal's number: 143, 129, 131, 130, 142, 138, 134, 152.
  for (const int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGALRM, SIGUSR1, SIGABRT, SIGXCPU}) {
    ProgramOnPty p(KARTYAS_BIN);
    ASSERT_TRUE(p.wait_for(kStepOne)) << strsignal(sig);
    p.signal(sig);
    const int status = p.wait_end();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig) << ": " << status;
    EXPECT_TRUE(p.settings_unchanged()) << strsignal(sig);
  }
}

// A keyboard protocol left on by an earlier program sends Ctrl+C and Ctrl+\\ as sequences, which
// the terminal turns into no signal: the program raises the signal as the terminal would have.
TEST(WaysOut, SignalKeysOfAKeyboardProtocol) {
  struct Case {
    const char* what;
    std::string bytes;
    int sig;
  };
  const Case cases[] = {
      {"kitty's Ctrl+C", "\x1b[99;5u", SIGINT},
      {"kitty's Ctrl+\\", "\x1b[92;5u", SIGQUIT},
      {"modifyOtherKeys' Ctrl+C", "\x1b[27;5;99~", SIGINT},
      {"modifyOtherKeys' Ctrl+\\", "\x1b[27;5;92~", SIGQUIT},
      {"win32-input-mode's Ctrl+C",
       "\x1b[17;29;0;1;8;1_\x1b[67;46;3;1;8;1_\x1b[67;46;3;0;8;1_\x1b[17;29;0;0;0;1_", SIGINT},
      {"win32-input-mode's Ctrl+\\",
       "\x1b[17;29;0;1;8;1_\x1b[220;43;28;1;8;1_\x1b[220;43;28;0;8;1_\x1b[17;29;0;0;0;1_", SIGQUIT},
  };
  for (const Case& c : cases) {
    ProgramOnPty p(KARTYAS_BIN);
    ASSERT_TRUE(p.wait_for(kStepOne)) << c.what;
    p.send(c.bytes);
    const int status = p.wait_end(5000);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << c.what << ": " << status;
    EXPECT_TRUE(p.settings_unchanged()) << c.what;
  }
}

// win32-input-mode left on: every key comes as two records, pressed and let go, with Shift
// reported alone before it. A whole run's keys less one leave the last wait, and the last ends it.
TEST(WaysOut, Win32InputModeCountsAKeyOnce) {
  const std::string shift_a =
      "\x1b[16;42;0;1;16;1_\x1b[65;30;65;1;16;1_\x1b[65;30;65;0;16;1_\x1b[16;42;0;0;0;1_";
  ProgramOnPty p(KARTYAS_BIN);
  ASSERT_TRUE(p.wait_for(kStepOne));
  std::string all_but_one;
  for (int i = 1; i < kWholeRun; ++i) all_but_one += shift_a;
  p.send(all_but_one);
  EXPECT_EQ(p.wait_end(1000), -1) << "still waiting for the last key";
  p.send(shift_a);
  const int status = p.wait_end();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(p.settings_unchanged());
}

// Started on a terminal that is not its controlling one (setsid, a service manager), the
// program gets no signal from the terminal: its interrupt and quit keys still end it, with the
// user's own characters for them, and a whole run ends as anywhere.
TEST(WaysOut, SignalKeysOnATerminalThatIsNotTheControllingOne) {
  struct Case {
    const char* what;
    unsigned char intr;
    std::string key;
    int sig;
  };
  const Case cases[] = {
      {"Ctrl+C", 0x03, "\x03", SIGINT},
      {"Ctrl+\\", 0x03, "\x1c", SIGQUIT},
      {"kitty's Ctrl+C", 0x03, "\x1b[99;5u", SIGINT},
      {"an interrupt character of the user's own: Ctrl+G", 0x07, "\x07", SIGINT},
  };
  for (const Case& c : cases) {
    ProgramOptions options;
    options.controlling = false;
    options.control_chars = {{VINTR, c.intr}};
    ProgramOnPty p(KARTYAS_BIN, options);
    ASSERT_TRUE(p.wait_for(kStepOne)) << c.what;
    p.send(c.key);
    const int status = p.wait_end(5000);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << c.what << ": " << status;
    EXPECT_TRUE(p.settings_unchanged()) << c.what;
  }
  ProgramOptions options;
  options.controlling = false;
  ProgramOnPty p(KARTYAS_BIN, options);
  p.send(std::string(kWholeRun, 'n'));
  const int status = p.wait_end();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(p.settings_unchanged());
}

// The terminal closed at a key wait, or while the program is held in a write: the program ends
// by the hang-up, with no run-time error, and leaves nothing running. A terminal that is not the
// controlling one (setsid; a window whose converter does not make its terminal the controlling
// one) sends no SIGHUP, only failed reads and writes: the end is the same, also when the output
// goes to a pipe and only the keys come from the terminal.
TEST(WaysOut, TerminalClosed) {
  enum When { AtAKeyWait, InAWrite, KeysOnlyFromIt };
  for (const bool controlling : {true, false}) {
    for (const When when : {AtAKeyWait, InAWrite, KeysOnlyFromIt}) {
      const bool in_a_write = when == InAWrite;
      const std::string what = std::string(controlling ? "controlling" : "not controlling") +
                               (in_a_write           ? ", in a write"
                                : when == AtAKeyWait ? ", at a key wait"
                                                     : ", the output to a pipe");
      ProgramOptions options;
      options.controlling = controlling;
      options.output_to_pipe = when == KeysOnlyFromIt;
      ProgramOnPty p(KARTYAS_BIN, options);
      ASSERT_TRUE(p.wait_for(kStepOne)) << what;
      if (in_a_write) {
        p.stall();
        p.send("x");
        p.read_for(300);  // not reading: the program is held in its write
      }
      p.hang_up();
      const int status = p.wait_end();
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << what << ": " << status;
    }
  }
}

// A fault ends through the error stop, with the terminal given back before its report. The
// signal came while the program waited in a C library call: the location is the innermost
// return address inside the program.
TEST(WaysOut, FaultAtAKeyWaitEndsThroughTheErrorStop) {
  ProgramOnPty p(KARTYAS_BIN);
  ASSERT_TRUE(p.wait_for(kStepOne));
  p.signal(SIGSEGV);
  const int status = p.wait_end();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 216);
  EXPECT_TRUE(p.settings_unchanged());
  std::smatch m;
  ASSERT_TRUE(std::regex_search(p.output(), m, std::regex("Runtime error 216 at \\$([0-9A-F]{8})")))
      << p.output().substr(p.output().size() > 300 ? p.output().size() - 300 : 0);
  const std::string where =
      shell_output("addr2line -f -e " KARTYAS_BIN " 0x" + m[1].str() + " | head -n 1");
  EXPECT_NE(where, "??\n") << "the location names a function of the program";
}

// A resize that comes after the program has looked for one and before its key wait blocks is
// drawn at once, not at the next key. The moment is made certain: the terminal stops reading
// while the program draws a step, so that it is held in the middle of its output when the
// resize comes; then the terminal reads again.
TEST(WaysOut, ResizeWhileTheProgramFinishesItsOutputIsDrawnAtOnce) {
  ProgramOnPty p(KARTYAS_BIN);
  ASSERT_TRUE(p.wait_for(kStepOne));
  p.stall();
  const size_t before = p.output().size();
  p.send("x");
  p.read_for(300);  // not reading: the program is held in its write
  p.resize(80, 40);
  p.read_for(100);
  p.unstall();
  EXPECT_TRUE(p.wait_for(kStepTwo, 5000, before));
  EXPECT_TRUE(p.wait_for("\x1b[1;25r", 5000, before)) << "the window drawn again, its rows alone";
}

// A terminal that has stopped reading (a frozen emulator, a stalled link) holds up no way out:
// with the window's scroll region in force, whose reset is one more write, an ending signal ends
// the program with its own status and the settings back.
TEST(WaysOut, EndingSignalOnATerminalThatStoppedReading) {
  for (const int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
    ProgramOnPty p(KARTYAS_BIN);
    ASSERT_TRUE(p.wait_for(kStepOne)) << strsignal(sig);
    p.resize(80, 40);  // taller: the window's rows scroll alone
    ASSERT_TRUE(p.wait_for("\x1b[1;25r")) << strsignal(sig);
    p.stall();
    p.signal(sig);
    const int status = p.wait_end(5000);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig) << ": " << status;
    EXPECT_TRUE(p.settings_unchanged()) << strsignal(sig);
  }
}

TEST(WaysOut, PipeThatClosesEarlyWithKeysFromTheTerminal) {
  ProgramOptions options;
  options.output_to_pipe = true;
  ProgramOnPty p(KARTYAS_BIN, options);
  ASSERT_TRUE(p.wait_for_lines(3));
  p.close_output_pipe();
  p.send("x");  // the next step's output meets the closed pipe
  const int status = p.wait_end();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "141 in a shell: " << status;
  EXPECT_TRUE(p.settings_unchanged());
}

TEST(WaysOut, EverySizeAndTermEndsAfterAWholeRunsKeys) {
  struct Case {
    const char* what;
    unsigned short cols, rows;
    std::vector<std::string> env;
  };
  const Case cases[] = {
      {"1x1", 1, 1, {}},
      {"10x3", 10, 3, {}},
      {"300x100", 300, 100, {}},
      {"TERM=dumb", 80, 25, {"TERM=dumb"}},
      {"TERM unset", 80, 25, {"-TERM"}},
  };
  for (const Case& c : cases) {
    ProgramOptions options;
    options.cols = c.cols;
    options.rows = c.rows;
    options.env = c.env;
    ProgramOnPty p(KARTYAS_BIN, options);
    p.send(std::string(kWholeRun, 'n'));
    const int status = p.wait_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": " << status;
    EXPECT_TRUE(p.settings_unchanged()) << c.what;
  }
}

// A terminal too large for a copy of its window in the memory the program may use: the deal goes
// on in a smaller window, and a resize draws it again without a fault.
TEST(WaysOut, TerminalTooLargeForMemory) {
#ifdef KARTYAS_SANITIZED
  GTEST_SKIP() << "AddressSanitizer's shadow memory needs more address space than the limit";
#endif
  ProgramOptions options;
  options.cols = 20000;
  options.rows = 20000;
  options.address_space_kb = 200000;
  ProgramOnPty p(KARTYAS_BIN, options);
  ASSERT_TRUE(p.wait_for(kStepOne, 20000)) << p.output().substr(0, 300);
  p.resize(80, 25);
  p.send("x");
  ASSERT_TRUE(p.wait_for(kStepTwo, 20000));
  p.send(std::string(kWholeRun - 1, 'x'));
  const int status = p.wait_end(20000);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(p.settings_unchanged());
}

// A terminal type without ANSI cursor addressing gets the plain text of the run, with no escape
// sequence that it would show as garbage; an ANSI one gets the screen.
TEST(WaysOut, TerminalTypesWithoutAnsiCursorAddressingGetText) {
  struct Case {
    const char* term;
    bool escapes;
  };
  const Case cases[] = {{"vt52", false},   {"vt52-basic", false}, {"adm3a", false},
                        {"tvi925", false}, {"wy50", false},       {"hp2621", false},
                        {"dumb", false},   {"vt100", true},       {"xterm-256color", true},
                        {"vt520", true},   {"wy75", true},        {"some-new-term", true}};
  for (const Case& c : cases) {
    ProgramOptions options;
    options.env = {std::string("TERM=") + c.term};
    ProgramOnPty p(KARTYAS_BIN, options);
    p.send(std::string(kWholeRun, 'n'));
    const int status = p.wait_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.term << ": " << status;
    EXPECT_NE(p.output().find(closing_title()), std::string::npos) << c.term;
    EXPECT_EQ(p.output().find('\x1b') != std::string::npos, c.escapes) << c.term;
  }
}

// A resize after start-up changes nothing in the window and breaks nothing.
TEST(WaysOut, ResizedTwiceTheRunStillEnds) {
  ProgramOnPty p(KARTYAS_BIN);
  ASSERT_TRUE(p.wait_for(kStepOne));
  p.resize(40, 10);
  p.send("x");
  ASSERT_TRUE(p.wait_for(DealRecord::last_new_line(2))) << "seen in the smaller terminal";
  p.resize(120, 40);
  p.send(std::string(kWholeRun - 1, 'r'));
  const int status = p.wait_end();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(p.settings_unchanged());
  const std::string& out = p.output();
  const size_t region = out.rfind("\x1b[1;25r"), reset = out.rfind(
                                                     "\x1b"
                                                     "7\x1b[r\x1b"
                                                     "8");
  ASSERT_NE(region, std::string::npos) << "the window's rows scrolled alone on the taller terminal";
  EXPECT_TRUE(reset != std::string::npos && reset > region) << "and the region is reset at the end";
}

}  // namespace
