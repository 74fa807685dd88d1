// Runs a piece of code in a child process on a new pseudo-terminal: the terminal is its standard
// input and output and its controlling terminal. The parent keeps the terminal open, so it can
// compare the settings before the child started and after it ended.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>

#include "program_pty.h"  // same_settings

struct PtyResult {
  int exit_code = -1;  // -1 when the child was ended by a signal
  int signal = 0;
  termios before{};  // the settings the child found
  termios after{};   // the settings it left
  std::string out;   // what it wrote to the terminal
};

// `tweak` changes the terminal's settings before the child starts. The child runs `body`, then the
// normal end of the program if it returns.
PtyResult run_on_pty(const std::function<void(termios&)>& tweak, const std::function<void()>& body);
