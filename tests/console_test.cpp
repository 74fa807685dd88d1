// The console against the in-memory screen: window, writer, scrolling, keys.
#include "console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "charset.h"
#include "keycodes.h"
#include "memscreen.h"
#include "terminal_screen.h"
#include "vt_terminal.h"

using Console::InputEvent;
using namespace KeyCodes;

namespace {

// kAttr is the attribute the screen is built with, which Console::start takes as TEXTATTR. kOld is
// the attribute of the pre-filled cells, so a test can tell a cell the console wrote from one it
// left alone.
constexpr uint8_t kAttr = 0x1E;
constexpr uint8_t kOld = 0x55;

// A 20x10 buffer whose visible window is columns 3..12, rows 2..6, full of old text.
class ConsoleTest : public ::testing::Test {
 protected:
  // The window is given in 1-based screen columns and rows, 3..12 by 2..6, inside a 20x10 buffer.
  // Every row is filled with 'x' so any cell the console touches shows. The cursor is placed at
  // (5,3), inside the window.
  ConsoleTest() : screen(20, 10, kAttr, 3, 2, 12, 6) {
    for (uint32_t y = 1; y <= 10; ++y) screen.put_text(1, y, std::string(20, 'x'), kOld);
    screen.set_cursor(5, 3);
    // start comes after the fill and the cursor placement. It takes the window, attribute and
    // cursor from the screen as they stand at that moment, so the first write lands at (5,3).
    Console::start(screen);
  }

  // Each call is one statement: out_str hands over the text and out_end ends the statement.
  // OnePlatformCallPerRun counts one screen call for each of these.
  void write(const std::string& s) {
    Runtime::out_str(Runtime::make_shortstr(s));
    Runtime::out_end();
  }

  // Row y of the window, columns 3..12.
  std::string window_row(uint32_t y) const { return screen.row(y).substr(2, 10); }

  MemScreen screen;
};

TEST_F(ConsoleTest, StartUpTakesTheWindowAndDrawsNothing) {
  EXPECT_EQ(Console::WINDMINX, 3u);
  EXPECT_EQ(Console::WINDMINY, 2u);
  EXPECT_EQ(Console::WINDMAXX, 12u);
  EXPECT_EQ(Console::WINDMAXY, 6u);
  EXPECT_EQ(Console::TEXTATTR, kAttr);
  EXPECT_EQ(screen.row(3), std::string(20, 'x'));
  EXPECT_EQ(screen.cursor_x(), 5u);
  // The first write starts where the cursor stands.
  write("ab");
  // "ab" fills screen columns 5 and 6 of row 3, string indices 4 and 5. The four x before it and
  // the rest of the row are unchanged.
  EXPECT_EQ(screen.row(3), "xxxxabxxxxxxxxxxxxxx");
}

// Start-up binds the keyboard input stream too, though the program never reads it: open for
// input on standard input, so that a write to it is refused with 105, as to any input stream.
TEST_F(ConsoleTest, StartUpBindsTheKeyboardInputStreamForInput) {
  EXPECT_EQ(Runtime::KEYBOARD_INPUT.mode, Runtime::FileMode::Input);
  EXPECT_EQ(Runtime::KEYBOARD_INPUT.handle, Runtime::kStdIn);
  Runtime::WRITE_TEXT_CHAR(Runtime::KEYBOARD_INPUT, 0, 'x');
  EXPECT_EQ(Runtime::INOUTRES, 105);
  // INOUTRES is process-wide. It is set back to 0 so the pending 105 does not carry into the next
  // test's checked statements.
  Runtime::INOUTRES = 0;
}

TEST_F(ConsoleTest, ClrscrBlanksExactlyTheWindowAndHomesTheCursor) {
  Console::CLRSCR();
  for (uint32_t y = 1; y <= 10; ++y) {
    const bool inside_rows = y >= 2 && y <= 6;
    // Inside rows 2..6, string indices 2..11 (columns 3..12) become blanks. Columns 1-2 and 13-20
    // keep 'x', and rows 1 and 7..10 are not touched at all.
    EXPECT_EQ(screen.row(y), inside_rows ? "xx          xxxxxxxx" : std::string(20, 'x')) << y;
  }
  // Cleared cells take TEXTATTR. Column 2, just left of the window, keeps kOld.
  EXPECT_EQ(screen.cell(3, 2).attr, kAttr);
  EXPECT_EQ(screen.cell(2, 2).attr, kOld);
  // Home is the window's top-left cell, which is screen (3,2), not (1,1).
  EXPECT_EQ(screen.cursor_x(), 3u);
  EXPECT_EQ(screen.cursor_y(), 2u);
}

TEST_F(ConsoleTest, OnePlatformCallPerRun) {
  Console::CLRSCR();
  write("Tok");
  write(" Also\r\n");
  // Two statements give two screen calls: "Tok" arrives as one run, and " Also\r\n" as another
  // with its line end included.
  EXPECT_EQ(screen.run_calls, 2);
}

TEST_F(ConsoleTest, ScrollingMovesNothingOutsideTheWindow) {
  Console::CLRSCR();
  // The cursor starts on window row 1. The first four line ends move it down to window row 5
  // (screen row 6), and the fifth, on that bottom row, scrolls the window up one row.
  write("1\r\n2\r\n3\r\n4\r\n5\r\n");
  // The row brought in at the bottom is blanked in kAttr, not in the old cells' kOld.
  EXPECT_EQ(screen.cell(3, 6).attr, kAttr) << "the new bottom row in the console's attribute";
  for (uint32_t y : {1u, 7u, 10u}) EXPECT_EQ(screen.row(y), std::string(20, 'x')) << y;
  // Screen row 4 lies inside the window's rows. Its columns outside 3..12 still hold 'x', so the
  // scroll moved only the window's columns.
  EXPECT_EQ(screen.row(4).substr(0, 2), "xx");
  EXPECT_EQ(screen.row(4).substr(12), "xxxxxxxx");
}

TEST_F(ConsoleTest, LongStatementReachesTheScreenInTwoHandOvers) {
  // At 400 columns, all 300 characters fit on row 1 with nothing wrapping.
  MemScreen wide(400, 3);
  // This rebinds the console to `wide` for the rest of the test. The fixture's screen gets nothing
  // more.
  Console::start(wide);
  Console::CLRSCR();
  const std::string text = std::string(255, 'a') + std::string(45, 'b');
  // 255 + 45 = 300 characters in one statement, more than the stream's 256-character buffer holds.
  // The buffer is handed to the screen once when it overflows and once at out_end, which gives
  // run_calls 2.
  Runtime::out_str(Runtime::make_shortstr(text.substr(0, 255)));
  Runtime::out_str(Runtime::make_shortstr(text.substr(255)));
  Runtime::out_end();
  EXPECT_EQ(wide.row(1).substr(0, 300), text);
  EXPECT_EQ(wide.run_calls, 2);
  // 300 characters written from column 1 leave the cursor at column 301.
  EXPECT_EQ(wide.cursor_x(), 301u);
}

TEST_F(ConsoleTest, GotoxyInsideTheWindowOnly) {
  // GOTOXY takes 1-based window coordinates. 0 in either one falls before the window, x 11 is past
  // its 10 columns, and y 6 is past its 5 rows. Each of these is ignored, and the cursor stays at
  // screen (5,3).
  const std::pair<uint8_t, uint8_t> ignored[] = {{0, 1}, {1, 0}, {11, 1}, {1, 6}};
  for (const auto& [x, y] : ignored) {
    Console::GOTOXY(x, y);
    EXPECT_EQ(screen.cursor_x(), 5u);
    EXPECT_EQ(screen.cursor_y(), 3u);
  }
  // (10,5) is the window's bottom-right cell: screen column 3 + 10 - 1 = 12 and row 2 + 5 - 1 = 6.
  Console::GOTOXY(10, 5);
  EXPECT_EQ(screen.cursor_x(), 12u);
  EXPECT_EQ(screen.cursor_y(), 6u);
}

// ---- The console's cases on every screen -------------------------------------------------------
// The in-memory screen, with the window inside a larger buffer, and the terminal screen on a
// recorded terminal of the window's size: what the window shows and where its cursor stands must
// be the same on both.

// A screen under test, seen through its 10x5 window.
class WindowView {
 public:
  virtual ~WindowView() = default;
  // Row y of the window as it shows now, in code page 852, and the cursor in the window.
  virtual std::string row(uint32_t y) = 0;
  // Both x() and y() are 1-based within the window, so MemoryView and TerminalView can be held to
  // the same expected numbers.
  virtual uint32_t x() = 0;
  virtual uint32_t y() = 0;
};

class MemoryView final : public WindowView {
 public:
  // Same buffer and window as ConsoleTest, but without the 'x' fill. Cells outside the window are
  // never compared here.
  MemoryView() : screen_(20, 10, kAttr, 3, 2, 12, 6) { Console::start(screen_); }
  // The window's top is screen row 2, so window row y is screen row y + 1. Its columns 3..12 are
  // string indices 2..11.
  std::string row(uint32_t y) override { return screen_.row(y + 1).substr(2, 10); }
  // Screen column 3 is window column 1, hence the offset of 2. For rows, screen row 2 is window
  // row 1, hence the offset of 1.
  uint32_t x() override { return screen_.cursor_x() - 2; }
  uint32_t y() override { return screen_.cursor_y() - 1; }

 private:
  MemScreen screen_;
};

class TerminalView final : public WindowView {
 public:
  // The terminal is exactly the window's size, 10x5, so its coordinates are already window
  // coordinates. Charset is set to UTF-8 before start, so code page 852 bytes go to the terminal
  // as UTF-8, which row() decodes back.
  TerminalView() : term_(10, 5), screen_(term_, keys_) {
    Charset::init_for("UTF-8");
    Console::start(screen_);
  }
  // What the terminal shows at a key wait, its characters back in code page 852.
  std::string row(uint32_t y) override {
    // Each reading first goes through wait_for_input, so the terminal is compared as it stands at
    // a key wait.
    screen_.wait_for_input();
    const std::string utf8 = term_.row(y);
    std::string s;
    for (size_t i = 0; i < utf8.size();) {
      const auto lead = static_cast<uint8_t>(utf8[i]);
      // The sequence length comes from the lead byte: 0xE0 and up means three bytes, 0xC0..0xDF
      // two, anything else one. For example, a lead byte of 0xC3 takes two bytes, the lead and the
      // one after it.
      const size_t len = lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      const int c = Charset::to_cp852(reinterpret_cast<const uint8_t*>(utf8.data() + i), len);
      // A sequence that to_cp852 cannot map (a negative result) shows as '?'. A mismatch then
      // still shows in the row, with no byte dropped or shifted.
      s += static_cast<char>(c < 0 ? '?' : c);
      i += len;
    }
    return s;
  }
  uint32_t x() override {
    screen_.wait_for_input();
    return term_.cursor_x();
  }
  uint32_t y() override {
    screen_.wait_for_input();
    return term_.cursor_y();
  }

 private:
  VtTerminal term_;
  NoKeys keys_;
  // Members are built in declaration order, so term_ and keys_ exist before screen_ is built from
  // references to them. Moving screen_ above them would hand it unbuilt objects.
  Platforms::TerminalScreen screen_;
};

class ConsoleOnEachScreen : public ::testing::TestWithParam<const char*> {
 protected:
  // Any parameter other than "memory" gives the terminal view. Each test gets a fresh view, whose
  // constructor calls Console::start, so the console writes to that view's screen.
  ConsoleOnEachScreen() {
    if (std::string(GetParam()) == "memory") {
      view = std::make_unique<MemoryView>();
    } else {
      view = std::make_unique<TerminalView>();
    }
  }
  void write(const std::string& s) {
    Runtime::out_str(Runtime::make_shortstr(s));
    Runtime::out_end();
  }
  std::unique_ptr<WindowView> view;
};

// The generator uses each parameter as the test-name suffix, for example
// Screens/ConsoleOnEachScreen.ControlCharacters/terminal.
INSTANTIATE_TEST_SUITE_P(Screens, ConsoleOnEachScreen, ::testing::Values("memory", "terminal"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(ConsoleOnEachScreen, ClrscrBlanksTheWindowAndHomesTheCursor) {
  Console::CLRSCR();
  // Text is written first, so the second CLRSCR has something to blank on both screens.
  write("abc\r\ndef");
  Console::CLRSCR();
  for (uint32_t y = 1; y <= 5; ++y) EXPECT_EQ(view->row(y), "          ") << y;
  EXPECT_EQ(view->x(), 1u);
  EXPECT_EQ(view->y(), 1u);
}

TEST_P(ConsoleOnEachScreen, WritesContinueOnTheRowAndLeaveTheCursorAfterThem) {
  Console::CLRSCR();
  write("Tok");
  // After "Tok" the cursor is at column 4. The next statement continues there, and " Also" fills
  // columns 4..8 and leaves it at 9.
  EXPECT_EQ(view->x(), 4u);
  write(" Also");
  EXPECT_EQ(view->row(1), "Tok Also  ");
  EXPECT_EQ(view->x(), 9u);
  write("\r\n");
  EXPECT_EQ(view->x(), 1u);
  EXPECT_EQ(view->y(), 2u);
}

TEST_P(ConsoleOnEachScreen, ControlCharacters) {
  struct Case {
    std::string text;
    std::string row1, row2;
    uint32_t x, y;
  };
  // Worked cases: in "ab\ncd", \n keeps column 3, so "cd" fills columns 3-4 of row 2 and the
  // cursor ends at 5. In "abc\b\bX", two backspaces move from column 4 to 2, X overwrites 'b', and
  // 'c' stays.
  const Case cases[] = {
      {"ab\ncd", "ab        ", "  cd      ", 5, 2},    // line feed keeps the column
      {"abc\rX", "Xbc       ", "          ", 2, 1},    // carriage return to the left edge
      {"\bab", "ab        ", "          ", 3, 1},      // backspace at the left edge: nothing
      {"abc\b\bX", "aXc       ", "          ", 3, 1},  // backspace erases nothing
      {"a\a\ab", "ab        ", "          ", 3, 1},    // bell: nothing at all
  };
  for (const Case& c : cases) {
    // The cases share one view, so each one starts from a cleared window and a homed cursor.
    Console::CLRSCR();
    write(c.text);
    EXPECT_EQ(view->row(1), c.row1) << c.text;
    EXPECT_EQ(view->row(2), c.row2) << c.text;
    EXPECT_EQ(view->x(), c.x) << c.text;
    EXPECT_EQ(view->y(), c.y) << c.text;
  }
}

// The write position stands in the window's last column when a bell or a line feed comes: it
// stays there (the line feed goes down one row), and the next character fills that column.
TEST_P(ConsoleOnEachScreen, ControlCharacterInTheLastColumnDoesNotWrap) {
  Console::CLRSCR();
  // Nine characters leave the write position in column 10, the last one. The bell keeps it there,
  // and X fills that column instead of wrapping to row 2.
  write("123456789\aX");
  EXPECT_EQ(view->row(1), "123456789X");
  EXPECT_EQ(view->row(2), "          ");
  Console::CLRSCR();
  // The line feed moves to row 2 and keeps column 10, so X lands in the last column of row 2.
  write("123456789\nX");
  EXPECT_EQ(view->row(1), "123456789 ");
  EXPECT_EQ(view->row(2), "         X") << "one row down, the same column";
}

TEST_P(ConsoleOnEachScreen, LineEndOnTheBottomRowScrollsTheWindow) {
  Console::CLRSCR();
  // "5" sits on window row 5, the bottom row, with no line end after it yet, so nothing has
  // scrolled.
  write("1\r\n2\r\n3\r\n4\r\n5");
  EXPECT_EQ(view->row(5), "5         ");
  // This line end comes on the bottom row. The window scrolls up one, "1" is lost, and the cursor
  // goes to column 1 of the blank row 5.
  write("\r\n");
  EXPECT_EQ(view->row(1), "2         ") << "the top row's text is gone";
  EXPECT_EQ(view->row(4), "5         ");
  EXPECT_EQ(view->row(5), "          ");
  EXPECT_EQ(view->x(), 1u);
  EXPECT_EQ(view->y(), 5u);
  // Each line end on the bottom row scrolls once. The rows go from 2,3,4,5,blank to 4,5 and three
  // blanks.
  write("\r\n\r\n");  // once each
  EXPECT_EQ(view->row(1), "4         ");
  EXPECT_EQ(view->row(2), "5         ");
  EXPECT_EQ(view->row(3), "          ");
}

TEST_P(ConsoleOnEachScreen, RunEndingOnTheRightEdgeThenLineEndMovesDownOneRow) {
  Console::CLRSCR();
  // Ten characters fill row 1 exactly. The following \r\n moves down one row only, so a full row
  // does not add a wrap of its own.
  write("0123456789\r\nx");
  EXPECT_EQ(view->row(1), "0123456789");
  EXPECT_EQ(view->row(2), "x         ");
  EXPECT_EQ(view->y(), 2u);
}

TEST_P(ConsoleOnEachScreen, AccentedLettersAreTheirCharacters) {
  Console::CLRSCR();
  // The text is 11 bytes and the window has 10 columns. The 'z' is cut, and row 2 stays blank.
  write("K\xA0rty\xA0s K\x82z");  // code page 852: a acute, e acute
  EXPECT_EQ(view->row(1), "K\xA0rty\xA0s K\x82");
  EXPECT_EQ(view->row(2), "          ") << "cut at the right edge: nothing wraps";
}

// ---- Keys
// ----------------------------------------------------------------------------------------

InputEvent key(uint8_t ch, uint8_t scan = 0, uint16_t vk = 0, uint8_t mods = 0,
               bool enhanced = false) {
  // Fields not set here keep InputEvent's defaults. release() and the mouse and focus events
  // override the ones they need.
  InputEvent e;
  e.ch = ch;
  e.scan = scan;
  e.vk = vk;
  e.mods = mods;
  e.enhanced = enhanced;
  return e;
}

// A key-up that carries only a virtual key. For kVkMenu it ends an Alt+keypad number, and on its
// own it gives no character.
InputEvent release(uint16_t vk) {
  InputEvent e = key(0, 0, vk);
  e.down = false;
  return e;
}

// Collects every character the queued events give, in order.
std::vector<int> read_all(MemScreen& s) {
  std::vector<int> got;
  // on_wait is cleared so a hook set by an earlier test cannot type keys while the events are
  // read.
  s.on_wait = [](MemScreen&) {};
  // The loop also runs while SCANCODE is nonzero. The second code of a special key, such as F1's
  // 59 after its 0, arrives without a new event.
  while (!s.input.empty() || Console::SCANCODE != 0) {
    // Events that give no character (modifiers alone, releases, mouse, focus) leave KEYPRESSED
    // false. The loop then stops instead of calling READKEY on them.
    if (!Console::KEYPRESSED()) break;
    got.push_back(Console::READKEY());
  }
  return got;
}

TEST_F(ConsoleTest, KeyEventsBecomeCharacters) {
  struct Case {
    const char* what;
    std::vector<InputEvent> events;
    std::vector<int> chars;
  };
  // Mouse and focus events carry only their kind, and neither gives a character.
  InputEvent mouse;
  mouse.kind = InputEvent::Kind::Mouse;
  InputEvent focus;
  focus.kind = InputEvent::Kind::Focus;
  // A repeat count of 5 still gives one 'r'.
  InputEvent repeated = key('r', 19, 'R');
  repeated.repeat = 5;
  // The events as the console reports them (scan and virtual-key codes); the characters as the
  // console delivers them.
  const Case cases[] = {
      {"letter", {key('a', 30, 'A')}, {'a'}},
      {"Enter, Esc", {key(13, kScanEnter, kVkReturn), key(27, kScanEsc, kVkEscape)}, {13, 27}},
      {"F1", {key(0, kScanF1, kVkF1)}, {0, 59}},
      {"Up (enhanced)", {key(0, kScanUp, kVkUp, 0, true)}, {0, 72}},
      {"Del", {key(0, kScanDel, kVkDelete, 0, true)}, {0, 83}},
      {"Shift+F1, Ctrl+F10, Alt+F2",
       {key(0, kScanF1, kVkF1, Console::kShift), key(0, kScanF10, vk_of_f(10), Console::kCtrl),
        key(0, scan_of_f(2), vk_of_f(2), Console::kLeftAlt)},
       {0, 84, 0, 103, 0, 105}},
      {"F11, F12",
       {key(0, kScanF11, vk_of_f(11)), key(0, kScanF12, vk_of_f(12))},
       {0, 133, 0, 134}},
      {"Ctrl+Left", {key(0, kScanLeft, kVkLeft, Console::kCtrl, true)}, {0, 115}},
      {"Shift+Tab", {key(9, kScanTab, kVkTab, Console::kShift)}, {0, 15}},
      {"Alt+A", {key('a', 30, 'A', Console::kLeftAlt)}, {0, 30}},
      {"a key without codes",
       {key(0, 0, 0, 0, true), key(0xA0, 0, 0, Console::kLeftAlt)},
       {0, 255, 0, 255}},
      {"modifiers alone, releases, mouse, focus",
       {key(0, 42, kVkShift), key(0, 29, kVkControl), key(0, 56, kVkMenu), key(0, 58, kVkCapital),
        key(0, 69, kVkNumLock), key(0, 70, kVkScroll), release('A'), mouse, focus},
       {}},
      {"typed ahead, in order", {key('x'), key(0, kScanF1), key('y')}, {'x', 0, 59, 'y'}},
      {"repeat count gives one key", {repeated}, {'r'}},
      {"Alt+keypad 6 5",
       {key(0, kScanRight, kVkNumpad0 + 6, Console::kLeftAlt),
        key(0, kScanCentre, kVkNumpad0 + 5, Console::kLeftAlt), release(kVkMenu)},
       {65}},
      {"Alt+keypad 0", {key(0, kScanIns, kVkNumpad0, Console::kLeftAlt), release(kVkMenu)}, {}},
      {"Alt+keypad 3 2 1 with Num Lock off wraps at 256",
       {key(0, kScanPgDn, 0, Console::kLeftAlt), key(0, kScanDown, 0, Console::kLeftAlt),
        key(0, kScanEnd, 0, Console::kLeftAlt), release(kVkMenu)},
       {65}},
  };
  // Each case's events are read out completely before the next case, so nothing carries over.
  // Example: Alt with keypad 3, 2, 1 given by scan codes only builds 321, and Alt's release
  // delivers 321 - 256 = 65.
  for (const Case& c : cases) {
    for (const InputEvent& e : c.events) screen.type(e);
    EXPECT_EQ(read_all(screen), c.chars) << c.what;
  }
}

TEST_F(ConsoleTest, AltKeypadNumberArrivesOnlyOnRelease) {
  screen.type(key(0, kScanRight, kVkNumpad0 + 6, Console::kLeftAlt));
  screen.type(key(0, kScanCentre, kVkNumpad0 + 5, Console::kLeftAlt));
  // The digits alone give no key. The number exists only once Alt is released.
  EXPECT_FALSE(Console::KEYPRESSED());
  screen.type(release(kVkMenu));
  EXPECT_TRUE(Console::KEYPRESSED());
  EXPECT_EQ(Console::READKEY(), 65);
}

TEST_F(ConsoleTest, SpecialKeySatisfiesTwoReadsAndTheSecondWaitsForNothing) {
  screen.type(key(0, kScanF1, kVkF1));
  EXPECT_EQ(Console::READKEY(), 0);
  EXPECT_TRUE(Console::KEYPRESSED()) << "the code waits";
  EXPECT_EQ(Console::READKEY(), 59);
  // Both codes come from the one queued event, so neither read waits.
  EXPECT_EQ(screen.waits, 0);
}

TEST_F(ConsoleTest, ReadkeyWaitsUntilAKeyComesAndWritesNothing) {
  int calls = 0;
  screen.on_wait = [&calls](MemScreen& s) {
    // The hook types 'k' only on its third call, so READKEY keeps waiting until then.
    if (++calls == 3) s.type_char('k');
  };
  EXPECT_FALSE(Console::KEYPRESSED());
  EXPECT_EQ(Console::READKEY(), 'k');
  EXPECT_EQ(screen.waits, 3);
  // The cursor and row 3 are unchanged, so a key read echoes nothing.
  EXPECT_EQ(screen.cursor_x(), 5u);
  EXPECT_EQ(screen.row(3), std::string(20, 'x'));
}

TEST_F(ConsoleTest, DelaySleepsAndLeavesKeysQueued) {
  screen.type_char('q');
  // A delay of 0 followed by 65535 leaves slept_ms at 65535.
  Console::DELAY(0);
  Console::DELAY(65535);
  EXPECT_EQ(screen.slept_ms, 65535u);
  // The delays leave the queued 'q' in place, to be read afterwards.
  ASSERT_EQ(screen.input.size(), 1u);
  EXPECT_EQ(Console::READKEY(), 'q');
}

}  // namespace
