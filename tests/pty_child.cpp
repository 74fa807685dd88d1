/*
 * Forks a child onto a new pseudo-terminal as its controlling terminal, runs the body there, and
 * meanwhile drains its output, continues it if it stops, and records settings before and after.
 */
#include "pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system.h"
#include "system_answers.h"

PtyResult run_on_pty(const std::function<void(termios&)>& tweak,
                     const std::function<void()>& body) {
  PtyResult r;
  int master = -1, slave = -1;
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  // On failure the result keeps its defaults, exit_code -1.
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return r;
  termios t{};
  tcgetattr(slave, &t);
  if (tweak) tweak(t);
  tcsetattr(slave, TCSANOW, &t);
  tcgetattr(slave, &r.before);
  // Flushed so buffered stdio output is not written a second time by the child.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(master);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    if (slave > STDERR_FILENO) close(slave);
    setenv("TERM", "xterm", 1);
    body();
    Runtime::halt(0);
  }
  fcntl(master, F_SETFL, O_NONBLOCK);
  int status = 0;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    poll(&p, 1, 20);
    char buf[4096];
    ssize_t n;
    while ((n = read(master, buf, sizeof buf)) > 0) r.out.append(buf, static_cast<size_t>(n));
    const pid_t w = waitpid(pid, &status, WNOHANG | WUNTRACED);
    // WUNTRACED reports stops; a stopped child gets SIGCONT so the loop cannot wait forever.
    if (w == pid && WIFSTOPPED(status)) {
      kill(pid, SIGCONT);
    } else if (w == pid) {
      break;
    }
  }
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  tcgetattr(slave, &r.after);
  close(slave);
  close(master);
  return r;
}
