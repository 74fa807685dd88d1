// The little that the platforms need of the operating system for standard input and output, so
// that the devices built on plain byte streams (the transcript, keys from a pipe) are written once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Os {

// Writes all of `n` bytes to standard output; false when the device refuses them.
bool write_stdout(const char* p, size_t n);

enum class Wait : uint8_t {
  Ready,        // bytes (or the end) can be read without blocking
  TimedOut,     // nothing within the time
  Interrupted,  // a signal came; the caller looks at what it set and waits again
  Ended,        // standard input cannot be read at all
};
// Waits until standard input has bytes; `timeout_ms` < 0 waits as long as it takes.
Wait wait_stdin(int timeout_ms);

// Reads what standard input has ready after wait_stdin said so: > 0 bytes, 0 at its end.
long read_stdin(uint8_t* buf, size_t n);

void sleep_ms(uint32_t ms);

}  // namespace Os
