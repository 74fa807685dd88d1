// The POSIX build's conversion of every code page 852 byte to UTF-8, one line each in hex, for
// the browser test to hold the page's own table against.
#include <cstdio>

#include "charset.h"

int main() {
  Charset::init_for("UTF-8");
  for (int c = 0; c < 256; ++c) {
    for (const char b : Charset::from_cp852(static_cast<uint8_t>(c))) {
      std::printf("%02x", static_cast<unsigned char>(b));
    }
    std::printf("\n");
  }
}
