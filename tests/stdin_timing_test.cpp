// Keys from standard input's bytes on the system's clock: standard input is a pipe here, written
// by a thread of the test, and the lone-Esc time-out is the system's poll. Labelled `timing`: a
// machine too busy to run the writer for half a second could still turn an answer round.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "stdin_keys.h"
#include "stdin_keys_run.h"

namespace {

using namespace std::chrono_literals;

// One write of the terminal, after a pause.
struct Write {
  std::chrono::milliseconds after;
  std::string bytes;
};

// The characters READKEY delivers for the writes, read through StdinKeys until the input ends.
std::vector<int> keys_for(const std::vector<Write>& writes) {
  int p[2];
  if (pipe(p) != 0) return {};
  const int saved_stdin = dup(STDIN_FILENO);
  dup2(p[0], STDIN_FILENO);
  close(p[0]);
  std::thread writer([&] {
    for (const Write& w : writes) {
      std::this_thread::sleep_for(w.after);
      if (write(p[1], w.bytes.data(), w.bytes.size()) < 0) break;
    }
    close(p[1]);
  });
  const std::vector<int> got = keys_until_the_end();
  writer.join();
  dup2(saved_stdin, STDIN_FILENO);
  close(saved_stdin);
  return got;
}

// The time-out on the system's own clock. Only what no load can turn round is asked: a sequence in
// one write, and pauses ten times the time-out. The finer decisions are held on the test's own
// clock (stdin_keys_test.cpp).
TEST(StdinKeysOnAPipe, TheSystemsClockEndsAPartialSequence) {
  struct Case {
    const char* what;
    std::vector<Write> writes;
    std::vector<int> chars;
  };
  const Case cases[] = {
      {"an arrow in one write", {{0ms, "\x1b[A"}}, {0, 72}},
      {"an Esc, then a letter after a long pause", {{0ms, "\x1b"}, {500ms, "a"}}, {27, 'a'}},
      {"st's Ctrl+Delete, then letters after a long pause",
       {{0ms, "\x1b[M"}, {500ms, "abc"}},
       {0, 147, 'a', 'b', 'c'}},
      {"a mouse report in one write, then a key", {{0ms, "\x1b[M !!x"}}, {'x'}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_for(c.writes), c.chars) << c.what;
}

}  // namespace
