// The one written record of the whole run, tests/data/transcript.txt: the program's text as it
// writes it without a terminal, with a line "⌨" wherever the program waits for a key. Every
// test reads the deal's screens, texts and key counts from here (the shell's tests through
// tests/e2e/deal.sh, the page's through tests/web/record.mjs), so that a new page or a changed
// text is a change of the program, this record and the README. transcript_test holds the record
// against the program, and its steps against the deal's tables.
#pragma once

#include <string>
#include <vector>

namespace DealRecord {

// The mark of a key wait: a line of its own in the record, never in the program's text.
inline constexpr const char* kWaitMark = "\xe2\x8c\xa8";  // U+2328 KEYBOARD

// The program's text, the marks left out: what `kartyas </dev/null` writes (UTF-8).
const std::string& text();

// How many keys a whole run takes: one for each wait.
int key_waits();

// The lines the program writes before wait `w` (1-based) that it had not written before wait
// w - 1: what key w - 1 brings. A new page starts with its form feed.
std::vector<std::string> lines_before(int w);

// The first line key w - 1 brings (w >= 2): what a test waits for after that key.
std::string first_new_line(int w);

// The last line with text before wait w (a form feed taken off, as the shell's and the page's
// readers take it): what a test waits for on the way to wait w.
std::string last_line(int w);

// The last line key w - 1 brings that was never written before: a sure sign of that key, also in
// a window too small for the first.
std::string last_new_line(int w);

// The rows of a window of `rows` rows at wait w, as a run that was never disturbed leaves it:
// the page so far scrolled so that the cursor's empty row is the last, or from the top with
// blank rows below; trailing blanks removed; the lines not cut (the window is wide enough).
std::vector<std::string> window_at(int w, int rows);

}  // namespace DealRecord
