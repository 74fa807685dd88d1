#include "console_window.h"

namespace Platforms {
namespace {

COORD cell(uint32_t x, uint32_t y) {
  return COORD{static_cast<SHORT>(x - 1), static_cast<SHORT>(y - 1)};
}

}  // namespace

ConsoleWindow::ConsoleWindow(HANDLE output, Console::KeySource& keys) : out_(output), keys_(keys) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(out_, &info);
  // The visible window, 0-based and inclusive, plus 1.
  start_.left = static_cast<uint32_t>(info.srWindow.Left) + 1;
  start_.top = static_cast<uint32_t>(info.srWindow.Top) + 1;
  start_.right = static_cast<uint32_t>(info.srWindow.Right) + 1;
  start_.bottom = static_cast<uint32_t>(info.srWindow.Bottom) + 1;
  start_.attr = static_cast<uint8_t>(info.wAttributes & 0xFF);
  start_.cursor_x = static_cast<uint32_t>(info.dwCursorPosition.X) + 1;
  start_.cursor_y = static_cast<uint32_t>(info.dwCursorPosition.Y) + 1;
  cursor_x_ = start_.cursor_x;
  cursor_y_ = start_.cursor_y;
}

Console::ScreenInfo ConsoleWindow::screen_info() {
  return start_;
}

void ConsoleWindow::get_cursor(uint32_t& x, uint32_t& y) {
  x = cursor_x_;
  y = cursor_y_;
}

void ConsoleWindow::set_cursor(uint32_t x, uint32_t y) {
  cursor_x_ = x;
  cursor_y_ = y;
  cursor_moved_ = true;
}

void ConsoleWindow::show_cursor() {
  if (!cursor_moved_) return;
  cursor_moved_ = false;
  SetConsoleCursorPosition(out_, cell(cursor_x_, cursor_y_));
}

void ConsoleWindow::wait_for_input() {
  show_cursor();
  keys_.wait();
}

void ConsoleWindow::sleep_ms(uint32_t ms) {
  show_cursor();
  Sleep(ms);
}

void ConsoleWindow::fill_rect(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                              uint8_t attr) {
  const DWORD width = right - left + 1;
  for (uint32_t y = top; y <= bottom; ++y) {
    DWORD done = 0;
    FillConsoleOutputAttribute(out_, attr, width, cell(left, y), &done);
    FillConsoleOutputCharacterW(out_, L' ', width, cell(left, y), &done);
  }
}

void ConsoleWindow::write_run(uint32_t x, uint32_t y, const char* chars, uint32_t n, uint8_t attr) {
  // Nothing goes outside the window: a run is cut at its right edge.
  if (x > start_.right || y < start_.top || y > start_.bottom) return;
  if (n > start_.right - x + 1) n = start_.right - x + 1;
  if (n == 0) return;
  wchar_t wide[512];
  while (n > 0) {
    const uint32_t take = n < 512 ? n : 512;
    const int nw = MultiByteToWideChar(852, 0, chars, static_cast<int>(take), wide, 512);
    DWORD done = 0;
    WriteConsoleOutputCharacterW(out_, wide, static_cast<DWORD>(nw), cell(x, y), &done);
    FillConsoleOutputAttribute(out_, attr, take, cell(x, y), &done);
    chars += take;
    x += take;
    n -= take;
  }
}

void ConsoleWindow::scroll_up(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                              uint8_t attr) {
  const SMALL_RECT moved{static_cast<SHORT>(left - 1), static_cast<SHORT>(top),
                         static_cast<SHORT>(right - 1), static_cast<SHORT>(bottom - 1)};
  const SMALL_RECT clip{static_cast<SHORT>(left - 1), static_cast<SHORT>(top - 1),
                        static_cast<SHORT>(right - 1), static_cast<SHORT>(bottom - 1)};
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = attr;
  ScrollConsoleScreenBufferW(out_, &moved, &clip, cell(left, top), &blank);
}

}  // namespace Platforms
