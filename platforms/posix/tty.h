// The POSIX terminal's modes: the settings taken at start-up and the program's input mode, the
// scroll region the screen may set, and the signals. One restore path gives all of it back, on
// the normal end, the error stop, every ending signal and while stopped by Ctrl+Z.
#pragma once

#include <termios.h>

#include <cstdint>

namespace Tty {

// What standard output is to the program: the terminal screen it draws on (no output processing,
// its size watched, a scroll region to reset), or plain text that goes elsewhere.
enum class Output { Screen, Text };

// Puts the program's mode in force on the terminals among standard input (keys one at a time, no
// echo, no translation, Ctrl+C still interrupts) and a screen output, and installs the signal
// handlers.
void enter_program_mode(bool input_tty, Output output);

// A key's character that the user's settings make a signal (the interrupt, quit and suspend
// characters, with ISIG on): where the terminal has not raised the signal, raises it as the
// terminal would, and returns true; the key is then no key. The terminal raises none for a key
// that a keyboard protocol encodes (`from_protocol`: an earlier program left one on), and none
// at all on a terminal that is not the program's controlling one (started through setsid, or by
// a service manager): there the program's mode takes the keys' signals over.
bool signal_key(uint8_t ch, bool from_protocol);

// Standard input has ended, or the screen refused output. On a terminal that has hung up (its
// window closed) the run ends as on its controlling terminal: by SIGHUP. A terminal that is not
// the program's controlling one sends none, only failed reads and writes, so the program raises
// it (on the controlling one it may come just after the failure). Where SIGHUP is ignored
// (nohup), the run goes on as before: with the end of the input, or the refused output's error.
void input_ended();
void output_refused();

// Everything back as found: the scroll region reset, then the settings. Async-signal-safe; does
// nothing when nothing is in force.
void restore_found_settings();

// The end: gives everything back for good. No handler takes the terminal again afterwards.
void restore_for_good();

// The screen may have a scroll region in force, which restore_found_settings resets: set before the
// region is sent, cleared only after its reset has been sent.
void mark_scroll_region(bool active);

// Every change of the terminal's settings goes through this call (tcsetattr by default), so
// that a test can put its own in place: one that raises a signal in the middle of a change.
using SetSettings = int (*)(int fd, int when, const termios* settings);
void set_settings_call(SetSettings call);

// Set by the handlers, taken (and cleared) by the screen at its next output or key wait.
bool take_resized();    // the terminal changed its size
bool take_continued();  // the program was stopped and continued: the screen may have changed

}  // namespace Tty
