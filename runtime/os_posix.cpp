#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "os.h"
#include "system.h"

namespace Os {

bool write_stdout(const char* p, size_t n) {
  // Closed at start-up: it leads to /dev/null now, which would swallow the text as a success.
  if (Runtime::handle_was_closed(STDOUT_FILENO)) return false;
  while (n > 0) {
    const ssize_t r = ::write(STDOUT_FILENO, p, n);
    if (r > 0) {
      p += r;
      n -= static_cast<size_t>(r);
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else if (r < 0 && errno == EAGAIN) {  // a non-blocking descriptor shared with someone
      pollfd w{STDOUT_FILENO, POLLOUT, 0};
      poll(&w, 1, -1);
    } else {
      return false;
    }
  }
  return true;
}

Wait wait_stdin(int timeout_ms) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  const int r = poll(&p, 1, timeout_ms);
  if (r < 0) return errno == EINTR ? Wait::Interrupted : Wait::Ended;
  if (r == 0) return Wait::TimedOut;
  if (p.revents & POLLNVAL) return Wait::Ended;
  return Wait::Ready;
}

long read_stdin(uint8_t* buf, size_t n) {
  for (;;) {
    const ssize_t r = ::read(STDIN_FILENO, buf, n);
    if (r >= 0) return static_cast<long>(r);
    if (errno == EINTR) continue;
    return errno == EAGAIN ? -1 : 0;  // an error that is not "try again" ends the input
  }
}

void sleep_ms(uint32_t ms) {
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
  }
}

}  // namespace Os
