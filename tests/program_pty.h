// The program itself on a new pseudo-terminal: started with a size and changes to its
// environment, fed keys, resized and signalled; its output, its end and the terminal's settings
// before and after are read here. The child is killed if a test leaves it running. Used by the
// tests and by bench/signal_stress.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <utility>
#include <vector>

struct ProgramOptions {
  unsigned short cols = 80, rows = 25;
  // "NAME=value" sets a variable, "-NAME" removes it; TERM is xterm unless changed here.
  std::vector<std::string> env;
  // Standard output a pipe of the test's instead of the terminal.
  bool output_to_pipe = false;
  // Arguments after the program's name (an interactive shell's options, say).
  std::vector<std::string> args;
  // The pseudo-terminal is the program's controlling terminal; false: a session of its own
  // without one, as setsid or a service manager starts a program on a terminal.
  bool controlling = true;
  // Control characters of the terminal's settings set before the program starts (VINTR, ...).
  std::vector<std::pair<int, unsigned char>> control_chars;
  // The program's address space in kilobytes (ulimit -v); 0 leaves it as it is.
  long address_space_kb = 0;
};

// The settings that matter to a program: every flag and control character.
bool same_settings(const termios& a, const termios& b);

class ProgramOnPty {
 public:
  ProgramOnPty(const std::string& bin, const ProgramOptions& options = {});
  ~ProgramOnPty();
  ProgramOnPty(const ProgramOnPty&) = delete;
  ProgramOnPty& operator=(const ProgramOnPty&) = delete;

  // Reads the output until it holds `text` (at `from` or after); false after `timeout_ms`.
  bool wait_for(const std::string& text, int timeout_ms = 10000, size_t from = 0);
  // Reads the output for `ms` milliseconds.
  void read_for(int ms);
  // Reads until `count` line feeds have come from the output pipe; false after the time-out.
  bool wait_for_lines(int count, int timeout_ms = 10000);
  void close_output_pipe();

  void send(const std::string& bytes);
  void resize(unsigned short cols, unsigned short rows);
  void signal(int sig);
  // The terminal goes away, as when its window is closed.
  void hang_up();
  // The terminal stops reading, as a frozen emulator does, and its output fills up: the
  // program's next write would wait.
  void stall();
  // The terminal reads again.
  void unstall() { reading_ = true; }
  // The wait status once the program has ended; -1 when it has not within `timeout_ms`.
  int wait_end(int timeout_ms = 10000);

  bool settings_unchanged() const;
  const std::string& output() const { return out_; }
  pid_t pid() const { return pid_; }

 private:
  void read_available(int wait_ms);

  pid_t pid_ = -1;
  int master_ = -1, slave_ = -1, pipe_ = -1;
  termios before_{};
  std::string out_;
  int status_ = -1;
  bool reading_ = true;
};
