// Unusual and broken standard streams and environments: the program never hangs, never crashes,
// and ends with a status that tells what happened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <regex>
#include <string>

#include "child.h"
#include "shell_output.h"

namespace {

// Runs a shell line with the program as $K under a time limit; returns "status" (124: it hung).
std::string status_of(const std::string& line) {
  const std::string out =
      shell_output("K=" KARTYAS_BIN " timeout 20 bash -c '" + line + "' >/dev/null 2>&1; echo $?");
  return out.substr(0, out.size() - 1);
}

TEST(Hostile, StreamsAndEnvironments) {
  struct Case {
    const char* what;
    std::string line;
    std::string status;
  };
  const Case cases[] = {
      {"standard input closed", "$K <&- >/dev/null", "0"},
      {"standard input /dev/null", "$K </dev/null >/dev/null", "0"},
      {"standard input a file of keys", "printf \"%040d\" 0 >in.txt; $K <in.txt >/dev/null", "0"},
      {"standard input a pipe that ends mid-run", "printf abc | $K >/dev/null", "0"},
      {"standard input a directory", "$K </ >/dev/null", "0"},
      {"standard output closed", "$K </dev/null >&-", "101"},
      {"standard output /dev/full", "$K </dev/null >/dev/full", "101"},
      {"standard output a pipe", "$K </dev/null | cat >/dev/null", "0"},
      {"standard error closed", "$K </dev/null >/dev/null 2>&-", "0"},
      {"TERM unset", "env -u TERM $K </dev/null >/dev/null", "0"},
      {"TERM dumb", "TERM=dumb $K </dev/null >/dev/null", "0"},
      {"locale C", "LC_ALL=C $K </dev/null >/dev/null", "0"},
      {"locale C.UTF-8", "LC_ALL=C.UTF-8 $K </dev/null >/dev/null", "0"},
      {"unknown locale", "LC_ALL=xx_XX.NOPE $K </dev/null >/dev/null", "0"},
  };
  const std::string dir = testing::TempDir() + "kartyas-hostile";
  shell_output("mkdir -p " + dir);
  for (const Case& c : cases) {
    EXPECT_EQ(status_of("cd " + dir + " && " + c.line), c.status) << c.what;
  }
}

// Standard output that refuses the text ends the run with 101, and standard error, where it can
// be written, says why in one line: the report that standard output refused.
TEST(Hostile, RefusedOutputIsNamedOnStandardError) {
  struct Case {
    const char* what;
    std::string redirections;
    std::string status;
    bool line;
  };
  const Case cases[] = {
      {"standard output /dev/full", ">/dev/full 2>err.txt", "101", true},
      {"standard output closed", ">&- 2>err.txt", "101", true},
      {"standard error refuses it too", ">/dev/full 2>/dev/full", "101", false},
      {"standard error closed", ">/dev/full 2>&-", "101", false},
      {"a normal end", ">/dev/null 2>err.txt", "0", false},
  };
  const std::string dir = testing::TempDir() + "kartyas-refused";
  const std::regex line(
      "Runtime error 101 at \\$[0-9A-F]{8} \\(standard output refused the text\\)\n");
  for (const Case& c : cases) {
    const std::string out = shell_output("mkdir -p " + dir + " && cd " + dir +
                                         " && rm -f err.txt && " KARTYAS_BIN " </dev/null " +
                                         c.redirections + "; echo $?; cat err.txt 2>/dev/null");
    const size_t end = out.find('\n');
    EXPECT_EQ(out.substr(0, end), c.status) << c.what;
    const std::string err = out.substr(end + 1);
    if (c.line) {
      EXPECT_TRUE(std::regex_match(err, line)) << c.what << ": " << err;
    } else {
      EXPECT_EQ(err, "") << c.what;
    }
  }
}

// Runs the program with standard output a pipe whose reading end is closed before it starts.
int status_with_no_reader(bool ignore_sigpipe) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  close(fds[0]);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDERR_FILENO);
    signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
    execl(KARTYAS_BIN, KARTYAS_BIN, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(Hostile, PipeWithNoReader) {
  const int by_signal = status_with_no_reader(false);
  ASSERT_TRUE(WIFSIGNALED(by_signal));
  EXPECT_EQ(WTERMSIG(by_signal), SIGPIPE) << "ended by SIGPIPE: status 141 in a shell";
  const int ignored = status_with_no_reader(true);
  ASSERT_TRUE(WIFEXITED(ignored));
  EXPECT_EQ(WEXITSTATUS(ignored), 101) << "SIGPIPE ignored: the refused output";
}

TEST(Hostile, ClosedOutputIsNotWrittenToAFileOpenedLater) {
  // With standard output closed, no text may land in whatever takes descriptor 1 next.
  const std::string dir = testing::TempDir() + "kartyas-closed";
  const std::string out =
      shell_output("mkdir -p " + dir + " && cd " + dir +
                   " && " KARTYAS_BIN " </dev/null >&- 2>/dev/null; ls -A | wc -l");
  EXPECT_EQ(out, "0\n");
}

}  // namespace
