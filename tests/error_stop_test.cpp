// Everything that ends the process: run in a child, checked by its standard output and status.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include "codeloc_windows.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

// <cmath> ahead of the run-time's headers, as a caller may have it: a macro of the C library's
// (OVERFLOW, with GNU extensions on) must not rewrite the run-time's names.
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>

#include "checks.h"
#include "child.h"
#ifndef _WIN32
#include "codeloc.h"
#include "fault_site.h"
#endif
#include "shell_output.h"
#include "system.h"
#include "system_answers.h"

using Runtime::make_shortstr;

namespace {

const Runtime::Module kRuntimeOnly[] = {Runtime::kCoreModule, Runtime::kSupportModule};

void start() {
  Runtime::start_modules(kRuntimeOnly);
}

void say(const char* s) {
  Runtime::WRITE_TEXT_SHORTSTR(Runtime::TEXT_OUTPUT, 0, make_shortstr(s));
  Runtime::IOCHECK();
  Runtime::WRITELN_END(Runtime::TEXT_OUTPUT);
  Runtime::IOCHECK();
}

// The report: first line, echo line with the same location, back-trace lines, empty line.
const std::regex kReport(
    "Runtime error ([0-9]+) at \\$([0-9A-F]{8})\r\n"
    "  \\$\\2\r\n"
    "((  \\$[0-9A-F]{8}\r\n)*)"
    "\r\n");

// Runs `body` in a child after one line of output: that line stays, the report follows, and
// nothing written after the failure appears.
void expect_stop_after_output(const char* what, void (*body)(), int code) {
  const ChildResult r = run_child([&] {
    start();
    say("before");
    body();
    say("after");
  });
  EXPECT_EQ(r.exit_code, code) << what;
  const std::string prefix = "before\r\n";
  ASSERT_EQ(r.out.substr(0, prefix.size()), prefix) << what;
  std::smatch m;
  const std::string report = r.out.substr(prefix.size());
  ASSERT_TRUE(std::regex_match(report, m, kReport)) << what << ": " << report;
  EXPECT_EQ(m[1].str(), std::to_string(code)) << what;
}

__attribute__((noinline)) int32_t fail_range_in_named_function(int32_t v) {
  asm volatile("" : "+r"(v));  // keeps the check at run time
  return static_cast<int32_t>(Runtime::check_index(v, 8));
}

__attribute__((noinline)) void outer_caller_of_failure() {
  say("before");
  fail_range_in_named_function(9);
  say("never");
}

TEST(ErrorStop, EachCheckStopsWithItsNumberAfterEarlierOutput) {
  struct Case {
    const char* what;
    void (*body)();
    int code;
  };
  const Case cases[] = {
      {"range", [] { fail_range_in_named_function(-1); }, 201},
      {"narrowing", [] { Runtime::narrow<int16_t>(int32_t{40000}); }, 201},
      {"overflow", [] { Runtime::mul_checked<int32_t>(656000, 100000); }, 215},
      {"the run-time's RANGEERROR", [] { Runtime::RANGEERROR(); }, 201},
      {"the run-time's OVERFLOW", [] { Runtime::OVERFLOW(); }, 215},
      {"closed stream",
       [] {
         Runtime::TEXT_OUTPUT.mode = Runtime::FileMode::Closed;
         say("lost");
       },
       103},
      {"input stream",
       [] {
         Runtime::TEXT_OUTPUT.mode = Runtime::FileMode::Input;
         say("lost");
       },
       105},
  };
  for (const Case& c : cases) expect_stop_after_output(c.what, c.body, c.code);
}

TEST(ErrorStop, PendingResultWaitsForTheNextCheck) {
  const ChildResult r = run_child([] {
    start();
    Runtime::INOUTRES = 105;
    Runtime::WRITE_TEXT_SHORTSTR(Runtime::TEXT_OUTPUT, 0, make_shortstr("suppressed"));
    Runtime::WRITELN_END(Runtime::TEXT_OUTPUT);
    Runtime::IOCHECK();
    say("unreachable");
  });
  EXPECT_EQ(r.exit_code, 105);
  EXPECT_TRUE(std::regex_match(r.out, kReport)) << r.out;
}

TEST(ErrorStop, FailingItemLeavesNothingOfItsStatement) {
  const ChildResult r = run_child([] {
    start();
    Runtime::WRITE_TEXT_SHORTSTR(Runtime::TEXT_OUTPUT, 0, make_shortstr("whole "));
    Runtime::IOCHECK();
    Runtime::WRITE_END(Runtime::TEXT_OUTPUT);
    // The value of the next statement's first item is checked before it is written.
    const int32_t bad = fail_range_in_named_function(12);
    Runtime::WRITE_TEXT_CHAR(Runtime::TEXT_OUTPUT, 0, static_cast<char>('0' + bad));
    Runtime::WRITE_END(Runtime::TEXT_OUTPUT);
  });
  EXPECT_EQ(r.exit_code, 201);
  ASSERT_EQ(r.out.substr(0, 20), "whole Runtime error ");
}

TEST(ErrorStop, NormalEndWritesNoReport) {
  const ChildResult r = run_child([] {
    start();
    say("last page");
  });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "last page\r\n");
}

// The functions that addr2line names for an offset (8 hexadecimal digits) in this executable:
// the one whose code it is, and those it was inlined into. A caller's location is where its call
// returns to, which at -O3 may be the code of a function inlined after the call.
#ifndef KARTYAS_ADDR2LINE
#define KARTYAS_ADDR2LINE "addr2line"
#endif
std::string function_at(const std::string& offset) {
  return shell_output(std::string(KARTYAS_ADDR2LINE) + " -f -i -C -e " +
                      SystemAnswers::own_executable() + " 0x" + offset + " | sed -n '1~2p'");
}

bool have_addr2line() {
  if (SystemAnswers::own_executable().empty()) return false;
  return system((std::string("command -v ") + KARTYAS_ADDR2LINE + " >/dev/null 2>&1").c_str()) == 0;
}

// The children run first: tests/windows/ runs them under Wine and resolves their locations with
// the mingw addr2line outside.
TEST(ErrorStop, LocationsNameTheFailingFunctionAndItsCaller) {
  const ChildResult r = run_child([] {
    start();
    outer_caller_of_failure();
  });
  ASSERT_EQ(r.exit_code, 201);
  if (!have_addr2line()) GTEST_SKIP() << "no addr2line";
  std::smatch m;
  const std::string report = r.out.substr(std::string("before\r\n").size());
  ASSERT_TRUE(std::regex_match(report, m, kReport)) << report;
  const std::string where = function_at(m[2].str());
  EXPECT_NE(where.find("fail_range_in_named_function"), std::string::npos) << where;

  const std::string trace = m[3].str();
  ASSERT_GE(trace.size(), 13u) << "no back-trace lines";
  const std::string caller = function_at(trace.substr(3, 8));
  EXPECT_NE(caller.find("outer_caller_of_failure"), std::string::npos) << caller;
}

#ifndef _WIN32
// The stream's own write, when a statement passes the buffer's 256 characters, hands on what the
// device says: a refused write stops the program at the item's check, before the statement ends.
TEST(ErrorStop, RefusedWriteOfAFullBufferStopsAtTheItemsCheck) {
  const ChildResult r = run_child([] {
    const int full = open("/dev/full", O_WRONLY);
    dup2(full, STDOUT_FILENO);
    start();
    Runtime::out_str(make_shortstr(std::string(255, 'x')));
    Runtime::out_str(make_shortstr("yz"));  // the 257th character runs the write
    Runtime::halt(0);                       // no statement end, no line end
  });
  EXPECT_EQ(r.exit_code, 101);
}
#endif

// A failure many calls deep, reported to a file (here a pipe): the whole chain of callers, up to
// 64 lines. A terminal gets at most 9 (tty_test holds that).
__attribute__((noinline)) void fail_deep(int depth) {
  if (depth > 0) {
    fail_deep(depth - 1);
  } else {
    Runtime::RANGEERROR();
  }
  asm volatile("");
}

TEST(ErrorStop, DeepFailureToAFileKeepsTheWholeChain) {
  const ChildResult r = run_child([] {
    start();
    fail_deep(40);
  });
  ASSERT_EQ(r.exit_code, 201);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(r.out, m, kReport)) << r.out;
  const size_t lines = m[3].str().size() / 13;
  EXPECT_GT(lines, 40u) << "every level of the recursion";
  EXPECT_LE(lines, 64u);
}

}  // namespace

// ---- Processor faults -----------------------------------------------------------------------

// What each processor does where the fault tests touch it, which the program's reports follow.
struct Processor {
  // An integer division by zero faults (in the hardware, or in the compiler's library on 32-bit
  // ARM, or through the trap MIPS compilers put after a division), rather than giving a quotient.
  bool division_by_zero_faults;
  // __builtin_trap() is an undefined instruction (SIGILL: a fault, 216) rather than a breakpoint
  // (SIGTRAP: a debugger's signal, which ends the process as any other ending signal does).
  bool trap_is_undefined_instruction;
  // The unwinder steps out of the signal's frame and the C library: a fault inside a C library
  // call lists the program's callers, not only the call's return site.
  bool unwinds_out_of_the_c_library;
};

constexpr Processor kProcessor =
#if defined(__x86_64__) || defined(__i386__) || defined(__s390x__)
    {true, true, true};
#elif defined(__aarch64__)
    {false, false, true};  // the quotient is 0; __builtin_trap is BRK
#elif defined(__arm__)
    {true, true, true};
#elif defined(__powerpc64__)
    // A quotient that the architecture leaves open; __builtin_trap is TW. The unwinder cannot pass
    // the signal frame that qemu-user makes, from where only the link register leads on.
    {false, false, false};
#elif defined(__riscv)
    {false, false, true};  // the quotient is -1; __builtin_trap is EBREAK
#elif defined(__mips__)
    // The division's TEQ raises SIGFPE (qemu-user's raises SIGTRAP); __builtin_trap is BREAK.
    {true, false, true};
#else
#error "a processor whose faults the tests do not know yet: add it to kProcessor"
#endif

__attribute__((noinline, no_sanitize("undefined"))) void write_through_null() {
  volatile int* volatile p = nullptr;
  *p = 1;
}

// Both operands read from memory the compiler cannot see into: with either of them known it may
// turn the division into compares (1 / b is one of -1, 0 and 1), and nothing would trap.
__attribute__((noinline, no_sanitize("undefined"))) int divide(int a, int b) {
  volatile int dividend = a;
  volatile int divisor = b;
  return dividend / divisor;
}

volatile bool g_keep_going = true;

__attribute__((noinline)) int recurse_forever(int depth) {
  volatile char pad[1024];
  pad[0] = static_cast<char>(depth);
  return g_keep_going ? recurse_forever(depth + 1) + pad[0] : 0;
}

// An instruction the processor does not know, on each processor that kProcessor knows.
void undefined_instruction() {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("ud2");
#elif defined(__aarch64__) || defined(__arm__)
  asm volatile("udf #0");
#elif defined(__s390x__)
  asm volatile(".short 0");
#elif defined(__powerpc64__)
  asm volatile(".long 0");
#elif defined(__riscv)
  asm volatile("unimp");
#elif defined(__mips__)
  asm volatile(".word 0xec000000");  // major opcode 073, reserved before MIPS release 6
#endif
}

__attribute__((noinline)) void divide_by_zero() {
  volatile int zero = 0;
  volatile int result = divide(1, zero);
  (void)result;
}

TEST(ErrorStop, ProcessorFaultsEndThroughTheErrorStop) {
  struct Case {
    const char* what;
    void (*body)();
    int code;
  };
  const Case cases[] = {
      {"write through a null pointer", [] { write_through_null(); }, 216},
      {"undefined instruction", undefined_instruction, 216},
#ifdef _WIN32
      {"other arithmetic fault",
       [] { RaiseException(EXCEPTION_FLT_INVALID_OPERATION, 0, 0, nullptr); }, 207},
      {"bus error", [] { RaiseException(EXCEPTION_IN_PAGE_ERROR, 0, 0, nullptr); }, 216},
#else
      // Sent by the process itself, as a library may: not a division by zero, whatever sent it.
      {"other arithmetic fault", [] { raise(SIGFPE); }, 207},
      {"bus error", [] { raise(SIGBUS); }, 216},
      {"SIGSEGV sent from outside", [] { kill(getpid(), SIGSEGV); }, 216},
#endif
      {"stack overflow", [] { recurse_forever(0); }, 202},
  };
  for (const Case& c : cases) expect_stop_after_output(c.what, c.body, c.code);
}

// What the processor does with a division by zero and with the compiler's trap: a fault is
// reported, anything else is not the run-time's to turn into one.
TEST(ErrorStop, DivisionByZeroAndTheCompilersTrapAsTheProcessorDoes) {
  if (kProcessor.division_by_zero_faults) {
    expect_stop_after_output("integer division by zero", divide_by_zero, 200);
  } else {
    const ChildResult r = run_child([] {
      start();
      divide_by_zero();
      say("after");
    });
    EXPECT_EQ(r.exit_code, 0) << "no fault, so no report";
    EXPECT_EQ(r.out, "after\r\n");
  }
  if (kProcessor.trap_is_undefined_instruction) {
    expect_stop_after_output(
        "__builtin_trap", [] { __builtin_trap(); }, 216);
  } else {
#ifndef _WIN32
    const ChildResult r = run_child([] {
      start();
      __builtin_trap();
    });
    EXPECT_EQ(r.signal, SIGTRAP);
    EXPECT_EQ(r.out, "");
#endif
  }
}

__attribute__((noinline)) void fault_inside_a_c_library_call() {
#ifdef _WIN32
  RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);  // raised inside the system's DLL
#else
  kill(getpid(), SIGSEGV);  // the signal arrives while the C library's kill() runs
#endif
  asm volatile("");
}

// The level above each fault, whose return site the report's first caller line must be.
__attribute__((noinline)) void caller_of_the_fault(void (*body)()) {
  body();
  asm volatile("");
}

// A fault in the program's own code is located there; one inside a C library call at the call.
// Either lists the levels above it.
TEST(ErrorStop, FaultLocationNamesTheFunctionOfTheProgramAndItsCallers) {
  struct Case {
    void (*body)();
    const char* function;
    int code;
    bool callers;
  };
  const Case cases[] = {
      {write_through_null, "write_through_null", 216, true},
      {fault_inside_a_c_library_call, "fault_inside_a_c_library_call", 216,
       kProcessor.unwinds_out_of_the_c_library},
      {divide_by_zero, "divide", 200, true},
  };
  for (const Case& c : cases) {
    if (c.code == 200 && !kProcessor.division_by_zero_faults) continue;
    const ChildResult r = run_child([&] {
      start();
      caller_of_the_fault(c.body);
    });
    EXPECT_EQ(r.exit_code, c.code) << c.function;
    if (!have_addr2line()) continue;
    std::smatch m;
    if (!std::regex_match(r.out, m, kReport)) {
      ADD_FAILURE() << r.out;
      continue;
    }
    const std::string where = function_at(m[2].str());
    EXPECT_NE(where.find(c.function), std::string::npos) << c.function << ": " << where << r.out;
    if (!c.callers) continue;
    const std::string trace = m[3].str();
    std::string names;
    for (size_t at = 0; at + 13 <= trace.size() && at < 4 * 13; at += 13) {
      names += function_at(trace.substr(at + 3, 8));
    }
    EXPECT_NE(names.find("caller_of_the_fault"), std::string::npos)
        << c.function << ": " << names << r.out;
  }
}

#ifndef _WIN32
// Where the unwinder cannot step out of the signal's frame (qemu's on POWER) or out of the C
// library, the walk does not reach the faulting instruction, or stops at it: the fault's link
// register leads on to the program, as it holds the return site of a call that has made none.
__attribute__((noinline)) const void* return_site() {
  return __builtin_return_address(0);
}

__attribute__((noinline)) int walk_from_here(void** frames, int max) {
  const int n = Runtime::CodeLoc::walk_stack(frames, max);
  asm volatile("");
  return n;
}

TEST(ErrorStop, AWalkThatCannotLeaveTheFaultGoesOnFromItsLinkRegister) {
  const ChildResult r = run_child([] {
    start();
    const char outside = 0;  // on the stack: no code of the program's
    const void* fault = &outside;
    const void* link = return_site();
    // Never reached by the walk.
    Runtime::CodeLoc::note_fault_site(fault, link);
    std::printf("%d%d", Runtime::CodeLoc::inside_image(fault) == link,
                Runtime::CodeLoc::inside_image(link) == link);
    Runtime::CodeLoc::note_fault_site(fault, nullptr);  // no link register: nothing to go on
    std::printf("%d", Runtime::CodeLoc::inside_image(fault) == fault);
    // A full walk still has room for the fault's two, and writes nothing past what it was given.
    Runtime::CodeLoc::note_fault_site(fault, link);
    void* full[5] = {nullptr, nullptr, nullptr, nullptr, &full};
    const int filled = walk_from_here(full, 4);
    std::printf("%d%d%d", filled == 4, full[2] == fault && full[3] == link, full[4] == &full);
    // The walk ending at the fault: here, a walk with room for two frames of its own.
    Runtime::CodeLoc::note_fault_site(nullptr, nullptr);  // no fault: the walk as it is
    void* frames[4];
    const int n = walk_from_here(frames, 4);
    Runtime::CodeLoc::note_fault_site(frames[n - 1], link);
    void* again[4];
    const int m = walk_from_here(again, 4);
    std::printf("%d%d", m == n + 1, again[m - 1] == link);
    std::fflush(stdout);
    _exit(0);
  });
  EXPECT_EQ(r.out, "11111111");
}
#endif

#ifdef _WIN32
// A fault that system code raises and handles itself is none of the program's: a probe of a bad
// pointer reports the pointer bad, and the program goes on.
TEST(ErrorStop, FaultHandledBySystemCodeIsNoFault) {
  const auto bad = reinterpret_cast<char*>(16);
  struct Case {
    const char* what;
    bool (*probe_says_bad)(char*);
  };
  const Case cases[] = {
      {"IsBadReadPtr of null", [](char*) { return IsBadReadPtr(nullptr, 1) != 0; }},
      {"IsBadReadPtr", [](char* p) { return IsBadReadPtr(p, 1) != 0; }},
      {"IsBadWritePtr", [](char* p) { return IsBadWritePtr(p, 1) != 0; }},
      {"lstrlenA, which gives 0 for a bad text", [](char* p) { return lstrlenA(p) == 0; }},
  };
  for (const Case& c : cases) {
    const ChildResult r = run_child([&] {
      start();
      say(c.probe_says_bad(bad) ? "bad" : "good");
    });
    EXPECT_EQ(r.exit_code, 0) << c.what;
    EXPECT_EQ(r.out, "bad\r\n") << c.what;
  }
}

// A return into a clobbered address, as a smashed stack leaves it: the jump goes to an address
// in no module, with a stack pointer into garbage outside the thread's stack, where the search
// through the frames finds nothing. The fault is still the program's, and ends through the error
// stop.
TEST(ErrorStop, FaultWithNoFrameToWalkEndsThroughTheErrorStop) {
  const ChildResult r = run_child([] {
    start();
    static char garbage[256 * 1024];
    std::memset(garbage, 0x41, sizeof garbage);
    char* const sp = garbage + sizeof garbage / 2;
    const uintptr_t nowhere = 0x10;
    asm volatile("mov %0, %%rsp\n\tjmp *%1" : : "r"(sp), "r"(nowhere) : "memory");
  });
  EXPECT_EQ(r.exit_code, 216);
  std::smatch m;
  EXPECT_TRUE(std::regex_match(r.out, m, kReport)) << r.out;
}

// The walk after a fault reads only the thread's stack: a state whose stack pointer leads
// elsewhere ends the walk instead of faulting inside the fault's own report.
TEST(ErrorStop, FaultWalkReadsOnlyTheThreadsStack) {
  void* page = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
  ASSERT_NE(page, nullptr);
  static const char kNoCode[16] = {};  // an address that is in no function's table
  struct Case {
    const char* what;
    DWORD64 sp;
  };
  const Case cases[] = {{"an unreadable page", reinterpret_cast<DWORD64>(page)},
                        {"the null page", 8},
                        {"the top of the address space", ~DWORD64{0} - 7}};
  for (const Case& c : cases) {
    CONTEXT context{};
    context.Rip = reinterpret_cast<DWORD64>(kNoCode);
    context.Rsp = c.sp;
    void* frames[8];
    EXPECT_EQ(Runtime::CodeLoc::walk_from(context, frames, 8), 1) << c.what;
    EXPECT_EQ(frames[0], kNoCode) << c.what;
  }
  VirtualFree(page, 0, MEM_RELEASE);
}
#endif
