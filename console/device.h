// The narrow interface between the console and the device under it: a rectangle of cells with a
// cursor, and a queue of input events. Each system's devices implement it (the terminal screen,
// the plain transcript, the Windows console window); tests use an in-memory screen. Coordinates
// are 1-based columns and rows of the whole screen.
#pragma once

#include <cstdint>

namespace Console {

// Modifier keys held during a key event.
enum Modifier : uint8_t { kShift = 1, kCtrl = 2, kLeftAlt = 4, kRightAlt = 8 };

struct InputEvent {
  // Reply: what a terminal sends of its own besides mouse and focus reports: the reply to a query
  // (another program's), the start and end marks of a paste.
  enum class Kind : uint8_t { Key, Mouse, Focus, Resize, Menu, Reply };
  Kind kind = Kind::Key;
  bool down = true;       // a press; false for a release
  uint16_t vk = 0;        // virtual-key code
  uint8_t ch = 0;         // the character, code page 852; 0 for a key without one
  uint8_t scan = 0;       // PC keyboard scan code (set 1)
  bool enhanced = false;  // cursor and editing keys beside the letter block, keypad Enter and /
  uint8_t mods = 0;       // Modifier bits
  uint16_t repeat = 1;
};

struct ScreenInfo {
  uint32_t left, top, right, bottom;  // the visible window, inclusive
  uint8_t attr;                       // the current cell attribute
  uint32_t cursor_x, cursor_y;
};

// A device under the console. The text window is the visible window that screen_info() gives at
// start-up; the console writes only inside it, and clears and scrolls only the whole of it.
class Device {
 public:
  virtual ~Device() = default;

  virtual ScreenInfo screen_info() = 0;
  // The cursor where the console has put it (or where the device found it), kept here once for
  // every device; a device that shows the cursor, or follows it, adds that to set_cursor.
  void get_cursor(uint32_t& x, uint32_t& y) const {
    x = cursor_x_;
    y = cursor_y_;
  }
  uint32_t cursor_x() const { return cursor_x_; }
  uint32_t cursor_y() const { return cursor_y_; }
  virtual void set_cursor(uint32_t x, uint32_t y) {
    cursor_x_ = x;
    cursor_y_ = y;
  }
  // Blanks (0x20) in `attr` on every cell of the text window.
  virtual void clear_window(uint8_t attr) = 0;
  // Places `n` characters on consecutive cells of row y (a row of the window) from column x, each
  // in `attr`; what would pass the window's right edge is cut off.
  virtual void write_run(uint32_t x, uint32_t y, const char* chars, uint32_t n, uint8_t attr) = 0;
  // Moves the text window's rows up by one row; its first row is discarded and its bottom row
  // becomes blanks in `attr`.
  virtual void scroll_window_up(uint8_t attr) = 0;

  // Takes the next input event without waiting; false when none is ready.
  virtual bool read_event(InputEvent& e) = 0;
  // Returns when read_event may have something new. Everything written is visible meanwhile.
  virtual void wait_for_input() = 0;
  virtual void sleep_ms(uint32_t ms) = 0;

  // The console ends: show what is pending and give the device back as it was found. What comes
  // after it (the rest of the output at the end of the run) is shown at once.
  virtual void shutdown() = 0;

 protected:
  uint32_t cursor_x_ = 1, cursor_y_ = 1;
};

// Where keys come from when they do not come with the screen: standard input's bytes, or the key
// events of a console beside a redirected output.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next input event without waiting; false when none is ready.
  virtual bool read_event(InputEvent& e) = 0;
  // Returns when read_event may have something new (or earlier: callers ask again).
  virtual void wait() = 0;
};

}  // namespace Console
