// The plain transcript: the platform when standard output is not a terminal (a file, a pipe, a
// terminal without cursor addressing). The text of the run in the locale's characters, the
// system's line end per line (a line feed, or CR LF on Windows) and a form feed per new page; no
// cursor, no screen.
#pragma once

#include "device.h"
#include "outbuf.h"

namespace Platforms {

class Transcript final : public Console::Device {
 public:
  // Restores a keyboard whose modes the program set (none: nullptr).
  using RestoreKeyboard = void (*)();

  Transcript(ByteSink& sink, Console::KeySource& keys, std::string_view line_end = "\n",
             RestoreKeyboard restore_keyboard = nullptr)
      : keys_(keys), out_(sink), line_end_(line_end), restore_keyboard_(restore_keyboard) {}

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
  void newlines_to(uint32_t y);

  Console::KeySource& keys_;
  OutBuffer out_;
  std::string_view line_end_;
  RestoreKeyboard restore_keyboard_;
  int64_t line_ = 1;        // the row the text has reached
  bool wrote_any_ = false;  // any text yet: no form feed before the first page
};

}  // namespace Platforms
