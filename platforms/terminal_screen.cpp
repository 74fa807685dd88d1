#include "terminal_screen.h"

#include <cstring>
#include <new>

#include "escapes.h"
#include "os.h"

namespace Platforms {
namespace {

using Escapes::kClearScreen;
using Escapes::kCursorHome;
using Escapes::kEarlierModesReset;
using Escapes::kWholeScreenScrolls;

uint32_t smaller(uint32_t a, uint32_t b) {
  return a < b ? a : b;
}

}  // namespace

TerminalScreen::TerminalScreen(TerminalPort& port, Console::KeySource& keys)
    : port_(port), keys_(keys), out_(port) {
  port_.size(cols_, rows_);
  term_cols_ = cols_;
  term_rows_ = rows_;
  // A terminal too large for a copy of its cells (20000 by 20000 in a small address space): the
  // window shrinks, its rows first, until the copy fits, and the deal goes on in it at the
  // terminal's top-left, as on a terminal grown after start-up.
  for (;;) {
    cells_.reset(new (std::nothrow) char[static_cast<size_t>(cols_) * rows_]);
    if (cells_ || (cols_ == 1 && rows_ == 1)) break;
    if (rows_ > 1) {
      rows_ = (rows_ + 1) / 2;
    } else {
      cols_ = (cols_ + 1) / 2;
    }
  }
  if (cells_) std::memset(cells_.get(), ' ', static_cast<size_t>(cols_) * rows_);
}

Console::ScreenInfo TerminalScreen::screen_info() {
  return {1, 1, cols_, rows_, 0x07, cursor_x_, cursor_y_};
}

void TerminalScreen::set_cursor(uint32_t x, uint32_t y) {
  Device::set_cursor(x, y);
  // A smaller terminal follows the cursor.
  if (!holds_window() && (y < top_ || y >= top_ + term_rows_)) redraw_ = true;
}

void TerminalScreen::clear_window(uint8_t) {
  if (cells_) std::memset(cells_.get(), ' ', static_cast<size_t>(cols_) * rows_);
  begin_output();
  if (holds_window() && !redraw_) {
    append(kCursorHome);
    append(kClearScreen);
    at_x_ = at_y_ = 1;
    cursor_known_ = true;
  } else {
    redraw_ = true;
  }
}

void TerminalScreen::write_run(uint32_t x, uint32_t y, const char* chars, uint32_t n, uint8_t) {
  begin_output();
  if (x <= cols_ && y >= 1 && y <= rows_) {
    // Nothing goes outside the window: a run is cut at its right edge.
    const uint32_t fit = smaller(n, cols_ - x + 1);
    if (cells_) std::memcpy(row_cells(y) + (x - 1), chars, fit);
    if (holds_window() && !redraw_) {
      move_to(x, y);
      out_.append_cp852(chars, fit);
      at_x_ = x + fit;  // past the right edge: the terminal waits to wrap
    } else {
      redraw_ = true;
    }
  }
}

void TerminalScreen::scroll_window_up(uint8_t) {
  begin_output();
  if (cells_) {
    std::memmove(cells_.get(), row_cells(2), static_cast<size_t>(cols_) * (rows_ - 1));
    std::memset(row_cells(rows_), ' ', cols_);
  }
  if (holds_window() && !redraw_) {
    // A line feed on the window's bottom row scrolls the window: the whole screen, or the
    // scroll region of the window's rows on a taller terminal.
    if (term_rows_ > rows_ && !region_) set_region(true);
    if (!cursor_known_ || at_y_ != rows_) {
      append_cursor_position(rows_, 1);
      at_x_ = 1;
      at_y_ = rows_;
      cursor_known_ = true;
    }
    append("\n");
  } else {
    redraw_ = true;
  }
}

bool TerminalScreen::read_event(Console::InputEvent& e) {
  return keys_.read_event(e);
}

void TerminalScreen::wait_for_input() {
  show();
  keys_.wait();  // a resize or a continue interrupts it; the console asks again after a show()
}

void TerminalScreen::sleep_ms(uint32_t ms) {
  if (ms == 0) return;
  show();
  Os::sleep_ms(ms);
}

void TerminalScreen::shutdown() {
  show();
  port_.restore_for_good();
  out_.write_through();
}

// ---- Output ----------------------------------------------------------------------------------

// Written digit by digit: the printf family would come into every program (the page's module
// too) for these two escapes alone.
void TerminalScreen::append_number(uint32_t n) {
  char digits[10];
  size_t first = sizeof digits;
  do {
    digits[--first] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  append(std::string_view(digits + first, sizeof digits - first));
}

void TerminalScreen::append_cursor_position(uint32_t row, uint32_t col) {
  append(Escapes::kCursorPosition);
  append_number(row);
  append(";");
  append_number(col);
  append("H");
}

// The window's rows scroll alone on a taller terminal; otherwise the whole screen scrolls. Either
// sequence homes the cursor.
void TerminalScreen::set_region(bool window_rows) {
  if (window_rows) {
    // Marked before it is sent: a reset of a region that never arrived does no harm.
    port_.mark_scroll_region(true);
    port_region_ = true;
    append(Escapes::kWindowRowsScroll);
    append_number(rows_);
    append("r");
  } else if (region_) {
    append(kWholeScreenScrolls);
  } else {
    return;
  }
  region_ = window_rows;
  cursor_known_ = false;
}

// The run's first output: until then the terminal keeps what it showed, its modes included.
void TerminalScreen::begin_output() {
  if (drawn_) return;
  drawn_ = true;
  append(kEarlierModesReset);
  region_ = false;
  cursor_known_ = false;
}

// Everything written so far, and the cursor where the console left it, on the terminal.
void TerminalScreen::show() {
  take_signals();
  if (redraw_) redraw();
  if (drawn_) {
    if (holds_window()) {
      move_to(cursor_x_, cursor_y_);
    } else {
      move_to(smaller(cursor_x_, term_cols_), cursor_y_ - top_ + 1);
    }
  }
  out_.emit();
  // The reset of a region is only marked done once it has been sent.
  if (!region_ && port_region_) {
    port_.mark_scroll_region(false);
    port_region_ = false;
  }
}

void TerminalScreen::take_signals() {
  const bool continued = port_.take_continued();
  const bool resized = port_.take_resized();
  if (continued) {
    // The shell had the terminal meanwhile: its lines are on the screen, the cursor is wherever
    // it left it, the scroll region was reset while stopped, and the size may have changed
    // without a word to a stopped program. The window is drawn again.
    cursor_known_ = false;
    region_ = false;
  }
  if (!continued && !resized) return;
  uint32_t c = term_cols_, r = term_rows_;
  const bool new_size = port_.size(c, r) && (c != term_cols_ || r != term_rows_);
  term_cols_ = c;
  term_rows_ = r;
  if ((continued || new_size) && drawn_ && cells_) redraw_ = true;
}

// The terminal anew from the window's cells. A terminal that holds the window shows exactly the
// window at its top-left and blanks around it; a smaller one shows the rows around the cursor,
// cut at its right edge.
void TerminalScreen::redraw() {
  redraw_ = false;
  out_.discard();  // what was queued is in the cells
  // The shell and its programs may have changed the modes while the program was stopped.
  append(kEarlierModesReset);
  region_ = false;
  set_region(holds_window() && term_rows_ > rows_);
  const uint32_t shown_rows = smaller(rows_, term_rows_);
  const uint32_t shown_cols = smaller(cols_, term_cols_);
  const uint32_t cursor_row = cursor_y_ < 1 ? 1 : smaller(cursor_y_, rows_);
  top_ = cursor_row > shown_rows ? cursor_row - shown_rows + 1 : 1;
  append(kCursorHome);
  append(kClearScreen);
  for (uint32_t i = 0; i < shown_rows; ++i) {
    const char* row = row_cells(top_ + i);
    uint32_t len = shown_cols;
    while (len > 0 && row[len - 1] == ' ') --len;
    if (len == 0) continue;
    append_cursor_position(i + 1, 1);
    out_.append_cp852(row, len);
  }
  cursor_known_ = false;
}

// ---- Cursor: moved only when the next output does not start where it stands ----------------

void TerminalScreen::move_to(uint32_t x, uint32_t y) {
  if (cursor_known_) {
    if (x == at_x_ && y == at_y_) return;
    if (x == 1 && y == at_y_) {
      append("\r");
    } else if (x == 1 && y == at_y_ + 1) {
      append("\r\n");
    } else if (x == at_x_ && y == at_y_ + 1) {
      append("\n");
    } else {
      append_cursor_position(y, x);
    }
  } else {
    append_cursor_position(y, x);
  }
  at_x_ = x;
  at_y_ = y;
  cursor_known_ = true;
}

}  // namespace Platforms
