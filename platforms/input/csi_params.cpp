/*
 * Splits CSI parameter bytes at ';' and ':' into numbers and their parts.
 */
#include "csi_params.h"

namespace KeyDecoder {

Params parse_params(const uint8_t* p, size_t n) {
  Params r;
  if (n == 0) return r;
  r.count = 1;
  r.parts[0] = 1;
  int k = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = p[i];
    if (c == ';') {
      if (r.count == Params::kMax) {
        r.ok = false;
        return r;
      }
      ++r.count;
      r.parts[r.count - 1] = 1;
      k = 0;
    } else if (c == ':') {
      r.colons = true;
      if (k + 1 < Params::kParts) r.parts[r.count - 1] = ++k + 1;
    } else if (c >= '0' && c <= '9') {
      int& v = r.part[r.count - 1][k];
      // Digits accumulate until the value reaches kBig/10, and the next digit pins it at kBig:
      // "12345678" gives 9999999.
      v = v < Params::kBig / 10 ? v * 10 + (c - '0') : Params::kBig;
    } else {
      r.ok = false;
    }
  }
  return r;
}

}  // namespace KeyDecoder
