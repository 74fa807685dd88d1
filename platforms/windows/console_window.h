// The Windows console screen: the platform when standard output is a console. The text window is
// the screen buffer's visible window at start-up; cells are written with the console's own
// functions, the program's code page 852 converted to UTF-16 by the system.
#pragma once

#include <windows.h>

#include "platform.h"

namespace Platforms {

class ConsoleWindow final : public Console::Platform {
 public:
  ConsoleWindow(HANDLE output, Console::KeySource& keys);

  Console::ScreenInfo screen_info() override;
  void get_cursor(uint32_t& x, uint32_t& y) override;
  void set_cursor(uint32_t x, uint32_t y) override;
  void fill_rect(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                 uint8_t attr) override;
  void write_run(uint32_t x, uint32_t y, const char* chars, uint32_t n, uint8_t attr) override;
  void scroll_up(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                 uint8_t attr) override;
  bool read_event(Console::InputEvent& e) override { return keys_.read_event(e); }
  void wait_for_input() override;
  void sleep_ms(uint32_t ms) override;
  // The console's modes were never changed; the last page stays.
  void shutdown() override { show_cursor(); }

 private:
  // The console's cursor where the console put it last, before a wait or the end.
  void show_cursor();

  HANDLE out_;
  Console::KeySource& keys_;
  Console::ScreenInfo start_{};
  // Only the console moves the cursor while the program runs, so it is kept here and placed on
  // the screen before each wait: a statement costs its runs' calls and no more.
  uint32_t cursor_x_ = 1, cursor_y_ = 1;
  bool cursor_moved_ = false;
};

}  // namespace Platforms
