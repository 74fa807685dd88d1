// Children on Windows, where there is no fork: the test program starts itself again with a
// filter for the running test and the number of the run_child call whose body the child runs.
// In the child, everything up to that call writes to the null device; the body writes to the
// parent's pipe, and the child ends there.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "child.h"
#include "system.h"

namespace {

constexpr char kChildVariable[] = "KARTYAS_CHILD";

int g_child_call = -1;  // in a child: the number of the call whose body runs
int g_calls = 0;        // run_child calls so far in this test
std::string g_test;     // the test those calls belong to
HANDLE g_parent_pipe = nullptr;

// Before main: in a child, the test framework's own output goes to the null device.
struct ChildMode {
  ChildMode() {
    const char* v = std::getenv(kChildVariable);
    if (v == nullptr) return;
    g_child_call = std::atoi(v);
    DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_OUTPUT_HANDLE), GetCurrentProcess(),
                    &g_parent_pipe, 0, FALSE, DUPLICATE_SAME_ACCESS);
    if (std::freopen("NUL", "w", stdout) == nullptr) return;
    SetStdHandle(STD_OUTPUT_HANDLE, CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
  }
} g_child_mode;

std::string running_test() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  return info == nullptr ? "" : std::string(info->test_suite_name()) + "." + info->name();
}

}  // namespace

ChildResult run_child(const std::function<void()>& body) {
  const std::string test = running_test();
  if (test != g_test) {
    g_test = test;
    g_calls = 0;
  }
  const int call = g_calls++;
  ChildResult r;
  if (g_child_call >= 0) {
    if (call != g_child_call) return r;
    SetStdHandle(STD_OUTPUT_HANDLE, g_parent_pipe);
    body();
    Runtime::halt(0);
  }

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return r;
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof self);
  std::string command = "\"" + std::string(self) + "\" --gtest_filter=" + test;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = write_end;
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION pi{};
  SetEnvironmentVariableA(kChildVariable, std::to_string(call).c_str());
  const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &si, &pi);
  SetEnvironmentVariableA(kChildVariable, nullptr);
  CloseHandle(write_end);
  if (!started) {
    CloseHandle(read_end);
    return r;
  }
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(read_end, buf, sizeof buf, &n, nullptr) && n > 0) r.out.append(buf, n);
  CloseHandle(read_end);
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  r.exit_code = static_cast<int>(code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return r;
}
