// The program as a job of an interactive shell with job control, on a pseudo-terminal: started in
// the background, brought to the foreground, stopped and continued behind the shell's back. The
// terminal is the shell's whenever the program is not in its foreground.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "deal_record.h"
#include "program_pty.h"
#include "system_answers.h"

namespace {

using namespace std::chrono_literals;

// The record's texts: the last line before the first wait, the first line after its key.
const std::string kStepOne = DealRecord::last_line(1);
const std::string kStepTwo = DealRecord::first_new_line(2);

using SystemAnswers::process_state;

bool becomes_stopped(pid_t pid) {
  for (int i = 0; i < 500; ++i) {
    if (process_state(pid) == 'T') return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// An interactive shell without start-up files: job control on the pseudo-terminal it leads.
// bash puts its own settings back on the terminal whenever a job stops; dash leaves what the job
// left, so that a job that does not give the terminal back shows.
enum class Shell { Bash, Dash };

class ShellSession {
 public:
  explicit ShellSession(Shell shell = Shell::Bash)
      : shell_(shell == Shell::Bash ? "/bin/bash" : "/bin/dash", shell_options(shell)) {}
  ~ShellSession() {
    const char state = job_ > 0 ? process_state(job_) : 0;
    if (state != 0 && state != 'Z') kill(job_, SIGKILL);
  }

  ProgramOnPty& pty() { return shell_; }
  pid_t job() const { return job_; }
  size_t mark() const { return shell_.output().size(); }
  std::string since(size_t mark) const { return shell_.output().substr(mark); }

  // Sends a command line and waits for what `pattern`'s first group matches in what follows.
  std::string run(const std::string& line, const std::string& pattern) {
    const size_t from = mark();
    shell_.send(line + "\n");
    const std::regex re(pattern);
    std::smatch m;
    for (int i = 0; i < 500; ++i) {
      const std::string out = since(from);
      if (std::regex_search(out, m, re)) return m[1].str();
      shell_.read_for(10);
    }
    return {};
  }

  // The settings as the shell keeps them while a command runs.
  std::string settings() { return run("echo SETTINGS=$(stty -g)", "SETTINGS=([0-9a-f:]+)\r?\n"); }

  // Starts the program in the background; its process id.
  pid_t start_in_background() {
    const std::string pid = run(std::string(KARTYAS_BIN) + " & echo JOB=$!", "JOB=([0-9]+)\r?\n");
    job_ = pid.empty() ? -1 : std::stoi(pid);
    return job_;
  }

  bool job_ended() {
    for (int i = 0; i < 1000; ++i) {
      const char state = process_state(job_);
      if (state == 0 || state == 'Z') return true;
      shell_.read_for(10);
    }
    return false;
  }

 private:
  static ProgramOptions shell_options(Shell shell) {
    ProgramOptions o;
    if (shell == Shell::Bash) {
      o.args = {"--norc", "--noprofile", "-i"};
    } else {
      o.args = {"-i"};
    }
    o.env = {"PS1=$ ", "LANG=C.UTF-8", "-ENV"};
    return o;
  }

  ProgramOnPty shell_;
  pid_t job_ = -1;
};

// `kartyas &`: the job stops at its first change of the terminal's settings, and `fg` brings it
// to the first key wait.
void start_in_background_then_fg(ShellSession& sh) {
  const pid_t job = sh.start_in_background();
  ASSERT_GT(job, 0);
  ASSERT_TRUE(becomes_stopped(job)) << "a background job that changes the settings stops";
  const size_t before_fg = sh.mark();
  sh.pty().send("fg\n");
  ASSERT_TRUE(sh.pty().wait_for(kStepOne, 10000, before_fg));
}

// In the foreground: one key is one step, not echoed; the rest of the run ends it, and the
// settings are as found.
void one_key_one_step_then_the_end(ShellSession& sh, const std::string& found) {
  const size_t before_key = sh.mark();
  sh.pty().send("x");
  EXPECT_TRUE(sh.pty().wait_for(kStepTwo, 3000, before_key)) << "one key, one step";
  EXPECT_EQ(sh.since(before_key).find('x'), std::string::npos) << "the key is not echoed";
  sh.pty().send(std::string(DealRecord::key_waits() - 1, 'n'));
  ASSERT_TRUE(sh.job_ended());
  EXPECT_EQ(sh.settings(), found);
}

// After `fg` the settings' change is made: keys are read one by one, without echo.
TEST(JobControl, StartedInTheBackgroundThenBroughtToTheForeground) {
  ShellSession sh;
  const std::string found = sh.settings();
  ASSERT_FALSE(found.empty());
  ASSERT_NO_FATAL_FAILURE(start_in_background_then_fg(sh));
  one_key_one_step_then_the_end(sh, found);
}

// Stopped by SIGSTOP and continued by SIGCONT from elsewhere, the program stays in the
// background: it draws nothing and stops again until `fg`, which draws its window again.
TEST(JobControl, ContinuedInTheBackgroundStopsUntilTheForeground) {
  ShellSession sh;
  const std::string found = sh.settings();
  ASSERT_NO_FATAL_FAILURE(start_in_background_then_fg(sh));
  const pid_t job = sh.job();

  const size_t before_stop = sh.mark();
  kill(job, SIGSTOP);
  ASSERT_TRUE(becomes_stopped(job));
  ASSERT_TRUE(sh.pty().wait_for("Stopped", 10000, before_stop));
  const size_t before_continue = sh.mark();
  kill(job, SIGCONT);
  EXPECT_TRUE(becomes_stopped(job)) << "continued in the background, it stops again";
  sh.pty().read_for(300);
  EXPECT_EQ(sh.since(before_continue).find("\x1b[2J"), std::string::npos)
      << "nothing drawn over the shell";

  const size_t before_fg = sh.mark();
  sh.pty().send("fg\n");
  ASSERT_TRUE(sh.pty().wait_for(kStepOne, 10000, before_fg)) << "the window drawn again";
  one_key_one_step_then_the_end(sh, found);
}

// Ctrl+Z twice: each stop gives the shell the settings as found, each fg draws the window again.
// Under dash, which puts nothing back itself, a stop that did not give the terminal back shows.
TEST(JobControl, StoppedTwiceByCtrlZ) {
  for (const Shell shell : {Shell::Bash, Shell::Dash}) {
    const char* what = shell == Shell::Bash ? "bash" : "dash";
    ShellSession sh(shell);
    const std::string found = sh.settings();
    ASSERT_NO_FATAL_FAILURE(start_in_background_then_fg(sh)) << what;
    for (int stop = 1; stop <= 2; ++stop) {
      const size_t before_stop = sh.mark();
      sh.pty().send("\x1a");
      ASSERT_TRUE(becomes_stopped(sh.job())) << what << ", stop " << stop;
      ASSERT_TRUE(sh.pty().wait_for("Stopped", 10000, before_stop)) << what << ", stop " << stop;
      EXPECT_EQ(sh.settings(), found) << what << ", stop " << stop << ": the settings as found";
      const size_t before_fg = sh.mark();
      sh.pty().send("fg\n");
      ASSERT_TRUE(sh.pty().wait_for(kStepOne, 10000, before_fg)) << what << ", stop " << stop;
    }
    one_key_one_step_then_the_end(sh, found);
  }
}

// Every stop signal that can be caught, sent from elsewhere (kill -TTOU, kill -TTIN, kill -TSTP),
// does what Ctrl+Z does: under dash, which puts nothing back itself, the shell has the settings as
// found while the job is stopped, and fg brings the window back.
TEST(JobControl, EveryStopSignalGivesTheTerminalBack) {
  const struct {
    int sig;
    const char* what;
  } stops[] = {{SIGTSTP, "SIGTSTP"}, {SIGTTOU, "SIGTTOU"}, {SIGTTIN, "SIGTTIN"}};
  for (const auto& [sig, what] : stops) {
    ShellSession sh(Shell::Dash);
    const std::string found = sh.settings();
    ASSERT_NO_FATAL_FAILURE(start_in_background_then_fg(sh)) << what;
    const size_t before_stop = sh.mark();
    kill(sh.job(), sig);
    ASSERT_TRUE(becomes_stopped(sh.job())) << what;
    ASSERT_TRUE(sh.pty().wait_for("Stopped", 10000, before_stop)) << what;
    EXPECT_EQ(sh.settings(), found) << what << ": while stopped, the settings as found";
    const size_t before_fg = sh.mark();
    sh.pty().send("fg\n");
    ASSERT_TRUE(sh.pty().wait_for(kStepOne, 10000, before_fg)) << what << ": the window again";
    one_key_one_step_then_the_end(sh, found);
  }
}

// Ctrl+Z as a keyboard protocol sends it (an earlier program left kitty's protocol on) stops the
// job as the terminal's own Ctrl+Z does: the shell has the terminal as found, and fg brings the
// window back.
TEST(JobControl, CtrlZOfAKeyboardProtocolStopsTheJob) {
  ShellSession sh;
  const std::string found = sh.settings();
  ASSERT_NO_FATAL_FAILURE(start_in_background_then_fg(sh));
  const size_t before_stop = sh.mark();
  sh.pty().send("\x1b[122;5u");
  ASSERT_TRUE(becomes_stopped(sh.job()));
  ASSERT_TRUE(sh.pty().wait_for("Stopped", 10000, before_stop));
  EXPECT_EQ(sh.settings(), found) << "while stopped, the settings as found";
  const size_t before_fg = sh.mark();
  sh.pty().send("fg\n");
  ASSERT_TRUE(sh.pty().wait_for(kStepOne, 10000, before_fg)) << "the window drawn again";
  one_key_one_step_then_the_end(sh, found);
}

}  // namespace
