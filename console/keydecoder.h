// Turns the bytes a terminal sends for key presses into console input events. A pure function of
// the bytes: it keeps no state, so a caller holds the bytes not yet decoded and asks again when
// more arrive or when no more will come soon.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"

namespace KeyDecoder {

// Converts one character in the terminal's encoding (1 to 4 bytes) to its code page 852 byte;
// -1 when code page 852 has no such character.
using ToCp852 = int (*)(const uint8_t* bytes, size_t n);

struct Config {
  bool utf8 = true;  // false: every byte is one character of a single-byte charset
  ToCp852 to_cp852 = nullptr;
};

struct Result {
  size_t consumed = 0;  // 0: the bytes may be the start of a longer sequence; wait for more
  bool has_event = false;
  // The sequence is longer than kMaxSequence: its first kMaxSequence bytes gave the key, and the
  // bytes up to its final byte still belong to it (skip_overlong).
  bool overlong = false;
  Console::InputEvent event;
};

// Decodes the key at the front of `bytes`. With `final` set no more bytes are coming soon (the
// lone-Esc time-out passed, or the input ended), so a partial sequence is decoded as it stands.
// Whenever n > 0 and `final` is set, at least one byte is consumed. At most one event results.
Result decode(const uint8_t* bytes, size_t n, bool final, const Config& config);

// The rest of an overlong sequence at the front of `bytes`: its parameter and intermediate bytes
// and then its final byte. `done` once the sequence has ended (a byte that cannot belong to it
// ends it too, and is not consumed).
struct Skip {
  size_t consumed = 0;
  bool done = false;
};
Skip skip_overlong(const uint8_t* bytes, size_t n);

// Longest escape sequence decoded as it stands; a longer one is one unknown key.
inline constexpr size_t kMaxSequence = 32;

}  // namespace KeyDecoder
