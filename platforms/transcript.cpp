#include "transcript.h"

#include "charset.h"
#include "os.h"
#include "outbuf.h"

namespace Platforms {
namespace {

// Wide enough for every line of the program; nothing is cut.
constexpr uint32_t kColumns = 255;
constexpr uint32_t kRows = 25;

OutBuffer g_out;

void append_converted(const char* chars, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i)
    g_out.append(Charset::from_cp852(static_cast<uint8_t>(chars[i])));
}

}  // namespace

Console::ScreenInfo Transcript::screen_info() {
  return {1, 1, kColumns, kRows, 0x07, x_, y_};
}

void Transcript::get_cursor(uint32_t& x, uint32_t& y) {
  x = x_;
  y = y_;
}

void Transcript::set_cursor(uint32_t x, uint32_t y) {
  x_ = x;
  y_ = y;
  newlines_to(y);
  done_call();
}

void Transcript::fill_rect(uint32_t, uint32_t top, uint32_t, uint32_t, uint8_t) {
  if (wrote_any_) g_out.append("\f");
  line_ = top;
  done_call();
}

void Transcript::write_run(uint32_t, uint32_t y, const char* chars, uint32_t n, uint8_t) {
  newlines_to(y);
  append_converted(chars, n);
  if (n > 0) wrote_any_ = true;
  done_call();
}

// The rows above have been written already; the text goes on below them.
void Transcript::scroll_up(uint32_t, uint32_t, uint32_t, uint32_t, uint8_t) {
  --line_;
  done_call();
}

bool Transcript::read_event(Console::InputEvent& e) {
  return keys_.read_event(e);
}

void Transcript::wait_for_input() {
  g_out.emit();
  keys_.wait();
}

void Transcript::sleep_ms(uint32_t ms) {
  if (ms == 0) return;
  g_out.emit();
  Os::sleep_ms(ms);
}

void Transcript::shutdown() {
  g_out.emit();
  shut_down_ = true;
}

void Transcript::newlines_to(uint32_t y) {
  while (line_ < static_cast<int64_t>(y)) {
    g_out.append("\n");
    ++line_;
    wrote_any_ = true;
  }
}

// After the console has stopped, what still comes is written at once.
void Transcript::done_call() {
  if (shut_down_) g_out.emit();
}

}  // namespace Platforms
