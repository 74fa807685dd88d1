/*
 * Reads the recorded transcript once into a cached list of lines, then answers questions about it
 * by wait number. It can give the text without its marks, the number of key waits, the lines that
 * arrive between two waits, and the window as it would stand at a wait. Every query works on
 * lines() and finds wait w by counting mark lines with mark_of. A line that begins with a form
 * feed starts a new page.
 */
#include "deal_record.h"

#include <fstream>

namespace DealRecord {
namespace {

// The record's lines, the marks among them.
const std::vector<std::string>& lines() {
  // The function-local static reads the file on first use only. If the file cannot be opened,
  // getline fails at once and the list stays empty, so text() is empty and key_waits() is 0.
  static const std::vector<std::string> all = [] {
    std::vector<std::string> out;
    std::ifstream in(KARTYAS_DATA "/transcript.txt", std::ios::binary);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }();
  return all;
}

bool is_mark(const std::string& line) {
  return line == kWaitMark;
}

// The index in lines() of wait w's mark.
size_t mark_of(int w) {
  // With fewer than w marks, nothing matches and the loop ends at lines().size(). Callers then
  // take every line up to the end of the record.
  int seen = 0;
  for (size_t i = 0; i < lines().size(); ++i) {
    if (is_mark(lines()[i]) && ++seen == w) return i;
  }
  return lines().size();
}

}  // namespace

const std::string& text() {
  static const std::string all = [] {
    std::string out;
    for (const std::string& line : lines()) {
      if (!is_mark(line)) out += line + "\n";
    }
    return out;
  }();
  return all;
}

int key_waits() {
  int n = 0;
  for (const std::string& line : lines()) n += is_mark(line);
  return n;
}

std::vector<std::string> lines_before(int w) {
  const size_t end = mark_of(w);
  // Starts just past the mark of wait w - 1, or at the first line for w = 1. For w = 2, the result
  // is the lines between the first and second marks.
  const size_t start = w > 1 ? mark_of(w - 1) + 1 : 0;
  return {lines().begin() + static_cast<long>(start), lines().begin() + static_cast<long>(end)};
}

std::string first_new_line(int w) {
  const std::vector<std::string> l = lines_before(w);
  return l.empty() ? "" : l.front();
}

std::string last_line(int w) {
  for (size_t i = mark_of(w); i-- > 0;) {
    const std::string& line = lines()[i];
    // Walks backwards from wait w's mark and skips marks and empty lines. A leading form feed is
    // dropped, so a page's first line compares as plain text.
    if (!is_mark(line) && !line.empty()) return line[0] == '\f' ? line.substr(1) : line;
  }
  return "";
}

std::string last_new_line(int w) {
  // A fresh line counts as new only if no line before the mark of wait w - 1 equals it. The search
  // runs from the last fresh line back, so the latest such line wins.
  const size_t first = w > 1 ? mark_of(w - 1) : 0;
  const std::vector<std::string> fresh = lines_before(w);
  for (size_t i = fresh.size(); i-- > 0;) {
    bool seen = false;
    for (size_t j = 0; j < first && !seen; ++j) seen = lines()[j] == fresh[i];
    if (!seen && !fresh[i].empty()) return fresh[i];
  }
  return "";
}

std::vector<std::string> window_at(int w, int rows) {
  // The current page: from its form feed (dropped) or the start.
  std::vector<std::string> page;
  const size_t end = mark_of(w);
  for (size_t i = 0; i < end; ++i) {
    const std::string& line = lines()[i];
    if (is_mark(line)) continue;
    if (!line.empty() && line[0] == '\f') {
      page.clear();
      page.push_back(line.substr(1));
    } else {
      page.push_back(line);
    }
  }
  page.push_back("");  // the cursor's row
  std::vector<std::string> shown;
  // Example: a page of 7 lines plus the cursor's row gives 8 entries. With rows = 5, from is 3,
  // and the last five entries are shown.
  const size_t from = page.size() > static_cast<size_t>(rows) ? page.size() - rows : 0;
  for (size_t i = from; i < page.size(); ++i) {
    std::string row = page[i];
    while (!row.empty() && row.back() == ' ') row.pop_back();
    shown.push_back(row);
  }
  while (shown.size() < static_cast<size_t>(rows)) shown.push_back("");
  return shown;
}

}  // namespace DealRecord
