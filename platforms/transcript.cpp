#include "transcript.h"

#include "os.h"

namespace Platforms {
namespace {

// Wide enough for every line of the program; nothing is cut.
constexpr uint32_t kColumns = 255;
constexpr uint32_t kRows = 25;

}  // namespace

Console::ScreenInfo Transcript::screen_info() {
  return {1, 1, kColumns, kRows, 0x07, cursor_x_, cursor_y_};
}

void Transcript::set_cursor(uint32_t x, uint32_t y) {
  Device::set_cursor(x, y);
  newlines_to(y);
}

void Transcript::clear_window(uint8_t) {
  if (wrote_any_) out_.append("\f");
  line_ = 1;
}

void Transcript::write_run(uint32_t, uint32_t y, const char* chars, uint32_t n, uint8_t) {
  newlines_to(y);
  out_.append_cp852(chars, n);
  if (n > 0) wrote_any_ = true;
}

// The rows above have been written already; the text goes on below them.
void Transcript::scroll_window_up(uint8_t) {
  --line_;
}

bool Transcript::read_event(Console::InputEvent& e) {
  return keys_.read_event(e);
}

void Transcript::wait_for_input() {
  out_.emit();
  keys_.wait();
}

void Transcript::sleep_ms(uint32_t ms) {
  if (ms == 0) return;
  out_.emit();
  Os::sleep_ms(ms);
}

// The keyboard first: the text's last write may wait on a full pipe, and the keyboard must not
// wait for it.
void Transcript::shutdown() {
  if (restore_keyboard_ != nullptr) restore_keyboard_();
  out_.write_through();
}

void Transcript::newlines_to(uint32_t y) {
  while (line_ < static_cast<int64_t>(y)) {
    out_.append(line_end_);
    ++line_;
    wrote_any_ = true;
  }
}

}  // namespace Platforms
