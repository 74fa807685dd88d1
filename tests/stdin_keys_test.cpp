// Keys from standard input's bytes as they arrive over time: the bytes of one key may come in
// several writes, and only a pause decides what a partial sequence is. Standard
// input is a pipe here, written by a thread of the test.
#include "stdin_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "charset.h"
#include "console.h"
#include "memscreen.h"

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
  Charset::init_for("UTF-8");
  Platforms::StdinKeys keys({true, Charset::to_cp852});
  MemScreen screen(10, 2);
  Console::start(screen);
  std::vector<int> got;
  Console::InputEvent e;
  for (bool ended = false; !ended;) {
    while (keys.read_event(e)) {
      if (e.ch == 26) {  // the end of the input
        ended = true;
        break;
      }
      screen.type(e);
    }
    if (!ended) keys.wait();
  }
  writer.join();
  dup2(saved_stdin, STDIN_FILENO);
  close(saved_stdin);
  while (Console::KEYPRESSED()) got.push_back(Console::READKEY());
  return got;
}

TEST(StdinKeys, TimingDecidesWhatAPartialSequenceIs) {
  struct Case {
    const char* what;
    std::vector<Write> writes;
    std::vector<int> chars;
  };
  const Case cases[] = {
      {"an arrow whose bytes come 10 ms apart", {{0ms, "\x1b"}, {10ms, "["}, {10ms, "A"}}, {0, 72}},
      {"an Esc, then a letter after the time-out", {{0ms, "\x1b"}, {200ms, "a"}}, {27, 'a'}},
      {"st's Ctrl+Delete, then letters typed 200 ms later",
       {{0ms, "\x1b[M"}, {200ms, "abc"}},
       {0, 147, 'a', 'b', 'c'}},
      {"a mouse report in one write", {{0ms, "\x1b[M !!"}, {20ms, "x"}}, {'x'}},
      {"an X10 mouse report cut off by a pause",
       {{0ms, "\x1b[M "}, {200ms, "!!"}},
       {0, 147, ' ', '!', '!'}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_for(c.writes), c.chars) << c.what;
}

// Over a serial line or a slow link each byte may come in a read of its own: a report is whole
// when its last byte comes within the time-out, wherever the reads end.
TEST(StdinKeys, AReportOverAPacedLineIsNoKey) {
  for (const std::string report : {"\x1b[M !!", "\x1b[<0;12;5M", "\x1b[<0;12;5m"}) {
    std::vector<Write> writes;
    for (char b : report + "x") writes.push_back({1ms, std::string(1, b)});
    EXPECT_EQ(keys_for(writes), (std::vector<int>{'x'})) << report.substr(1);
  }
}

}  // namespace
