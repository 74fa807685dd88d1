// The console's input mode for the run. An earlier program may have left virtual-terminal input
// on, which makes the console report every key as the characters of an escape sequence (Up as
// ESC [ A): it is off while the program runs. The mode found is given back on every way out:
// the end and the error stop (the platform's shutdown), and Ctrl+C, Ctrl+Break and the closing
// of the console (a control handler that gives it back and leaves the rest to the console's own
// handling, so the program still ends with the console's status).
#pragma once

#include <windows.h>

namespace ConsoleModes {

// The program's input mode on `input`, a console input buffer; the mode found is kept.
void enter_program_mode(HANDLE input);

// The mode found, back. Safe to call twice, and from the console's control handler thread.
void restore_found_mode();

}  // namespace ConsoleModes
