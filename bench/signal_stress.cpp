// Stress check of the start-up against ending signals: runs the program again and again on a
// fresh pseudo-terminal, sends it an ending signal at a random moment of its first milliseconds,
// and counts the runs after which the terminal's settings differ from those it was given.
// Usage: signal_stress path/to/kartyas [runs] [window_us]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

namespace {

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

void sleep_us(long us) {
  timespec t{us / 1000000, (us % 1000000) * 1000};
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) == EINTR) {
  }
}

struct Run {
  bool changed = false;
  bool by_signal = false;
};

// One run: the program on a new pseudo-terminal, `sig` after `delay_us`.
Run run_once(const char* bin, int sig, long delay_us) {
  Run r;
  int master = -1, slave = -1;
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
    std::perror("openpty");
    std::exit(2);
  }
  termios before{}, after{};
  tcgetattr(slave, &before);
  const pid_t pid = fork();
  if (pid == 0) {
    close(master);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    if (slave > STDERR_FILENO) close(slave);
    setenv("TERM", "xterm", 1);
    execl(bin, bin, static_cast<char*>(nullptr));
    _exit(127);
  }
  fcntl(master, F_SETFL, O_NONBLOCK);
  sleep_us(delay_us);
  kill(pid, sig);
  int status = 0;
  for (;;) {
    char buf[4096];
    while (read(master, buf, sizeof buf) > 0) {
    }
    const pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    pollfd p{master, POLLIN, 0};
    poll(&p, 1, 5);
  }
  tcgetattr(slave, &after);
  close(slave);
  close(master);
  r.changed = !same_settings(before, after);
  r.by_signal = WIFSIGNALED(status) && WTERMSIG(status) == sig;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s path/to/kartyas [runs] [window_us]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 2000;
  const long window_us = argc > 3 ? std::atol(argv[3]) : 5000;
  const int signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
  std::mt19937 random(static_cast<unsigned>(time(nullptr)));
  std::uniform_int_distribution<long> delay(0, window_us);
  int changed = 0, by_signal = 0;
  for (int i = 0; i < runs; ++i) {
    const int sig = signals[i % 4];
    const Run r = run_once(argv[1], sig, delay(random));
    if (r.changed) ++changed;
    if (r.by_signal) ++by_signal;
  }
  std::printf("%d runs with an ending signal in the first %ld us: %d ended by it, %d left the "
              "terminal's settings changed (target 0)\n",
              runs, window_us, by_signal, changed);
  return changed == 0 ? 0 : 1;
}
