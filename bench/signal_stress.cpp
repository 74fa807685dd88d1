// Stress check of the start-up against ending signals: runs the program again and again on a
// fresh pseudo-terminal, sends it an ending signal at a random moment of its first milliseconds,
// and counts the runs after which the terminal's settings differ from those it was given.
// Usage: signal_stress path/to/kartyas [runs] [window_us]
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "program_pty.h"

namespace {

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
  ProgramOnPty program(bin);
  sleep_us(delay_us);
  program.signal(sig);
  const int status = program.wait_end();
  Run r;
  r.changed = !program.settings_unchanged();
  r.by_signal = status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == sig;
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
  std::printf(
      "%d runs with an ending signal in the first %ld us: %d ended by it, %d left the "
      "terminal's settings changed (target 0)\n",
      runs, window_us, by_signal, changed);
  return changed == 0 ? 0 : 1;
}
