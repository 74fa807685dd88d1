#include "console_window.h"

#include <new>

#include "console_modes.h"
#include "cp852.h"
#include "system.h"

namespace Platforms {
namespace {

COORD cell_coord(uint32_t x, uint32_t y) {
  return COORD{static_cast<SHORT>(x - 1), static_cast<SHORT>(y - 1)};
}

uint32_t smaller(uint32_t a, uint32_t b) {
  return a < b ? a : b;
}

uint32_t larger(uint32_t a, uint32_t b) {
  return a > b ? a : b;
}

}  // namespace

ConsoleWindow::ConsoleWindow(HANDLE output, const CONSOLE_SCREEN_BUFFER_INFO& info,
                             Console::KeySource& keys)
    : out_(output), keys_(keys) {
  // The visible window, 0-based and inclusive, plus 1.
  start_.left = static_cast<uint32_t>(info.srWindow.Left) + 1;
  start_.top = static_cast<uint32_t>(info.srWindow.Top) + 1;
  start_.right = static_cast<uint32_t>(info.srWindow.Right) + 1;
  start_.bottom = static_cast<uint32_t>(info.srWindow.Bottom) + 1;
  start_.attr = static_cast<uint8_t>(info.wAttributes & 0xFF);
  // Not the lead and trail byte marks of double-byte characters, which belong to a cell.
  attr_rest_ = info.wAttributes & 0xFC00;
  start_.cursor_x = static_cast<uint32_t>(info.dwCursorPosition.X) + 1;
  start_.cursor_y = static_cast<uint32_t>(info.dwCursorPosition.Y) + 1;
  cursor_x_ = start_.cursor_x;
  cursor_y_ = start_.cursor_y;
  if (start_.right < start_.left || start_.bottom < start_.top) return;
  cols_ = start_.right - start_.left + 1;
  rows_ = start_.bottom - start_.top + 1;

  for (int c = 0; c < 256; ++c)
    unicode_[c] = static_cast<wchar_t>(Cp852::to_unicode(static_cast<uint8_t>(c)));
  cells_.reset(new (std::nothrow) CHAR_INFO[static_cast<size_t>(cols_) * rows_]);
  if (!cells_) return;
  // The window as it is: start-up draws nothing, and a row the program writes only in part keeps
  // the rest of what it showed.
  SMALL_RECT region = info.srWindow;
  const COORD size{static_cast<SHORT>(cols_), static_cast<SHORT>(rows_)};
  if (!ReadConsoleOutputW(out_, cells_.get(), size, COORD{0, 0}, &region)) {
    for (size_t i = 0; i < static_cast<size_t>(cols_) * rows_; ++i) {
      cells_[i].Char.UnicodeChar = L' ';
      cells_[i].Attributes = info.wAttributes;
    }
  }
}

Console::ScreenInfo ConsoleWindow::screen_info() {
  return start_;
}

void ConsoleWindow::set_cursor(uint32_t x, uint32_t y) {
  Device::set_cursor(x, y);
  cursor_moved_ = true;
  show_if_ended();
}

void ConsoleWindow::wait_for_input() {
  show();
  keys_.wait();
}

void ConsoleWindow::sleep_ms(uint32_t ms) {
  show();
  Sleep(ms);
}

void ConsoleWindow::shutdown() {
  show();
  ConsoleModes::restore_found_mode();
  shut_down_ = true;
}

// ---- The copy of the window's cells ----------------------------------------------------------
// Everything stays inside the window: a run is cut at its right edge.

CHAR_INFO* ConsoleWindow::cell(uint32_t x, uint32_t y) {
  return cells_.get() + static_cast<size_t>(y - start_.top) * cols_ + (x - start_.left);
}

void ConsoleWindow::changed(uint32_t top, uint32_t bottom) {
  changed_top_ = changed_top_ == 0 ? top : smaller(changed_top_, top);
  changed_bottom_ = larger(changed_bottom_, bottom);
}

void ConsoleWindow::clear_window(uint8_t attr) {
  CHAR_INFO* c = cells_.get();
  for (size_t i = 0; i < static_cast<size_t>(cols_) * rows_; ++i, ++c) {
    c->Char.UnicodeChar = L' ';
    c->Attributes = cell_attr(attr);
  }
  changed(start_.top, start_.bottom);
  show_if_ended();
}

void ConsoleWindow::write_run(uint32_t x, uint32_t y, const char* chars, uint32_t n, uint8_t attr) {
  if (x < start_.left || x > start_.right || y < start_.top || y > start_.bottom) return;
  n = smaller(n, start_.right - x + 1);
  if (n == 0) return;
  CHAR_INFO* c = cell(x, y);
  for (uint32_t i = 0; i < n; ++i, ++c) {
    c->Char.UnicodeChar = unicode_[static_cast<uint8_t>(chars[i])];
    c->Attributes = cell_attr(attr);
  }
  changed(y, y);
  show_if_ended();
}

void ConsoleWindow::scroll_window_up(uint8_t attr) {
  const size_t row = cols_;
  CHAR_INFO* first = cells_.get();
  for (size_t i = 0; i < row * (rows_ - 1); ++i) first[i] = first[i + row];
  CHAR_INFO* last = cell(start_.left, start_.bottom);
  for (size_t i = 0; i < row; ++i) {
    last[i].Char.UnicodeChar = L' ';
    last[i].Attributes = cell_attr(attr);
  }
  changed(start_.top, start_.bottom);
  show_if_ended();
}

// ---- To the console ----------------------------------------------------------------------------

void ConsoleWindow::show() {
  if (refused_) return;
  if (changed_top_ != 0) {
    const uint32_t top = changed_top_, bottom = changed_bottom_;
    changed_top_ = changed_bottom_ = 0;
    bool clipped = false;
    if (write_rows(top, bottom, clipped) && clipped) {
      follow_buffer();
      write_rows(start_.top, start_.bottom, clipped);
    }
  }
  if (cursor_moved_) {
    cursor_moved_ = false;
    // A cursor outside a buffer that has shrunk meanwhile cannot be placed; that refuses no text.
    SetConsoleCursorPosition(out_, cell_coord(cursor_x_ - shift_x_, cursor_y_ - shift_y_));
  }
}

// Whole rows of the window in one call. The console clips what lies outside its buffer now, so
// nothing wraps into the next row of a narrowed buffer; `clipped` tells that it did.
bool ConsoleWindow::write_rows(uint32_t top, uint32_t bottom, bool& clipped) {
  clipped = false;
  // What lies before the buffer's first row or column, once the window has moved up or left
  // in a shrunk buffer, has no place in it.
  top = larger(top, shift_y_ + 1);
  const uint32_t left = larger(start_.left, shift_x_ + 1);
  if (top > bottom || left > start_.right) return true;
  const SMALL_RECT asked{
      static_cast<SHORT>(left - 1 - shift_x_), static_cast<SHORT>(top - 1 - shift_y_),
      static_cast<SHORT>(start_.right - 1 - shift_x_), static_cast<SHORT>(bottom - 1 - shift_y_)};
  SMALL_RECT region = asked;
  const COORD size{static_cast<SHORT>(cols_), static_cast<SHORT>(bottom - top + 1)};
  const COORD from{static_cast<SHORT>(left - start_.left), 0};
  if (!WriteConsoleOutputW(out_, cell(start_.left, top), size, from, &region)) {
    // Never tried again: the error stop's own end comes back here.
    refused_ = true;
    Runtime::output_refused(__builtin_return_address(0));
    return false;
  }
  clipped = region.Left != asked.Left || region.Top != asked.Top || region.Right != asked.Right ||
            region.Bottom != asked.Bottom;
  return true;
}

void ConsoleWindow::follow_buffer() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(out_, &info)) return;
  const auto buffer_cols = static_cast<uint32_t>(info.dwSize.X);
  const auto buffer_rows = static_cast<uint32_t>(info.dwSize.Y);
  // The window's last row on the buffer's last; a buffer shorter than the window shows the rows
  // down to the cursor's. Columns the same way, down to the cursor's.
  const uint32_t last_row = rows_ <= buffer_rows ? start_.bottom : larger(cursor_y_, buffer_rows);
  const uint32_t last_col = cols_ <= buffer_cols ? start_.right : larger(cursor_x_, buffer_cols);
  shift_y_ = last_row > buffer_rows ? last_row - buffer_rows : 0;
  shift_x_ = last_col > buffer_cols ? last_col - buffer_cols : 0;
}

// After the console has stopped, what still comes is written at once.
void ConsoleWindow::show_if_ended() {
  if (shut_down_) show();
}

}  // namespace Platforms
