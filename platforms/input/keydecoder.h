// Turns the bytes a terminal sends for key presses into console input events. A pure function of
// the bytes: it keeps no state, so a caller holds the bytes not yet decoded and asks again when
// more arrive or when no more will come soon.
#pragma once

#include <cstddef>
#include <cstdint>

#include "device.h"

namespace KeyDecoder {

// Converts one character in the terminal's encoding (1 to 4 bytes) to its code page 852 byte;
// -1 when code page 852 has no such character.
using ToCp852 = int (*)(const uint8_t* bytes, size_t n);

// The length of the character at the front of `bytes` in the terminal's encoding: > 0 its bytes,
// 0 when they begin a longer one, -1 when they begin none.
using CharLength = int (*)(const uint8_t* bytes, size_t n);

struct Config {
  bool utf8 = true;  // false: the characters of another set, as char_length finds them
  ToCp852 to_cp852 = nullptr;
  CharLength char_length = nullptr;  // none: a byte each, as in a single-byte set
};

// A sequence too long to read whole, whose rest (after the bytes a result consumed) is skipped.
enum class Overlong : uint8_t {
  None,
  Sequence,  // an escape sequence longer than kMaxSequence: up to its final byte
  String,    // a terminal's reply string longer than kMaxSequence: up to its BEL or ST
};

struct Result {
  size_t consumed = 0;  // 0: the bytes may be the start of a longer sequence; wait for more
  bool has_event = false;
  // Not None: the bytes consumed are only the start of a long sequence; skip_rest skips the rest.
  Overlong overlong = Overlong::None;
  // The key came encoded by a keyboard protocol that an earlier program left on (kitty's, or
  // xterm's modifyOtherKeys): a control character among them is one that the terminal did not
  // turn into a signal.
  bool protocol = false;
  Console::InputEvent event;
};

// Decodes the key at the front of `bytes`. With `final` set no more bytes are coming soon (the
// lone-Esc time-out passed, or the input ended), so a partial sequence is decoded as it stands.
// Where a read ends says nothing: over a slow line each byte may come in a read of its own.
// Whenever n > 0 and `final` is set, at least one byte is consumed, and so is the case whenever
// n >= kMaxSequence. At most one event results.
Result decode(const uint8_t* bytes, size_t n, bool final, const Config& config);

// The rest of a long sequence at the front of `bytes`. `done` once it has ended: at the final
// byte of a sequence, at the BEL or ST of a string; a byte that cannot belong to it ends it too,
// and is not consumed.
struct Skip {
  size_t consumed = 0;
  bool done = false;
};
Skip skip_rest(Overlong overlong, const uint8_t* bytes, size_t n);

// Longest escape sequence decoded as it stands; a longer one is one unknown key.
inline constexpr size_t kMaxSequence = 32;

}  // namespace KeyDecoder
