#include "console_modes.h"

#include <atomic>

namespace ConsoleModes {
namespace {

HANDLE g_input = nullptr;
DWORD g_found = 0;
std::atomic<bool> g_taken{false};

BOOL WINAPI on_control(DWORD) {
  restore_found_mode();
  return FALSE;  // the console's own handling ends the program, with its status
}

}  // namespace

void enter_program_mode(HANDLE input) {
  DWORD found = 0;
  if (!GetConsoleMode(input, &found) || (found & ENABLE_VIRTUAL_TERMINAL_INPUT) == 0) return;
  g_input = input;
  g_found = found;
  SetConsoleCtrlHandler(on_control, TRUE);
  // Marked before the change: a Ctrl+C in between gives back a mode that was never changed.
  g_taken = true;
  SetConsoleMode(input, found & ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_INPUT));
}

void restore_found_mode() {
  if (g_taken.exchange(false)) SetConsoleMode(g_input, g_found);
}

}  // namespace ConsoleModes
