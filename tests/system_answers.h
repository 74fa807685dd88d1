// What the tests ask of the system they run on, beyond POSIX, in one place: the pseudo-terminal
// calls' header, the executable's own path and what a process is doing. A new system answers here
// (system_answers.cpp), or says it cannot and the tests that need the answer skip it.
#pragma once

#ifdef _WIN32
#include <string>
#else
#include <sys/types.h>

#include <string>

// openpty() and forkpty(): not POSIX, and each family of systems declares them elsewhere.
#if defined(__linux__)
#include <pty.h>
#elif defined(__FreeBSD__) || defined(__DragonFly__)
#include <libutil.h>
#else  // macOS and the other BSDs
#include <util.h>
#endif
#endif

namespace SystemAnswers {

// The path of this test program's own executable ("" where the system cannot tell).
std::string own_executable();

#ifndef _WIN32
// A process's state: 'T' stopped, 'S' sleeping, 'R' running; 0 when it has gone, '?' where the
// system cannot tell.
char process_state(pid_t pid);

// 1 while the process is blocked in a wait for input with no time-out, 0 while it is not, -1
// where the system cannot tell.
int blocked_in_endless_wait(pid_t pid);
#endif

}  // namespace SystemAnswers
