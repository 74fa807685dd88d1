// The parameters of a CSI sequence as terminals write them: numbers split by ';', each with parts
// split by ':' (the keyboard protocols' alternate keys, event types and text).
#pragma once

#include <cstddef>
#include <cstdint>

#include "keydecoder.h"

namespace KeyDecoder {

// As many parameters as a sequence that the decoder reads whole can hold (a byte and its
// separator each at least), each with up to three parts. Numbers past kBig stay kBig.
struct Params {
  static constexpr int kMax = static_cast<int>(kMaxSequence / 2), kParts = 3, kBig = 9999999;
  int part[kMax][kParts] = {};
  int parts[kMax] = {};  // parts given of each parameter
  int count = 0;
  bool ok = true;       // only digits, ';' and ':', and no more parameters than kMax
  bool colons = false;  // some parameter has more than one part

  int value(int i) const { return i < count ? part[i][0] : 0; }
  int sub(int i, int k) const { return i < count && k < parts[i] ? part[i][k] : 0; }
  // The event type of kitty's protocol, after the modifiers: 1 press, 2 repeat, 3 release.
  bool release() const { return sub(1, 1) == 3; }
};

// The parameter bytes `p` (after the private marker, if any): no bytes, no parameters.
Params parse_params(const uint8_t* p, size_t n);

}  // namespace KeyDecoder
