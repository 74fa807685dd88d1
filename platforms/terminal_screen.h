// The terminal screen: the platform on a terminal with cursor addressing (a POSIX terminal, the
// web page's terminal). The text window is the terminal's size at start-up, at its top-left; a
// copy of the window's cells lets a resized or continued terminal be drawn again exactly. It
// reaches the terminal only through a TerminalPort, so tests drive it with sizes and events.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "device.h"
#include "outbuf.h"

namespace Platforms {

// What the terminal screen needs of the terminal behind it: where its bytes go, its size now,
// and word of what happened to it meanwhile.
class TerminalPort : public ByteSink {
 public:
  // The terminal's size now; false when it cannot tell.
  virtual bool size(uint32_t& cols, uint32_t& rows) = 0;
  // Taken, and cleared, at the screen's next output or key wait:
  virtual bool take_resized() = 0;    // the terminal may have changed its size
  virtual bool take_continued() = 0;  // the program was stopped and has continued
  // A scroll region may be in force, which the way out must reset: set before the region is
  // sent, cleared only after its reset has been sent.
  virtual void mark_scroll_region(bool set) = 0;
  // The end: the terminal given back as it was found, for good.
  virtual void restore_for_good() = 0;
};

class TerminalScreen final : public Console::Device {
 public:
  TerminalScreen(TerminalPort& port, Console::KeySource& keys);

  Console::ScreenInfo screen_info() override;
  void set_cursor(uint32_t x, uint32_t y) override;
  void clear_window(uint8_t attr) override;
  void write_run(uint32_t x, uint32_t y, const char* chars, uint32_t n, uint8_t attr) override;
  void scroll_window_up(uint8_t attr) override;
  bool read_event(Console::InputEvent& e) override;
  void wait_for_input() override;
  void sleep_ms(uint32_t ms) override;
  void shutdown() override;

 private:
  void append(std::string_view s) { out_.append(s); }
  void append_number(uint32_t n);
  void append_cursor_position(uint32_t row, uint32_t col);
  void set_region(bool window_rows);

  void begin_output();
  void show();
  void take_signals();
  void redraw();
  void move_to(uint32_t x, uint32_t y);
  // The terminal holds the whole window.
  bool holds_window() const { return term_cols_ >= cols_ && term_rows_ >= rows_; }
  char* row_cells(uint32_t y) { return cells_.get() + static_cast<size_t>(y - 1) * cols_; }

  TerminalPort& port_;
  Console::KeySource& keys_;
  OutBuffer out_;

  uint32_t cols_ = 80, rows_ = 25;            // the window: the terminal at start-up
  uint32_t term_cols_ = 80, term_rows_ = 25;  // the terminal now
  std::unique_ptr<char[]> cells_;             // the window's characters, code page 852; set up once
  bool region_ = false;                       // a scroll region keeps line feeds inside the window
  bool port_region_ = false;                  // what the port was last told of the region
  bool redraw_ = false;                       // the terminal must be drawn again from the cells
  uint32_t top_ = 1;                          // a smaller terminal shows the window from this row

  bool drawn_ = false;            // anything sent at all: until then the cursor stays where it was
  uint32_t at_x_ = 1, at_y_ = 1;  // where the terminal's cursor stands
  bool cursor_known_ = false;
};

}  // namespace Platforms
