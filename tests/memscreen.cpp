/*
 * An in-memory screen for tests: a 1-based grid of cells with a window inside it, which the
 * console draws to, and a queue of input events that read_event takes from the front. The
 * console's wait for a key calls on_wait to supply one, and run_calls and waits count the calls so
 * tests can check them.
 */
#include "memscreen.h"

#include <gtest/gtest.h>

// A zero window edge means the buffer's edge, so MemScreen(10, 2) gets the window 1..10 by 1..2.
MemScreen::MemScreen(uint32_t cols, uint32_t rows, uint8_t attr, uint32_t left, uint32_t top,
                     uint32_t right, uint32_t bottom)
    : cols_(cols),
      rows_(rows),
      attr_(attr),
      left_(left ? left : 1),
      top_(top ? top : 1),
      right_(right ? right : cols),
      bottom_(bottom ? bottom : rows),
      cells_(static_cast<size_t>(cols) * rows) {}

// A cell outside the buffer is a fault of the console's (a real screen would clip it or write
// past the end of a line): the test fails there, instead of reading or writing past the buffer.
bool MemScreen::inside(uint32_t x, uint32_t y) const {
  if (x >= 1 && x <= cols_ && y >= 1 && y <= rows_) return true;
  ADD_FAILURE() << "cell " << x << "," << y << " is outside the " << cols_ << "x" << rows_
                << " buffer";
  return false;
}

MemScreen::Cell& MemScreen::at(uint32_t x, uint32_t y) {
  static Cell outside;
  // A write outside the buffer goes to a scratch cell, reset on each use so that no earlier stray
  // write shows through.
  if (!inside(x, y)) return outside = Cell{};
  // Row-major and 1-based: in a 10-column buffer, cell (3, 2) is index 1 * 10 + 2 = 12.
  return cells_[static_cast<size_t>(y - 1) * cols_ + (x - 1)];
}

const MemScreen::Cell& MemScreen::cell(uint32_t x, uint32_t y) const {
  static const Cell outside;
  if (!inside(x, y)) return outside;
  return cells_[static_cast<size_t>(y - 1) * cols_ + (x - 1)];
}

std::string MemScreen::row(uint32_t y) const {
  std::string s;
  for (uint32_t x = 1; x <= cols_; ++x) s += cell(x, y).ch;
  return s;
}

void MemScreen::put_text(uint32_t x, uint32_t y, const std::string& s, uint8_t attr) {
  for (char c : s) at(x++, y) = {c, attr};
}

void MemScreen::type_char(uint8_t ch) {
  Console::InputEvent e;
  e.ch = ch;
  e.vk = ch;
  input.push_back(e);
}

Console::ScreenInfo MemScreen::screen_info() {
  return {left_, top_, right_, bottom_, attr_, cursor_x_, cursor_y_};
}

void MemScreen::clear_window(uint8_t attr) {
  for (uint32_t y = top_; y <= bottom_; ++y)
    for (uint32_t x = left_; x <= right_; ++x) at(x, y) = {' ', attr};
}

void MemScreen::write_run(uint32_t x, uint32_t y, const char* chars, uint32_t n, uint8_t attr) {
  ++run_calls;
  // The run is clipped at the window's right edge, not the buffer's.
  for (uint32_t i = 0; i < n && x + i <= right_; ++i) at(x + i, y) = {chars[i], attr};
}

void MemScreen::scroll_window_up(uint8_t attr) {
  // Rows are copied top to bottom, so each row is read before it is overwritten; the bottom row is
  // then blanked.
  for (uint32_t y = top_; y < bottom_; ++y)
    for (uint32_t x = left_; x <= right_; ++x) at(x, y) = at(x, y + 1);
  for (uint32_t x = left_; x <= right_; ++x) at(x, bottom_) = {' ', attr};
}

bool MemScreen::read_event(Console::InputEvent& e) {
  if (input.empty()) return false;
  e = input.front();
  input.pop_front();
  return true;
}

void MemScreen::wait_for_input() {
  ++waits;
  if (on_wait) {
    on_wait(*this);
  } else {
    // With no hook, the test fails and a '!' is queued, so the wait still ends with a key.
    ADD_FAILURE() << "key wait with no key queued";
    type_char('!');
  }
}
