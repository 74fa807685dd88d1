// A terminal for the terminal screen's tests: it records every byte the screen writes and shows
// them as a terminal emulator would, on a grid of cells, for the few sequences a terminal screen
// may send (cursor position, clear, scroll region, save and restore of the cursor, CR, LF and
// UTF-8 text with the wrap at the right edge), and for the modes an earlier program may leave
// that move where rows land (origin mode, left and right margins) or change what letters look
// like (DEC line drawing in G0 or G1, Shift Out and In). Anything else it meets is recorded as
// unknown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terminal_screen.h"

// The keys beside a recorded terminal: none, and a wait that returns at once.
class NoKeys final : public Console::KeySource {
 public:
  bool read_event(Console::InputEvent&) override { return false; }
  void wait() override {}
};

class VtTerminal final : public Platforms::TerminalPort {
 public:
  VtTerminal(uint32_t cols, uint32_t rows);

  // ---- TerminalPort
  bool write(const char* data, size_t n) override;
  bool size(uint32_t& cols, uint32_t& rows) override;
  bool take_resized() override;
  bool take_continued() override;
  void mark_scroll_region(bool set) override;
  void restore_for_good() override { released = true; }

  // ---- What a person sees
  // Row y (1-based) as text: UTF-8, one character per cell, trailing blanks kept.
  std::string row(uint32_t y) const;
  // Every row, trailing blanks removed, one line each.
  std::string screen() const;
  uint32_t cursor_x() const { return cx_; }
  uint32_t cursor_y() const { return cy_; }
  // The scroll region's rows; the whole screen when none is set.
  uint32_t region_top() const { return top_; }
  uint32_t region_bottom() const { return bottom_; }

  // ---- What happens to the terminal meanwhile
  // The terminal gets a new size (content kept at the top-left) and tells the program.
  void resize(uint32_t cols, uint32_t rows);
  // The program is stopped, the shell writes `text` at the cursor (resetting the scroll region,
  // as the program's way out does), and the program continues.
  void stop_and_continue(const std::string& text);
  // Bytes an earlier program wrote: shown, and not recorded as the program's.
  void earlier_program(const std::string& text);

  std::string bytes;                 // everything written, in order
  std::vector<std::string> log;      // "region on at N" / "region off at N": N bytes written then
  std::vector<std::string> unknown;  // sequences the model does not know
  bool refuse = false;               // write() refuses the bytes
  bool released = false;

 private:
  void feed(uint8_t b);
  void escape(const std::string& seq);
  void put(const std::string& ch);
  static std::string line_drawing(uint8_t b);
  void line_feed();
  void clear();
  void home();

  uint32_t cols_, rows_;
  std::vector<std::vector<std::string>> cells_;
  uint32_t cx_ = 1, cy_ = 1;
  bool wrap_pending_ = false;
  uint32_t top_ = 1, bottom_;
  bool origin_ = false;        // cursor addresses count from the region's corner
  bool margins_mode_ = false;  // left and right margins may be set
  uint32_t left_ = 1, right_;
  uint32_t saved_x_ = 1, saved_y_ = 1;
  bool line_drawing_[2] = {false, false};  // G0 and G1 hold DEC line drawing
  int shifted_ = 0;                        // the set in use: 0 (Shift In) or 1 (Shift Out)
  bool resized_ = false, continued_ = false;
  std::string esc_;  // an escape sequence being read
  bool in_escape_ = false;
  std::string utf8_;  // a character being read
};
