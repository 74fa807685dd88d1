/*
 * Forks a child whose standard output is a pipe's write end; after closing its own copy, the
 * parent reads until the child's closes, then records how the child ended.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "child.h"
#include "system.h"

ChildResult run_child(const std::function<void()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  // Empties stdio buffers so the child cannot write them a second time.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    body();
    Runtime::halt(0);
  }
  close(fds[1]);
  ChildResult r;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  return r;
}
