// The terminal screen against a recorded terminal: the exact bytes it sends for each kind of
// output, and what a terminal shows after resizes, a stop and a continue, and the end.
#include "terminal_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "charset.h"
#include "child.h"
#include "console.h"
#include "vt_terminal.h"

namespace {

// A terminal screen of the given size on a recorded terminal, bound to the console.
struct Rig {
  Rig(uint32_t cols, uint32_t rows) : term(cols, rows), screen(term, keys) {
    Charset::init_for("UTF-8");
    Console::start(screen);
  }
  // The bytes the next key wait sends.
  std::string shown() {
    const size_t before = term.bytes.size();
    screen.wait_for_input();
    return term.bytes.substr(before);
  }
  VtTerminal term;
  NoKeys keys;
  Platforms::TerminalScreen screen;
};

void write(const std::string& s) {
  Runtime::out_str(Runtime::make_shortstr(s));
  Runtime::out_end();
}

// Before the first output and every redraw: origin mode, margins, scroll region and the character
// set put right.
const std::string kPlace = "\x1b[?6l\x1b[?69l\x1b[r\x1b(B\x0f";

TEST(TerminalScreen, BytesOfEachKindOfOutput) {
  struct Case {
    const char* what;
    std::function<void()> output;
    std::string bytes;
  };
  // Code page 852 in, UTF-8 out: \xA0 is a acute.
  const Case cases[] = {
      {"nothing before the first output, not even a cursor move", [] {}, ""},
      {"a page: home and clear, the text, the line end as CR LF",
       [] {
         Console::CLRSCR();
         write("K\xA0r\r\nTok");
       },
       kPlace + "\x1b[H\x1b[2JK\xc3\xa1r\r\nTok"},
      {"two writes on one row: no cursor move between them",
       [] {
         Console::CLRSCR();
         write("ab");
         write("cd");
       },
       kPlace + "\x1b[H\x1b[2Jabcd"},
      {"a line feed alone keeps the column",
       [] {
         Console::CLRSCR();
         write("ab\ncd");
       },
       kPlace + "\x1b[H\x1b[2Jab\ncd"},
      {"the cursor placed where the console left it",
       [] {
         Console::CLRSCR();
         write("abc\b");
       },
       kPlace + "\x1b[H\x1b[2Jabc\x1b[1;3H"},
      {"a line end on the bottom row: the terminal's own line feed scrolls",
       [] {
         Console::CLRSCR();
         write("1\r\n2\r\n3\r\n");
       },
       kPlace + "\x1b[H\x1b[2J1\r\n2\r\n3\n\r"},
  };
  for (const Case& c : cases) {
    Rig rig(10, 3);
    c.output();
    EXPECT_EQ(rig.shown(), c.bytes) << c.what;
    EXPECT_TRUE(rig.term.unknown.empty()) << c.what;
  }
}

// An earlier program may leave a scroll region, left and right margins, origin mode and DEC line
// drawing (in G0, or in G1 with Shift Out) in force: the window is drawn as on a terminal without
// them.
TEST(TerminalScreen, ModesLeftByAnEarlierProgramMoveNothing) {
  const std::string earlier[] = {"\x1b[3;6r", "\x1b[?69h\x1b[3;8s",
                                 "\x1b[?6h",  "\x1b[3;6r\x1b[?69h\x1b[3;8s\x1b[?6h",
                                 "\x1b(0",    "\x1b)0\x0e"};
  auto run = [](Rig& rig) {
    Console::CLRSCR();
    for (int i = 1; i <= 10; ++i) write("line " + std::to_string(i) + "\r\n");
    write("end");
    rig.shown();
  };
  Rig clean(10, 8);
  run(clean);
  for (const std::string& modes : earlier) {
    Rig rig(10, 8);
    rig.term.earlier_program(modes);
    run(rig);
    EXPECT_EQ(rig.term.screen(), clean.term.screen()) << modes;
    EXPECT_EQ(rig.term.cursor_y(), 8u) << modes;
    EXPECT_EQ(rig.term.cursor_x(), 4u) << modes;
    EXPECT_TRUE(rig.term.unknown.empty()) << modes;
  }
}

TEST(TerminalScreen, WhatTheTerminalShows) {
  Rig rig(10, 3);
  Console::CLRSCR();
  write("1\r\n2\r\n3\r\n4");
  rig.shown();
  EXPECT_EQ(rig.term.screen(), "2\n3\n4\n") << "scrolled by one row";
  EXPECT_EQ(rig.term.cursor_x(), 2u);
  EXPECT_EQ(rig.term.cursor_y(), 3u);
  write("\r\n0123456789AB");
  rig.shown();
  EXPECT_EQ(rig.term.screen(), "3\n4\n0123456789\n") << "a run cut at the right edge, not wrapped";
}

// Resizes and a continue: the bytes that draw the window again, and what the terminal shows.
TEST(TerminalScreen, DrawnAgainAfterResizeAndContinue) {
  struct Case {
    const char* what;
    uint32_t cols, rows;
    std::string text;
    std::function<void(VtTerminal&)> event;
    std::string bytes;
    std::string screen;
    uint32_t cursor_x, cursor_y;
  };
  const Case cases[] = {
      {"grown: the window exactly, blanks around it, its rows a scroll region", 10, 3, "1\r\n2",
       [](VtTerminal& t) { t.resize(12, 5); },
       kPlace + "\x1b[1;3r\x1b[H\x1b[2J\x1b[1;1H1\x1b[2;1H2\x1b[2;2H", "1\n2\n\n\n\n", 2, 2},
      {"shrunk: the rows around the cursor, cut at the right edge", 10, 3,
       "abcdefghij\r\nklm\r\nnop", [](VtTerminal& t) { t.resize(4, 2); },
       kPlace + "\x1b[H\x1b[2J\x1b[1;1Hklm\x1b[2;1Hnop\x1b[2;4H", "klm\nnop\n", 4, 2},
      {"continued: the shell's lines are gone, the cursor where the program left it", 10, 3,
       "ab\r\ncd", [](VtTerminal& t) { t.stop_and_continue("\r\n[1]+ Stop\r\n$ fg\r\n"); },
       kPlace + "\x1b[H\x1b[2J\x1b[1;1Hab\x1b[2;1Hcd\x1b[2;3H", "ab\ncd\n\n", 3, 2},
      {"continued after a program left line drawing on: letters again", 10, 3, "ab\r\ncd",
       [](VtTerminal& t) { t.stop_and_continue("\x1b)0\x0e$ "); },
       kPlace + "\x1b[H\x1b[2J\x1b[1;1Hab\x1b[2;1Hcd\x1b[2;3H", "ab\ncd\n\n", 3, 2},
      {"a resize to the same size draws nothing", 10, 3, "ab",
       [](VtTerminal& t) { t.resize(10, 3); }, "", "ab\n\n\n", 3, 1},
  };
  for (const Case& c : cases) {
    Rig rig(c.cols, c.rows);
    Console::CLRSCR();
    write(c.text);
    rig.shown();
    c.event(rig.term);
    EXPECT_EQ(rig.shown(), c.bytes) << c.what;
    EXPECT_EQ(rig.term.screen(), c.screen) << c.what;
    EXPECT_EQ(rig.term.cursor_x(), c.cursor_x) << c.what;
    EXPECT_EQ(rig.term.cursor_y(), c.cursor_y) << c.what;
  }
}

TEST(TerminalScreen, SmallerTerminalFollowsTheCursorAndGrowingBackIsExact) {
  Rig rig(10, 3);
  Console::CLRSCR();
  write("abcdefghij\r\nklm\r\nnop");
  rig.shown();
  rig.term.resize(4, 2);
  rig.shown();
  write("\r\nq");
  EXPECT_EQ(rig.shown(), kPlace + "\x1b[H\x1b[2J\x1b[1;1Hnop\x1b[2;1Hq\x1b[2;2H");
  rig.term.resize(10, 3);
  rig.shown();
  EXPECT_EQ(rig.term.screen(), "klm\nnop\nq\n");
  EXPECT_EQ(rig.term.cursor_x(), 2u);
  EXPECT_EQ(rig.term.cursor_y(), 3u);
}

// The way out resets a scroll region only if it knows of it: marked before the region is sent,
// cleared only once its reset has been sent.
TEST(TerminalScreen, ScrollRegionMarkedBeforeItIsSentAndClearedAfterItsReset) {
  Rig rig(10, 3);
  Console::CLRSCR();
  write("ab");
  rig.shown();
  const size_t before_region = rig.term.bytes.size();
  rig.term.resize(10, 5);
  rig.shown();
  ASSERT_EQ(rig.term.log.size(), 1u);
  EXPECT_EQ(rig.term.log[0], "region on at " + std::to_string(before_region));
  EXPECT_EQ(rig.term.region_bottom(), 3u);
  write("\r\n\r\n\r\nx");  // scrolls inside the region: the rows below stay blank
  rig.shown();
  EXPECT_EQ(rig.term.screen(), "\n\nx\n\n\n");

  rig.term.resize(10, 3);
  rig.shown();
  const size_t reset = rig.term.bytes.rfind("\x1b[r");
  ASSERT_NE(reset, std::string::npos);
  ASSERT_EQ(rig.term.log.size(), 2u);
  EXPECT_EQ(rig.term.log[1], "region off at " + std::to_string(rig.term.bytes.size()));
  EXPECT_GE(rig.term.bytes.size(), reset + 3) << "cleared after the reset was sent";
  EXPECT_EQ(rig.term.region_bottom(), 3u);
  EXPECT_EQ(rig.term.screen(), "\n\nx\n");
}

TEST(TerminalScreen, AfterTheEndOutputGoesOutAtOnce) {
  Rig rig(10, 3);
  Console::CLRSCR();
  write("ab");
  rig.screen.shutdown();
  EXPECT_TRUE(rig.term.released);
  EXPECT_EQ(rig.term.screen(), "ab\n\n\n");
  write("cd");
  EXPECT_EQ(rig.term.screen(), "abcd\n\n\n") << "without a key wait";
}

TEST(TerminalScreen, RefusedBytesEndWith101) {
  const ChildResult r = run_child([] {
    const Runtime::Module core[] = {Runtime::kCoreModule};
    Runtime::start_modules(core);
    Rig rig(10, 3);
    rig.term.refuse = true;
    Console::CLRSCR();
    write("ab");
    rig.shown();
  });
  EXPECT_EQ(r.exit_code, 101);
}

}  // namespace
