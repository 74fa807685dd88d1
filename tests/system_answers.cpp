#include "system_answers.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#endif

namespace SystemAnswers {

#ifdef _WIN32
std::string own_executable() {
  char path[4096];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  return std::string(path, n);
}
#elif defined(__linux__)
// Linux tells through /proc.
std::string own_executable() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t end = line.rfind(") ");
  return end == std::string::npos ? 0 : line[end + 2];
}

// /proc/PID/syscall shows the call a process is blocked in, and its arguments: poll with -1, or
// ppoll without a time-out, is a wait with none.
int blocked_in_endless_wait(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
  std::string nr, fds, count, timeout;
  if (!(f >> nr >> fds >> count >> timeout)) return -1;
#if defined(SYS_poll)
  if (nr == std::to_string(SYS_poll)) return timeout == "0xffffffff" ? 1 : 0;  // int -1
#endif
  if (nr == std::to_string(SYS_ppoll)) return timeout == "0x0" ? 1 : 0;        // no time-out given
  return 0;
}
#else
std::string own_executable() {
  return {};
}

char process_state(pid_t) {
  return '?';
}

int blocked_in_endless_wait(pid_t) {
  return -1;
}
#endif

}  // namespace SystemAnswers
