// Every escape sequence the program sends to a terminal, in one place: the terminal screen's
// drawing and the restore path's reset. Nothing else is sent: no colours, no cursor shape or
// visibility, no alternate screen, no mouse or keyboard modes, no queries.
#pragma once

#include <string_view>

namespace Escapes {

// What an earlier program may have left that changes where the rows land or what the letters
// look like, put right before the first output and every redraw: origin mode off (rows counted
// from the screen's top), left and right margins off (which drops them), the scroll region the
// whole screen (which homes the cursor), G0 the ASCII set and Shift In (a crashed full-screen
// program or a binary file on the screen can leave DEC line drawing, which turns lowercase
// letters into box pieces). None of them can be read back without a query, so the end leaves
// them so.
inline constexpr std::string_view kEarlierModesReset = "\x1b[?6l\x1b[?69l\x1b[r\x1b(B\x0f";
// The cursor to row 1, column 1.
inline constexpr std::string_view kCursorHome = "\x1b[H";
// Blanks the whole screen; the cursor stays.
inline constexpr std::string_view kClearScreen = "\x1b[2J";
// The scroll region reset to the whole screen; it homes the cursor.
inline constexpr std::string_view kWholeScreenScrolls = "\x1b[r";
// The same reset for the way out, with the cursor saved before and restored after, so that the
// last page keeps its cursor.
inline constexpr std::string_view kResetScrollRegionKeepCursor =
    "\x1b"
    "7\x1b[r\x1b"
    "8";
// With numbers, written in decimal where they are sent: kCursorPosition <row> ; <col> H places the
// cursor; kWindowRowsScroll <rows> r makes the window's rows the scroll region (and homes the
// cursor), so that the terminal's own line feed on the window's bottom row scrolls only the
// window.
inline constexpr std::string_view kCursorPosition = "\x1b[";
inline constexpr std::string_view kWindowRowsScroll = "\x1b[1;";

}  // namespace Escapes
