/*
 * Emulates enough of a VT-style terminal for tests. Bytes given to write are kept whole in bytes
 * and fed one at a time through feed, which splits them into escape sequences, UTF-8 characters
 * and control bytes. These update a grid of one-character cells around a 1-based cursor. The
 * scroll region, margins, origin mode and pending wrap shared by put, line_feed and escape decide
 * where each character lands. Anything not understood is recorded in unknown instead of acted on.
 */
#include "vt_terminal.h"

#include <cstdlib>

// Each cell holds one character's bytes, blank to start; the region and right margin span the
// whole screen.
VtTerminal::VtTerminal(uint32_t cols, uint32_t rows)
    : cols_(cols),
      rows_(rows),
      cells_(rows, std::vector<std::string>(cols, " ")),
      bottom_(rows),
      right_(cols) {}

bool VtTerminal::write(const char* data, size_t n) {
  // With refuse set, nothing is recorded or drawn and the write reports failure.
  if (refuse) return false;
  bytes.append(data, n);
  for (size_t i = 0; i < n; ++i) feed(static_cast<uint8_t>(data[i]));
  return true;
}

bool VtTerminal::size(uint32_t& cols, uint32_t& rows) {
  cols = cols_;
  rows = rows_;
  return true;
}

// The flag is cleared on reading, so a resize is reported once.
bool VtTerminal::take_resized() {
  const bool r = resized_;
  resized_ = false;
  return r;
}

bool VtTerminal::take_continued() {
  const bool c = continued_;
  continued_ = false;
  return c;
}

// The byte count so far tells a test where in bytes the region was set or cleared.
void VtTerminal::mark_scroll_region(bool set) {
  log.push_back(std::string(set ? "region on" : "region off") + " at " +
                std::to_string(bytes.size()));
}

std::string VtTerminal::row(uint32_t y) const {
  std::string s;
  for (const std::string& c : cells_[y - 1]) s += c;
  return s;
}

// Trailing blanks are dropped, so an untouched row is an empty line.
std::string VtTerminal::screen() const {
  std::string s;
  for (uint32_t y = 1; y <= rows_; ++y) {
    std::string r = row(y);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    s += r + "\n";
  }
  return s;
}

// The overlap of old and new sizes is kept, and the region and margins go back to the whole
// screen. The cursor is pulled inside: column 100 becomes 80 on an 80-column resize.
void VtTerminal::resize(uint32_t cols, uint32_t rows) {
  std::vector<std::vector<std::string>> cells(rows, std::vector<std::string>(cols, " "));
  for (uint32_t y = 0; y < rows && y < rows_; ++y)
    for (uint32_t x = 0; x < cols && x < cols_; ++x) cells[y][x] = cells_[y][x];
  cells_ = cells;
  cols_ = cols;
  rows_ = rows;
  top_ = 1;
  bottom_ = rows;
  left_ = 1;
  right_ = cols;
  if (cx_ > cols) cx_ = cols;
  if (cy_ > rows) cy_ = rows;
  wrap_pending_ = false;
  resized_ = true;
}

// The region is reset first, so the text is drawn against the full screen.
void VtTerminal::stop_and_continue(const std::string& text) {
  top_ = 1;
  bottom_ = rows_;
  for (char c : text) feed(static_cast<uint8_t>(c));
  continued_ = true;
}

void VtTerminal::earlier_program(const std::string& text) {
  for (char c : text) feed(static_cast<uint8_t>(c));
}

// DEC's line-drawing set: 0x60 to 0x7E are a diamond, a checkerboard, symbols and box pieces;
// lowercase letters among them.
std::string VtTerminal::line_drawing(uint8_t b) {
  // Indexed by b - 0x60: 'q' (0x71) is entry 17, the horizontal line.
  static const char* const kGlyphs[] = {"◆", "▒", "␉", "␌", "␍", "␊", "°", "±", "␤", "␋", "┘",
                                        "┐", "┌", "└", "┼", "⎺", "⎻", "─", "⎼", "⎽", "├", "┤",
                                        "┴", "┬", "│", "≤", "≥", "π", "≠", "£", "·"};
  if (b < 0x60 || b > 0x7E) return std::string(1, static_cast<char>(b));
  return kGlyphs[b - 0x60];
}

void VtTerminal::home() {
  cx_ = origin_ ? left_ : 1;
  cy_ = origin_ ? top_ : 1;
  wrap_pending_ = false;
}

void VtTerminal::clear() {
  for (auto& r : cells_)
    for (auto& c : r) c = " ";
}

// At the region's bottom row the region scrolls, between the margins.
void VtTerminal::line_feed() {
  // Only rows top_ to bottom_, between the margins, move up; the cursor stays. Below the region
  // the cursor moves down until the last row.
  if (cy_ == bottom_) {
    for (uint32_t y = top_; y < bottom_; ++y)
      for (uint32_t x = left_; x <= right_; ++x) cells_[y - 1][x - 1] = cells_[y][x - 1];
    for (uint32_t x = left_; x <= right_; ++x) cells_[bottom_ - 1][x - 1] = " ";
  } else if (cy_ < rows_) {
    ++cy_;
  }
}

void VtTerminal::put(const std::string& ch) {
  // A character in the last column leaves the cursor there; only the next character wraps to the
  // left margin of the next line.
  if (wrap_pending_) {
    cx_ = left_;
    line_feed();
    wrap_pending_ = false;
  }
  cells_[cy_ - 1][cx_ - 1] = ch;
  if (cx_ == right_ || cx_ == cols_) {
    wrap_pending_ = true;
  } else {
    ++cx_;
  }
}

void VtTerminal::feed(uint8_t b) {
  if (in_escape_) {
    esc_ += static_cast<char>(b);
    const bool csi = esc_[0] == '[';
    const bool designation = esc_[0] == '(' || esc_[0] == ')';  // one more byte: the set
    // A designation ends one byte after ( or ), any other non-CSI escape after its first byte, and
    // a CSI at its first byte from 0x40 to 0x7E after the [.
    if (designation ? esc_.size() == 2 : !csi || (esc_.size() > 1 && b >= 0x40 && b <= 0x7E)) {
      in_escape_ = false;
      escape(esc_);
    }
    return;
  }
  if (!utf8_.empty() || b >= 0x80) {
    utf8_ += static_cast<char>(b);
    const auto lead = static_cast<uint8_t>(utf8_[0]);
    // The lead byte fixes the length: C3 A9 gives 2, so both bytes become one cell.
    const size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (utf8_.size() == len) {
      put(utf8_);
      utf8_.clear();
    }
    return;
  }
  switch (b) {
    case 0x1B:
      in_escape_ = true;
      esc_.clear();
      break;
    case '\r':
      // Carriage return goes to the left margin, or to column 1 when the cursor is left of it.
      cx_ = cx_ >= left_ ? left_ : 1;
      wrap_pending_ = false;
      break;
    case '\n':
      line_feed();
      break;
    case 0x0E:  // Shift Out
    case 0x0F:  // Shift In
      shifted_ = b == 0x0E ? 1 : 0;
      break;
    default:
      if (b >= 0x20) {
        put(line_drawing_[shifted_] ? line_drawing(b) : std::string(1, static_cast<char>(b)));
      } else {
        unknown.push_back("control " + std::to_string(b));
      }
  }
}

void VtTerminal::escape(const std::string& seq) {
  if (seq.size() == 2 && (seq[0] == '(' || seq[0] == ')')) {
    // ESC ( 0 makes G0 the line-drawing set and ESC ) 0 does so for G1; any other byte makes it
    // ordinary.
    line_drawing_[seq[0] == ')'] = seq[1] == '0';
    return;
  }
  if (seq == "7") {
    saved_x_ = cx_;
    saved_y_ = cy_;
    return;
  }
  if (seq == "8") {
    cx_ = saved_x_;
    cy_ = saved_y_;
    wrap_pending_ = false;
    return;
  }
  if (seq.empty() || seq[0] != '[') {
    unknown.push_back("ESC " + seq);
    return;
  }
  const char final = seq.back();
  const std::string params = seq.substr(1, seq.size() - 2);
  std::vector<uint32_t> p;
  // An empty parameter is kept as 0, and param takes 0 as absent: "[;5H" gives {0, 5}, row 1,
  // column 5.
  for (size_t i = 0; i <= params.size();) {
    const size_t semi = params.find(';', i);
    const std::string v =
        params.substr(i, semi == std::string::npos ? std::string::npos : semi - i);
    p.push_back(v.empty() ? 0 : static_cast<uint32_t>(std::atoi(v.c_str())));
    if (semi == std::string::npos) break;
    i = semi + 1;
  }
  auto param = [&](size_t i, uint32_t fallback) { return i < p.size() && p[i] ? p[i] : fallback; };
  if (params == "?6" && (final == 'h' || final == 'l')) {
    origin_ = final == 'h';
    home();
  } else if (params == "?69" && (final == 'h' || final == 'l')) {
    margins_mode_ = final == 'h';
    left_ = 1;
    right_ = cols_;
  } else if (final == 's' && margins_mode_) {
    left_ = param(0, 1);
    right_ = std::min(param(1, cols_), cols_);
    home();
  } else if (final == 'H') {
    // In origin mode positions count from the region's corner and stop at its edges: with top_ 5,
    // "[2H" gives row 6.
    cy_ = std::min(param(0, 1) + (origin_ ? top_ - 1 : 0), origin_ ? bottom_ : rows_);
    cx_ = std::min(param(1, 1) + (origin_ ? left_ - 1 : 0), origin_ ? right_ : cols_);
    wrap_pending_ = false;
  } else if (final == 'J' && params == "2") {
    clear();
  } else if (final == 'r') {
    top_ = param(0, 1);
    bottom_ = std::min(param(1, rows_), rows_);
    home();
  } else {
    unknown.push_back("CSI " + seq.substr(1));
  }
}
