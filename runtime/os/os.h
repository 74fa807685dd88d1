// The run-time's OS layer: the standard handles, bytes in and out, sleeping, processor faults,
// the locale's character set and the end of the process. Everything else is written once above
// it. Each system implements it in a folder of its own (linux/, windows/, web/): os.cpp, and
// codeloc.cpp for the code locations of codeloc.h. PORTING.md says what a new system provides.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Os {

// ---- Standard handles ---------------------------------------------------------------------
// 0 standard input, 1 standard output, 2 standard error.

// A standard handle that is closed at start-up is given the null device, so that nothing opened
// later takes its place and receives the program's output; it is remembered as closed.
void prepare_std_handles();
bool std_handle_was_closed(int which);
// Standard output is a character device (a terminal, a console, the null device).
bool stdout_is_char_device();
// Standard output is a terminal or a console window, where a person reads it.
bool stdout_is_console();

// Writes all of `n` bytes to a standard handle; false when the device refuses them.
bool write_std(int which, const char* p, size_t n);
inline bool write_stdout(const char* p, size_t n) {
  return write_std(1, p, n);
}

// ---- Standard input as a byte stream ------------------------------------------------------

enum class Wait : uint8_t {
  Ready,        // bytes (or the end) can be read without blocking
  TimedOut,     // nothing within the time
  Interrupted,  // a signal came; the caller looks at what it set and waits again
  Ended,        // standard input cannot be read at all
};
// Waits until standard input has bytes; `timeout_ms` < 0 waits as long as it takes.
Wait wait_stdin(int timeout_ms);
// Makes the current or next wait_stdin return Interrupted: a signal handler's word that the
// caller must look at what it set. A signal that comes just before the wait would otherwise be
// seen only at the next key. Async-signal-safe; does nothing where waits have no signals.
void interrupt_wait();
// Reads what standard input has ready after wait_stdin said so: > 0 bytes, 0 at its end, -1 when
// nothing is there after all.
long read_stdin(uint8_t* buf, size_t n);

void sleep_ms(uint32_t ms);

// ---- Character sets -----------------------------------------------------------------------

// The character set of the locale the user chose; "UTF-8" where nothing more is known.
const char* locale_codeset();
// The bytes of Unicode character `u` in `codeset`, transliterated where the set has no such
// character; 0 when it has nothing for it. Asked only for a character set that is neither UTF-8
// nor code page 852 itself, which the console's own table serves.
size_t encode_char(char32_t u, const char* codeset, char* out, size_t room);

// The length of the one character at the front of `bytes` in `codeset`, for a character set
// other than UTF-8, whose characters may take several bytes (GB18030, EUC-JP, Shift_JIS, ...):
// > 0 its bytes, 0 when the bytes so far begin a longer character, -1 when they begin none.
int char_length(const char* codeset, const uint8_t* bytes, size_t n);

// ---- Processor faults and the end of the process ------------------------------------------

// Called on a processor fault with its run-time error number and the faulting instruction; it
// does not return. It runs on a stack of its own, so that a stack overflow can be reported.
using FaultHandler = void (*)(uint16_t code, const void* pc);
void install_fault_handler(FaultHandler handler);
void remove_fault_handler();
void reset_floating_point();

// Ends the process with `status`: the C library's exit, or after a fault the bare end.
[[noreturn]] void exit_process(uint8_t status);
// Ends the process at once, running nothing more.
[[noreturn]] void exit_now(uint8_t status);

}  // namespace Os
