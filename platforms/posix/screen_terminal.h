// The POSIX terminal screen: the platform when standard output is a terminal with cursor
// addressing. The text window is the terminal's size at start-up, at its top-left; a copy of the
// window's cells lets a resized terminal be drawn again exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "outbuf.h"
#include "platform.h"
#include "stdin_keys.h"

namespace Platforms {

class ScreenTerminal final : public Console::Platform {
 public:
  ScreenTerminal(const KeyDecoder::Config& keys, bool input_tty);

  Console::ScreenInfo screen_info() override;
  void get_cursor(uint32_t& x, uint32_t& y) override;
  void set_cursor(uint32_t x, uint32_t y) override;
  void fill_rect(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                 uint8_t attr) override;
  void write_run(uint32_t x, uint32_t y, const char* chars, uint32_t n, uint8_t attr) override;
  void scroll_up(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                 uint8_t attr) override;
  bool read_event(Console::InputEvent& e) override;
  void wait_for_input() override;
  void sleep_ms(uint32_t ms) override;
  void shutdown() override;

 private:
  void append(std::string_view s) { out_.append(s); }
  void append_converted(const char* chars, uint32_t n);
  void append_cursor_position(uint32_t row, uint32_t col);
  void set_region(bool whole_window_only);

  void show();
  void take_signals();
  void redraw();
  void move_to(uint32_t x, uint32_t y);
  // The terminal holds the whole window.
  bool fits() const { return term_cols_ >= cols_ && term_rows_ >= rows_; }
  char* row_cells(uint32_t y) { return cells_.get() + static_cast<size_t>(y - 1) * cols_; }
  void done_call();

  KeyInput::StdinKeys keys_;
  OutBuffer out_;

  uint32_t cols_ = 80, rows_ = 25;            // the window: the terminal at start-up
  uint32_t term_cols_ = 80, term_rows_ = 25;  // the terminal now
  std::unique_ptr<char[]> cells_;             // the window's characters, code page 852; set up once
  bool region_ = false;                       // a scroll region keeps line feeds inside the window
  bool redraw_ = false;                       // the terminal must be drawn again from the cells
  uint32_t top_ = 1;                          // a smaller terminal shows the window from this row

  bool drawn_ = false;  // anything sent at all: until then the cursor stays where it was
  bool shut_down_ = false;
  uint32_t want_x_ = 1, want_y_ = 1;  // where the console has put its cursor
  uint32_t at_x_ = 1, at_y_ = 1;      // where the terminal's cursor stands
  bool cursor_known_ = false;
};

}  // namespace Platforms
