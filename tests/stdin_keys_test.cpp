// What a pause decides: the bytes of one key may come in several reads, and only whether the next
// byte comes within the lone-Esc time-out says what a partial sequence is. The bytes arrive on a
// clock of the test's own, which moves only when the keys wait: every case gives the same answer
// however busy the machine is.
#include "stdin_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "stdin_keys_run.h"

namespace {

// One write of the terminal, `after` milliseconds after the one before (or the start).
struct Write {
  int after;
  std::string bytes;
};

// The terminal's writes on the test's clock; the input ends after the last of them.
struct ScriptedInput {
  explicit ScriptedInput(std::vector<Write> w) : writes(std::move(w)) {
    if (!writes.empty()) next_at = writes[0].after;
  }

  std::vector<Write> writes;
  size_t next = 0;
  long now = 0;              // milliseconds since the start
  long next_at = 0;          // when writes[next] arrives
  std::string arrived;       // written and not read yet
  std::vector<long> waited;  // the time-out of every wait, -1 for none

  void arrive() {
    arrived += writes[next].bytes;
    ++next;
    if (next < writes.size()) next_at += writes[next].after;
  }
};

ScriptedInput* g_input = nullptr;

// As a terminal's poll: ready when bytes (or the end) are there, or when the next write comes
// within the time-out, at which time the clock then stands; otherwise the whole time-out passes.
Os::Wait scripted_wait(int timeout_ms) {
  ScriptedInput& in = *g_input;
  in.waited.push_back(timeout_ms);
  if (!in.arrived.empty() || in.next == in.writes.size()) return Os::Wait::Ready;
  if (timeout_ms >= 0 && in.next_at > in.now + timeout_ms) {
    in.now += timeout_ms;
    return Os::Wait::TimedOut;
  }
  in.now = std::max(in.now, in.next_at);
  while (in.next < in.writes.size() && in.next_at <= in.now) in.arrive();
  return Os::Wait::Ready;
}

long scripted_read(uint8_t* buf, size_t n) {
  ScriptedInput& in = *g_input;
  if (in.arrived.empty()) return in.next == in.writes.size() ? 0 : -1;
  const size_t count = std::min(n, in.arrived.size());
  std::memcpy(buf, in.arrived.data(), count);
  in.arrived.erase(0, count);
  return static_cast<long>(count);
}

// The characters READKEY delivers for the writes, read through StdinKeys until the input ends.
std::vector<int> keys_for(ScriptedInput& input) {
  g_input = &input;
  std::vector<int> got = keys_until_the_end({scripted_wait, scripted_read});
  g_input = nullptr;
  return got;
}

std::vector<int> keys_for(const std::vector<Write>& writes) {
  ScriptedInput input(writes);
  return keys_for(input);
}

constexpr int kTimeOut = Platforms::StdinKeys::kLoneEscMs;

TEST(StdinKeys, APauseDecidesWhatAPartialSequenceIs) {
  struct Case {
    const char* what;
    std::vector<Write> writes;
    std::vector<int> chars;
  };
  const Case cases[] = {
      {"an arrow whose bytes come 10 ms apart", {{0, "\x1b"}, {10, "["}, {10, "A"}}, {0, 72}},
      {"an arrow whose '[' comes just within the time-out",
       {{0, "\x1b"}, {kTimeOut, "["}, {kTimeOut, "A"}},
       {0, 72}},
      {"a lone Esc: nothing came within the time-out",
       {{0, "\x1b"}, {kTimeOut + 1, "[A"}},
       {27, '[', 'A'}},
      {"an Esc, then a letter after the time-out", {{0, "\x1b"}, {200, "a"}}, {27, 'a'}},
      {"an Esc at the end of the input", {{0, "\x1b"}}, {27}},
      {"st's Ctrl+Delete, then letters typed 200 ms later",
       {{0, "\x1b[M"}, {200, "abc"}},
       {0, 147, 'a', 'b', 'c'}},
      {"st's Ctrl+Delete just past the time-out",
       {{0, "\x1b[M"}, {kTimeOut + 1, " !!"}},
       {0, 147, ' ', '!', '!'}},
      {"a mouse report in one write", {{0, "\x1b[M !!"}, {20, "x"}}, {'x'}},
      {"an X10 mouse report cut off by a pause",
       {{0, "\x1b[M "}, {200, "!!"}},
       {0, 147, ' ', '!', '!'}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_for(c.writes), c.chars) << c.what;
}

// Over a serial line or a slow link each byte may come in a read of its own: a report is whole
// when each byte comes within the time-out of the one before, however long it takes in all.
TEST(StdinKeys, AReportOverAPacedLineIsNoKey) {
  for (const int gap : {1, kTimeOut}) {
    for (const std::string report : {"\x1b[M !!", "\x1b[<0;12;5M", "\x1b[<0;12;5m"}) {
      std::vector<Write> writes;
      for (char b : report + "x") writes.push_back({gap, std::string(1, b)});
      EXPECT_EQ(keys_for(writes), (std::vector<int>{'x'}))
          << report.substr(1) << ", a byte every " << gap << " ms";
    }
  }
}

// A sequence longer than the key queue's buffer is skipped to its end as one unknown key; a
// pause inside it ends it as well, and what comes after the pause is keys again.
TEST(StdinKeys, APauseEndsASkippedSequence) {
  const std::string long_reply = "\x1b]11;rgb:" + std::string(100, '0');
  EXPECT_EQ(keys_for({{0, long_reply + "\x1b\\"}, {200, "x"}}), (std::vector<int>{'x'}))
      << "a whole long reply, then a key";
  EXPECT_EQ(keys_for({{0, long_reply}, {200, "x"}}), (std::vector<int>{'x'}))
      << "a long reply broken off, then a key after a pause";
}

// Waiting costs nothing: with nothing partial the keys wait without a time-out, and the time-out
// is waited for only while part of a sequence is there.
TEST(StdinKeys, OnlyAPartialSequenceWaitsWithATimeOut) {
  ScriptedInput input({{0, "a"}, {1000, "\x1b"}, {1000, "b"}});
  EXPECT_EQ(keys_for(input), (std::vector<int>{'a', 27, 'b'}));
  const long timed = std::count(input.waited.begin(), input.waited.end(), kTimeOut);
  EXPECT_EQ(timed, 1) << "one timed wait, after the Esc";
  EXPECT_EQ(std::count_if(input.waited.begin(), input.waited.end(),
                          [](long t) { return t > 0 && t != kTimeOut; }),
            0);
}

}  // namespace
