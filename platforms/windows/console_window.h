// The Windows console screen: the platform when standard output is a console screen buffer whose
// window can be read. The text window is the buffer's visible window at start-up. A copy of the
// window's cells (read at start-up) takes every write, clear and scroll; the rows that changed go
// to the console with one call before every key wait, delay and the end.
#pragma once

#include <windows.h>

#include <memory>

#include "device.h"

namespace Platforms {

class ConsoleWindow final : public Console::Device {
 public:
  // `info` is the buffer's state as GetConsoleScreenBufferInfo read it.
  ConsoleWindow(HANDLE output, const CONSOLE_SCREEN_BUFFER_INFO& info, Console::KeySource& keys);

  // The copy of the window's cells could be set up.
  bool usable() const { return cells_ != nullptr; }

  Console::ScreenInfo screen_info() override;
  void set_cursor(uint32_t x, uint32_t y) override;
  void clear_window(uint8_t attr) override;
  void write_run(uint32_t x, uint32_t y, const char* chars, uint32_t n, uint8_t attr) override;
  void scroll_window_up(uint8_t attr) override;
  bool read_event(Console::InputEvent& e) override { return keys_.read_event(e); }
  void wait_for_input() override;
  void sleep_ms(uint32_t ms) override;
  // The console's input mode back as found (console_modes.h); the last page stays.
  void shutdown() override;

 private:
  // The changed rows to the console in one call, then the cursor where the console put it. A
  // console that refuses the cells ends the program through the error stop (101).
  void show();
  void changed(uint32_t top, uint32_t bottom);
  CHAR_INFO* cell(uint32_t x, uint32_t y);
  // The attribute of a cell the console writes in `attr`: its colours, with the rest of the
  // console's own attribute (underline, reverse video, grid lines) as found.
  WORD cell_attr(uint8_t attr) const { return static_cast<WORD>(attr | attr_rest_); }
  // The window's rows from `top` to `bottom` to the console, where its buffer has them; false
  // when the console refused them.
  bool write_rows(uint32_t top, uint32_t bottom, bool& clipped);
  // After the buffer has changed its size under the window (another program shrank it): the
  // window moves into it, as on a smaller console at start-up.
  void follow_buffer();
  // After the console has ended, what still comes is shown at once.
  void show_if_ended();

  HANDLE out_;
  Console::KeySource& keys_;
  Console::ScreenInfo start_{};
  uint32_t cols_ = 0, rows_ = 0;
  WORD attr_rest_ = 0;
  // Where the window lies in the buffer: its cells' buffer columns and rows are these less than
  // the console's; 0 until the buffer shrinks under it.
  uint32_t shift_x_ = 0, shift_y_ = 0;
  std::unique_ptr<CHAR_INFO[]> cells_;             // the window's cells; set up once
  wchar_t unicode_[256];                           // code page 852 to the console's characters
  uint32_t changed_top_ = 0, changed_bottom_ = 0;  // rows of the window, 1-based; 0: none
  // Only the console moves the cursor while the program runs: it is placed on the screen with
  // the cells.
  bool cursor_moved_ = false;
  bool refused_ = false;
  bool shut_down_ = false;
};

}  // namespace Platforms
