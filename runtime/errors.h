// The run-time's error numbers, one list: each is an exit status and the number in the error
// report. The checks, the I/O results and the OS layer's fault handlers all take theirs from here.
#pragma once

#include <cstdint>

namespace Runtime {

// I/O results
inline constexpr uint16_t kDiskWriteError = 101;  // the terminal or file refused the output
inline constexpr uint16_t kFileNotOpen = 103;
inline constexpr uint16_t kFileNotOpenForOutput = 105;

// Failed checks
inline constexpr uint16_t kRangeError = 201;
inline constexpr uint16_t kOverflowError = 215;

// Processor faults
inline constexpr uint16_t kDivisionByZero = 200;
inline constexpr uint16_t kStackOverflow = 202;
inline constexpr uint16_t kFloatingPointError = 207;  // any other arithmetic fault
inline constexpr uint16_t kAccessViolation = 216;     // a bad memory access, an illegal instruction

}  // namespace Runtime
