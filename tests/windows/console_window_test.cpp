// The Windows console platform against a real console: key events written with
// WriteConsoleInputW become the keys READKEY delivers, and the console window's cells after the
// console's writes, clears and scrolls. Needs a console: tests/windows/wine_test.sh runs it in a
// terminal under Wine, whose console host gives it one.
#include "console_window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "child.h"
#include "console.h"
#include "console_keys.h"
#include "console_platform.h"
#include "memscreen.h"
#include "os.h"

namespace {

HANDLE open_console(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

INPUT_RECORD key(bool down, WORD vk, WORD scan, wchar_t ch, DWORD state = 0, WORD repeat = 1) {
  INPUT_RECORD r{};
  r.EventType = KEY_EVENT;
  KEY_EVENT_RECORD& k = r.Event.KeyEvent;
  k.bKeyDown = down;
  k.wRepeatCount = repeat;
  k.wVirtualKeyCode = vk;
  k.wVirtualScanCode = scan;
  k.uChar.UnicodeChar = ch;
  k.dwControlKeyState = state;
  return r;
}

INPUT_RECORD mouse() {
  INPUT_RECORD r{};
  r.EventType = MOUSE_EVENT;
  return r;
}

class WinConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    in = open_console(L"CONIN$");
    out = open_console(L"CONOUT$");
    ASSERT_NE(in, INVALID_HANDLE_VALUE) << "no console";
    FlushConsoleInputBuffer(in);
  }
  void TearDown() override {
    CloseHandle(in);
    CloseHandle(out);
  }
  HANDLE in = INVALID_HANDLE_VALUE, out = INVALID_HANDLE_VALUE;
};

// The characters READKEY delivers for the records, read through the console's key events.
std::vector<int> keys_for(HANDLE in, const std::vector<INPUT_RECORD>& records) {
  DWORD written = 0;
  WriteConsoleInputW(in, records.data(), static_cast<DWORD>(records.size()), &written);
  EXPECT_EQ(written, records.size());
  Platforms::ConsoleKeys keys(in);
  MemScreen screen(10, 2);
  Console::start(screen);
  Console::InputEvent e;
  while (keys.read_event(e)) screen.type(e);
  std::vector<int> got;
  while (Console::KEYPRESSED()) got.push_back(Console::READKEY());
  return got;
}

TEST_F(WinConsole, KeyEventsBecomeKeys) {
  constexpr DWORD kAlt = LEFT_ALT_PRESSED;
  struct Case {
    const char* what;
    std::vector<INPUT_RECORD> records;
    std::vector<int> chars;
  };
  const Case cases[] = {
      {"a letter, pressed and released",
       {key(true, 'A', 30, L'a'), key(false, 'A', 30, L'a')},
       {'a'}},
      {"F1", {key(true, VK_F1, 59, 0), key(false, VK_F1, 59, 0)}, {0, 59}},
      {"Up, an enhanced key", {key(true, VK_UP, 72, 0, ENHANCED_KEY)}, {0, 72}},
      {"Del", {key(true, VK_DELETE, 83, 0, ENHANCED_KEY)}, {0, 83}},
      {"Enter and Esc", {key(true, VK_RETURN, 28, L'\r'), key(true, VK_ESCAPE, 1, 27)}, {13, 27}},
      {"e acute, in code page 852", {key(true, 0xBA, 39, L'\u00e9')}, {0x82}},
      {"a character code page 852 lacks", {key(true, 'E', 18, L'\u20ac')}, {'?'}},
      {"Alt with a letter", {key(true, 'Q', 16, L'q', kAlt)}, {0, 16}},
      {"AltGr (right Alt, with Ctrl) with a key: its character, ordinary",
       {key(true, 'Q', 16, L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED)},
       {'@'}},
      // Keys reported without virtual-key and scan code: typed through an input method, sent by
      // another program.
      {"Alt with an accented letter, without codes", {key(true, 0, 0, L'\u00e9', kAlt)}, {0, 255}},
      {"an enhanced key without codes", {key(true, 0, 0, 0, ENHANCED_KEY)}, {0, 255}},
      {"a letter without codes", {key(true, 0, 0, L'x')}, {'x'}},
      {"Shift+Tab", {key(true, VK_TAB, 15, L'\t', SHIFT_PRESSED)}, {0, 15}},
      {"a repeat count of 3 is one key", {key(true, 'B', 48, L'b', 0, 3)}, {'b'}},
      {"modifiers alone give nothing",
       {key(true, VK_SHIFT, 42, 0, SHIFT_PRESSED), key(true, VK_CONTROL, 29, 0, LEFT_CTRL_PRESSED),
        key(true, VK_CAPITAL, 58, 0), key(true, VK_NUMLOCK, 69, 0)},
       {}},
      {"mouse events give nothing", {mouse(), mouse()}, {}},
      {"Alt with keypad 6 then 5: one key, 65, when Alt is released",
       {key(true, VK_MENU, 56, 0, kAlt), key(true, VK_NUMPAD6, 77, 0, kAlt),
        key(false, VK_NUMPAD6, 77, 0, kAlt), key(true, VK_NUMPAD5, 76, 0, kAlt),
        key(false, VK_NUMPAD5, 76, 0, kAlt), key(false, VK_MENU, 56, 0)},
       {65}},
      {"Alt with keypad digits, Num Lock off",
       {key(true, VK_MENU, 56, 0, kAlt), key(true, VK_RIGHT, 77, 0, kAlt),
        key(true, VK_CLEAR, 76, 0, kAlt), key(false, VK_MENU, 56, 0)},
       {65}},
      {"an Alt+keypad number of 0 gives nothing",
       {key(true, VK_MENU, 56, 0, kAlt), key(true, VK_NUMPAD0, 82, 0, kAlt),
        key(false, VK_MENU, 56, 0)},
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_for(in, c.records), c.chars) << c.what;
}

// The console window's cells, read back from the console.
std::wstring cells(HANDLE out, SHORT x, SHORT y, DWORD n) {
  std::wstring s(n, L'\0');
  DWORD got = 0;
  ReadConsoleOutputCharacterW(out, s.data(), n, COORD{x, y}, &got);
  s.resize(got);
  return s;
}

WORD attribute(HANDLE out, SHORT x, SHORT y) {
  WORD a = 0;
  DWORD got = 0;
  ReadConsoleOutputAttribute(out, &a, 1, COORD{x, y}, &got);
  return a;
}

void write(const std::string& s) {
  Runtime::out_str(Runtime::make_shortstr(s));
  Runtime::out_end();
}

void put_cells(HANDLE out, SHORT x, SHORT y, const std::wstring& s) {
  DWORD done = 0;
  WriteConsoleOutputCharacterW(out, s.data(), static_cast<DWORD>(s.size()), COORD{x, y}, &done);
}

TEST_F(WinConsole, WindowWritesClearsAndScrolls) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &info));
  const SHORT left = info.srWindow.Left, top = info.srWindow.Top, bottom = info.srWindow.Bottom;
  const DWORD width = static_cast<DWORD>(info.srWindow.Right - left + 1);
  // What the window showed before: a write that covers part of a row keeps the rest of it.
  put_cells(out, left, top, L"abcdef");
  SetConsoleCursorPosition(out, COORD{static_cast<SHORT>(left + 2), top});
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &info));
  Platforms::ConsoleKeys keys(in);
  Platforms::ConsoleWindow window(out, info, keys);
  ASSERT_TRUE(window.usable());
  Console::start(window);
  EXPECT_EQ(Console::WINDMINX, static_cast<uint32_t>(left + 1));
  EXPECT_EQ(Console::WINDMAXY, static_cast<uint32_t>(bottom + 1));
  EXPECT_EQ(Console::TEXTATTR, info.wAttributes & 0xFF);
  write("XY");
  EXPECT_EQ(cells(out, left, top, 6), L"abcdef") << "nothing reaches the console before a wait";
  Console::DELAY(0);
  EXPECT_EQ(cells(out, left, top, 6), L"abXYef") << "the write at the cursor, the rest kept";

  Console::CLRSCR();
  // "Kártyás" in code page 852, shown as its characters.
  write("K\xA0rty\xA0s\r\nTok Also");
  Console::DELAY(0);  // a wait shows the cells and the cursor where the console left it
  EXPECT_EQ(cells(out, left, top + 2, width), std::wstring(width, L' ')) << "cleared";
  EXPECT_EQ(cells(out, left, top, 7), L"K\u00e1rty\u00e1s");
  EXPECT_EQ(cells(out, left, top + 1, 8), L"Tok Also");
  EXPECT_EQ(attribute(out, left, top), info.wAttributes & 0xFCFF);
  CONSOLE_SCREEN_BUFFER_INFO now{};
  GetConsoleScreenBufferInfo(out, &now);
  EXPECT_EQ(now.dwCursorPosition.X, left + 8) << "the cursor after the last character";
  EXPECT_EQ(now.dwCursorPosition.Y, top + 1);

  // A run as wide as the window: its last character in the window's last column.
  Console::CLRSCR();
  write(std::string(width - 1, '-') + "|");
  Console::DELAY(0);
  EXPECT_EQ(cells(out, static_cast<SHORT>(left + width - 1), top, 1), L"|") << "the last column";
  Console::CLRSCR();
  write("K\xA0rty\xA0s\r\nTok Also");
  Console::DELAY(0);

  // Line ends down to the bottom row and one more: the window scrolls up by one row.
  for (SHORT y = top + 1; y < bottom; ++y) write("\r\n");
  write("last\r\n");
  Console::DELAY(0);
  GetConsoleScreenBufferInfo(out, &now);
  EXPECT_EQ(now.dwCursorPosition.Y, bottom) << "the cursor on the bottom row";
  EXPECT_EQ(cells(out, left, top, 8), L"Tok Also") << "the first row scrolled out";
  EXPECT_EQ(cells(out, left, bottom - 1, 4), L"last");
  EXPECT_EQ(cells(out, left, bottom, width), std::wstring(width, L' '));
  Console::CLRSCR();
  Console::DELAY(0);
}

// The cells take the console's own attribute, all of it: underline and reverse video too.
TEST_F(WinConsole, CellsInTheConsolesWholeAttribute) {
  CONSOLE_SCREEN_BUFFER_INFO found{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &found));
  for (const WORD attr : {WORD{0x801F}, WORD{0x4017}, WORD{0x0007}}) {
    ASSERT_TRUE(SetConsoleTextAttribute(out, attr));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &info));
    Platforms::ConsoleKeys keys(in);
    Platforms::ConsoleWindow window(out, info, keys);
    Console::start(window);
    Console::CLRSCR();
    write("Tok\r\n\r\n");
    Console::DELAY(0);
    EXPECT_EQ(attribute(out, info.srWindow.Left, info.srWindow.Top), attr) << "written";
    EXPECT_EQ(attribute(out, info.srWindow.Right, info.srWindow.Bottom), attr) << "cleared";
    SetConsoleTextAttribute(out, found.wAttributes);
    Console::CLRSCR();
    Console::DELAY(0);
  }
}

// Another program shrinks the buffer under the window (mode con lines=25): the window moves into
// the buffer, drawn again there, and the deal goes on in it.
TEST_F(WinConsole, WindowFollowsABufferShrunkUnderIt) {
  CONSOLE_SCREEN_BUFFER_INFO shown{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &shown));
  const SHORT width = static_cast<SHORT>(shown.srWindow.Right - shown.srWindow.Left + 1);
  const SHORT height = static_cast<SHORT>(shown.srWindow.Bottom - shown.srWindow.Top + 1);
  const HANDLE buffer =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  ASSERT_NE(buffer, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetConsoleScreenBufferSize(buffer, COORD{width, 400}));
  const SMALL_RECT at_the_bottom{0, static_cast<SHORT>(400 - height), static_cast<SHORT>(width - 1),
                                 399};
  ASSERT_TRUE(SetConsoleWindowInfo(buffer, TRUE, &at_the_bottom));
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(buffer, &info));
  ASSERT_EQ(info.srWindow.Top, 400 - height);
  Platforms::ConsoleKeys keys(in);
  Platforms::ConsoleWindow window(buffer, info, keys);
  Console::start(window);
  Console::CLRSCR();
  write("first");
  Console::DELAY(0);
  EXPECT_EQ(cells(buffer, 0, static_cast<SHORT>(400 - height), 5), L"first");

  ASSERT_TRUE(SetConsoleScreenBufferSize(buffer, COORD{width, height}));
  write("\r\nsecond");
  Console::DELAY(0);
  EXPECT_EQ(cells(buffer, 0, 0, 5), L"first") << "the window drawn again in the buffer";
  EXPECT_EQ(cells(buffer, 0, 1, 6), L"second") << "the next write lands in it";
  CONSOLE_SCREEN_BUFFER_INFO now{};
  GetConsoleScreenBufferInfo(buffer, &now);
  EXPECT_EQ(now.dwCursorPosition.X, 6);
  EXPECT_EQ(now.dwCursorPosition.Y, 1);
  CloseHandle(buffer);
}

// Virtual-terminal input left on by an earlier program is off while the program runs (its keys
// come as key events), and the mode found is back after every way out: the end, the error stop,
// Ctrl+C; with the console window as the screen and with a transcript beside the keyboard.
TEST_F(WinConsole, VirtualTerminalInputIsOffForTheRunAndBackAfterIt) {
  DWORD found = 0;
  ASSERT_TRUE(GetConsoleMode(in, &found));
  const DWORD left_on = found | ENABLE_VIRTUAL_TERMINAL_INPUT;
  if (!SetConsoleMode(in, left_on)) GTEST_SKIP() << "this console has no virtual-terminal input";
  constexpr int kStillOn = 55, kCtrlCIgnored = 77;
  enum class Way { End, ErrorStop, CtrlC };
  struct Case {
    const char* what;
    bool window;
    Way way;
    int status;  // for Ctrl+C the console's own (Wine's differs from Windows'), never kCtrlCIgnored
  };
  const Case cases[] = {{"end, window", true, Way::End, 0},
                        {"error stop, window", true, Way::ErrorStop, 201},
                        {"Ctrl+C, window", true, Way::CtrlC, -1},
                        {"end, transcript", false, Way::End, 0},
                        {"Ctrl+C, transcript", false, Way::CtrlC, -1}};
  static const Runtime::Module kModules[] = {Runtime::kCoreModule, Runtime::kSupportModule,
                                             Platforms::kConsoleModule};
  // The child's Ctrl+C reaches every program of the console: this one ignores it meanwhile.
  SetConsoleCtrlHandler(nullptr, TRUE);
  for (const Case& c : cases) {
    const ChildResult r = run_child([&] {
      SetConsoleCtrlHandler(nullptr, FALSE);
      if (c.window) SetStdHandle(STD_OUTPUT_HANDLE, out);
      Runtime::start_modules(kModules);
      DWORD mode = 0;
      GetConsoleMode(in, &mode);
      if (mode & ENABLE_VIRTUAL_TERMINAL_INPUT) Runtime::halt(kStillOn);
      if (c.way == Way::ErrorStop) Runtime::RANGEERROR();
      if (c.way == Way::CtrlC) {
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        Sleep(10000);
        Runtime::halt(kCtrlCIgnored);
      }
    });
    if (c.way == Way::CtrlC) {
      EXPECT_NE(r.exit_code, kCtrlCIgnored) << c.what;
      EXPECT_NE(r.exit_code, kStillOn) << c.what;
    } else {
      EXPECT_EQ(r.exit_code, c.status) << c.what;
    }
    DWORD after = 0;
    GetConsoleMode(in, &after);
    EXPECT_EQ(after, left_on) << c.what << ": the mode found, back";
  }
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleMode(in, found);
}

// Text written into a console opened for writing only (kartyas.exe > CON): a new page's form
// feed starts a new line, with no glyph in a cell of its own.
TEST_F(WinConsole, TextIntoAConsoleHasNoFormFeedGlyph) {
  const HANDLE write_only =
      CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(write_only, INVALID_HANDLE_VALUE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &info));
  const COORD at{0, info.srWindow.Top};
  DWORD blanked = 0;
  const DWORD width = static_cast<DWORD>(info.dwSize.X);
  FillConsoleOutputCharacterW(out, L' ', 3 * width, at, &blanked);
  SetConsoleCursorPosition(out, at);
  const HANDLE std_out = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, write_only);
  Os::prepare_std_handles();
  const bool written = Os::write_stdout("page\n\fnext\n", 11);
  SetStdHandle(STD_OUTPUT_HANDLE, std_out);
  Os::prepare_std_handles();
  CloseHandle(write_only);
  ASSERT_TRUE(written);
  EXPECT_EQ(cells(out, 0, at.Y, 4), L"page");
  EXPECT_EQ(cells(out, 0, static_cast<SHORT>(at.Y + 2), 5), L"next ") << "from the left edge";
  EXPECT_EQ(cells(out, 0, static_cast<SHORT>(at.Y + 1), 1), L" ") << "no glyph on the page break";
}

// The console's events are taken only as the program asks for keys: after a storm of releases,
// the press that ends a wait is taken and what follows it stays in the console, for the next
// wait or for the shell.
TEST_F(WinConsole, AStormOfEventsThenAKeyLeavesTheRestInTheConsole) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &info));
  std::vector<INPUT_RECORD> records(10000, key(false, 'A', 30, L'a'));
  records.push_back(mouse());
  records.push_back(key(true, 'Z', 44, L'z'));
  records.push_back(key(false, 'Z', 44, L'z'));
  records.push_back(key(true, 'Q', 16, L'q'));
  DWORD written = 0;
  ASSERT_TRUE(WriteConsoleInputW(in, records.data(), static_cast<DWORD>(records.size()), &written));
  ASSERT_EQ(written, records.size());
  Platforms::ConsoleKeys keys(in);
  Platforms::ConsoleWindow window(out, info, keys);
  Console::start(window);
  DWORD waiting = 0;
  EXPECT_EQ(Console::READKEY(), 'z');
  GetNumberOfConsoleInputEvents(in, &waiting);
  EXPECT_EQ(waiting, 2u) << "the release of z and the press of q stay";
  EXPECT_EQ(Console::READKEY(), 'q');
  GetNumberOfConsoleInputEvents(in, &waiting);
  EXPECT_EQ(waiting, 0u);
}

// An Alt+keypad number arrives with the release of Alt: that release is taken from the console
// with the key, and what comes after it stays there.
TEST_F(WinConsole, AltKeypadNumberTakesItsEventsAndLeavesTheRest) {
  constexpr DWORD kAlt = LEFT_ALT_PRESSED;
  const std::vector<INPUT_RECORD> records = {key(true, VK_MENU, 56, 0, kAlt),
                                             key(true, VK_NUMPAD6, 77, 0, kAlt),
                                             key(false, VK_NUMPAD6, 77, 0, kAlt),
                                             key(true, VK_NUMPAD5, 76, 0, kAlt),
                                             key(false, VK_NUMPAD5, 76, 0, kAlt),
                                             key(false, VK_MENU, 56, 0),
                                             key(true, 'Q', 16, L'q')};
  DWORD written = 0;
  ASSERT_TRUE(WriteConsoleInputW(in, records.data(), static_cast<DWORD>(records.size()), &written));
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &info));
  Platforms::ConsoleKeys keys(in);
  Platforms::ConsoleWindow window(out, info, keys);
  Console::start(window);
  EXPECT_EQ(Console::READKEY(), 65);
  DWORD waiting = 0;
  GetNumberOfConsoleInputEvents(in, &waiting);
  EXPECT_EQ(waiting, 1u) << "only the press of q stays";
  EXPECT_EQ(Console::READKEY(), 'q');
}

// Start-up takes the console's window where the user left it: scrolled up and sideways in a
// buffer larger than the window, with the cursor below it. Nothing at start-up moves it.
TEST_F(WinConsole, StartUpLeavesTheWindowWhereTheUserPutIt) {
  CONSOLE_SCREEN_BUFFER_INFO shown{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &shown));
  const SHORT width = static_cast<SHORT>(shown.srWindow.Right - shown.srWindow.Left + 1);
  const SHORT height = static_cast<SHORT>(shown.srWindow.Bottom - shown.srWindow.Top + 1);
  const HANDLE buffer =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  ASSERT_NE(buffer, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetConsoleScreenBufferSize(buffer, COORD{200, 400}));
  ASSERT_TRUE(SetConsoleActiveScreenBuffer(buffer));
  for (int i = 0; i < 300; ++i) {
    const std::wstring line = L"line " + std::to_wstring(i) + L"\n";
    DWORD done = 0;
    WriteConsoleW(buffer, line.data(), static_cast<DWORD>(line.size()), &done, nullptr);
  }
  const SMALL_RECT left_by_the_user{50, 100, static_cast<SHORT>(50 + width - 1),
                                    static_cast<SHORT>(100 + height - 1)};
  ASSERT_TRUE(SetConsoleWindowInfo(buffer, TRUE, &left_by_the_user));

  const HANDLE std_out = GetStdHandle(STD_OUTPUT_HANDLE), std_err = GetStdHandle(STD_ERROR_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, buffer);
  SetStdHandle(STD_ERROR_HANDLE, buffer);
  Os::prepare_std_handles();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(buffer, &info);
  Platforms::ConsoleKeys keys(in);
  Platforms::ConsoleWindow window(buffer, info, keys);
  Console::start(window);
  SetStdHandle(STD_OUTPUT_HANDLE, std_out);
  SetStdHandle(STD_ERROR_HANDLE, std_err);
  Os::prepare_std_handles();
  SetConsoleActiveScreenBuffer(out);
  CloseHandle(buffer);

  EXPECT_EQ(info.srWindow.Left, left_by_the_user.Left);
  EXPECT_EQ(info.srWindow.Top, left_by_the_user.Top);
  EXPECT_EQ(Console::WINDMINX, 51u) << "the text window is the window the user left";
  EXPECT_EQ(Console::WINDMINY, 101u);
}

// An input handle that cannot be waited on or read has ended: every wait gets the end-of-input
// key at once, instead of a wait that fails again and again.
TEST_F(WinConsole, InputThatCannotBeReadHasEnded) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &info));
  struct Case {
    const char* what;
    HANDLE input;
  };
  const Case cases[] = {{"no handle at all", nullptr}, {"a console screen buffer", out}};
  for (const Case& c : cases) {
    Platforms::ConsoleKeys keys(c.input);
    Platforms::ConsoleWindow window(out, info, keys);
    Console::start(window);
    EXPECT_EQ(Console::READKEY(), 26) << c.what;
    EXPECT_EQ(Console::READKEY(), 26) << c.what;
    keys.wait();  // returns at once
  }
}

// A console that refuses the cells ends the run with 101, like a full disk.
TEST_F(WinConsole, RefusedCellsEndWith101) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &info));
  const ChildResult r = run_child([&] {
    const Runtime::Module core[] = {Runtime::kCoreModule};
    Runtime::start_modules(core);
    Platforms::ConsoleKeys keys(in);
    // The input buffer in place of the screen: it takes no cells.
    Platforms::ConsoleWindow window(in, info, keys);
    Console::start(window);
    write("x");
    Console::DELAY(0);
  });
  EXPECT_EQ(r.exit_code, 101);
}

}  // namespace
