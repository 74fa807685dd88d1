/*
 * Starts a program in a forked child on a fresh pseudo-terminal and drives it from the parent
 * through the master side. The constructor records the slave's settings in before_ before forking,
 * then makes the master (and the optional output pipe) non-blocking. read_available polls and
 * drains whatever is there into out_, and every waiting method loops on it in 10 ms steps, so the
 * child's output keeps flowing while a test waits. stall clears reading_ so polls only sleep;
 * unstall sets it again. The parent keeps the slave open so settings_unchanged can read it after
 * the child ends.
 */
#include "program_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "system_answers.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

ProgramOnPty::ProgramOnPty(const std::string& bin, const ProgramOptions& options) {
  winsize ws{};
  ws.ws_col = options.cols;
  ws.ws_row = options.rows;
  // On failure pid_ stays -1, so the destructor kills nothing and closes only descriptors that
  // were opened.
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
  if (!options.control_chars.empty()) {
    termios t{};
    tcgetattr(slave_, &t);
    // Set before before_ is taken, so the baseline for settings_unchanged already holds these
    // characters.
    for (const auto& [which, ch] : options.control_chars) t.c_cc[which] = ch;
    tcsetattr(slave_, TCSANOW, &t);
  }
  tcgetattr(slave_, &before_);
  int out[2] = {-1, -1};
  // A failed pipe returns before fork; master and slave are then closed by the destructor.
  if (options.output_to_pipe && pipe(out) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(master_);
    // The new session has no controlling terminal; TIOCSCTTY makes the slave one only when asked.
    setsid();
    if (options.controlling) ioctl(slave_, TIOCSCTTY, 0);
    if (options.address_space_kb > 0) {
      // Soft and hard limit alike, e.g. 1024 kB gives 1048576 bytes.
      const rlim_t bytes = static_cast<rlim_t>(options.address_space_kb) * 1024;
      const rlimit limit{bytes, bytes};
      setrlimit(RLIMIT_AS, &limit);
    }
    dup2(slave_, STDIN_FILENO);
    dup2(options.output_to_pipe ? out[1] : slave_, STDOUT_FILENO);
    dup2(slave_, STDERR_FILENO);
    // Closes the originals after dup2, skipping any that is already 0..2 or the unused -1.
    for (int fd : {slave_, out[0], out[1]}) {
      if (fd > STDERR_FILENO) close(fd);
    }
    // Ignored signals and the blocked mask survive exec, so both are reset to start the program
    // with defaults.
    for (int sig = 1; sig < NSIG; ++sig) std::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Set before options.env so an entry there can override TERM or remove it with "-TERM".
    setenv("TERM", "xterm", 1);
    for (const std::string& e : options.env) {
      if (e[0] == '-') {
        unsetenv(e.c_str() + 1);
      } else {
        // putenv keeps the pointer it is given, so the string is duplicated.
        putenv(strdup(e.c_str()));
      }
    }
    std::vector<char*> argv{const_cast<char*>(bin.c_str())};
    for (const std::string& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    // Reached only when execv fails.
    _exit(127);
  }
  // Non-blocking, so read loops end when nothing is left and send's write returns instead of
  // blocking.
  fcntl(master_, F_SETFL, O_NONBLOCK);
  if (options.output_to_pipe) {
    close(out[1]);
    pipe_ = out[0];
    fcntl(pipe_, F_SETFL, O_NONBLOCK);
  }
}

ProgramOnPty::~ProgramOnPty() {
  // status_ still -1 means wait_end never reaped the child.
  if (pid_ > 0 && status_ == -1) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {master_, slave_, pipe_}) {
    if (fd >= 0) close(fd);
  }
}

// The terminal's output (and the pipe's) as it comes; the program never blocks on a full one.
void ProgramOnPty::read_available(int wait_ms) {
  // While stalled the wait still passes but nothing is read, so the terminal's buffer stays full.
  if (!reading_) {
    poll(nullptr, 0, wait_ms);
    return;
  }
  pollfd p[2] = {{master_, POLLIN, 0}, {pipe_, POLLIN, 0}};
  poll(p, pipe_ >= 0 ? 2 : 1, wait_ms);
  char buf[4096];
  // Each descriptor is read until read returns 0 or -1 (nothing more for now).
  for (int fd : {master_, pipe_}) {
    if (fd < 0) continue;
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out_.append(buf, static_cast<size_t>(n));
  }
}

bool ProgramOnPty::wait_for(const std::string& text, int timeout_ms, size_t from) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (out_.size() < from || out_.find(text, from) == std::string::npos) {
    if (Clock::now() > end) return false;
    read_available(10);
  }
  return true;
}

void ProgramOnPty::read_for(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) read_available(10);
}

bool ProgramOnPty::wait_for_lines(int count, int timeout_ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int lines = 0;
    // Counts line feeds in all of out_, which holds bytes from the terminal and the pipe alike.
    for (char c : out_) lines += c == '\n';
    if (lines >= count) return true;
    if (Clock::now() > end) return false;
    read_available(10);
  }
}

void ProgramOnPty::close_output_pipe() {
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
}

void ProgramOnPty::send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // On the non-blocking master a full input queue makes write fail; draining output lets the
    // program read on.
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else {
      read_available(10);  // the program's output may hold it up
    }
  }
}

void ProgramOnPty::resize(unsigned short cols, unsigned short rows) {
  winsize ws{};
  ws.ws_col = cols;
  ws.ws_row = rows;
  ioctl(master_, TIOCSWINSZ, &ws);  // the terminal tells its foreground process group
}

void ProgramOnPty::hang_up() {
  // Closing the master hangs up the slave side; -1 keeps the destructor from closing it again.
  close(master_);
  master_ = -1;
}

void ProgramOnPty::stall() {
  reading_ = false;
  // A file of the terminal's own, non-blocking, so that the program's stays as it was.
  const int fd = open(ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return;
  // Full to the last byte: even the shortest write of the program's would wait.
  const std::string filler(4096, '.');
  // Halving down to 1 byte: each size is written until it fails, so even the last free bytes get
  // filled.
  for (size_t chunk = filler.size(); chunk > 0; chunk /= 2) {
    while (write(fd, filler.data(), chunk) > 0) {
    }
  }
  close(fd);
}

void ProgramOnPty::signal(int sig) {
  kill(pid_, sig);
}

int ProgramOnPty::wait_end(int timeout_ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (status_ == -1) {
    int status = 0;
    // WNOHANG keeps the loop reading output while the child runs.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
      break;
    }
    if (Clock::now() > end) return -1;
    read_available(10);
  }
  // A last drain picks up output written just before the end.
  read_available(0);
  return status_;
}

bool ProgramOnPty::settings_unchanged() const {
  termios after{};
  // slave_ is still open in the parent, so this works after the child has gone.
  tcgetattr(slave_, &after);
  return same_settings(before_, after);
}
