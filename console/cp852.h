// Code page 852, the program's character set, against Unicode: the one table that every system
// uses, to show the program's bytes and to take typed characters back.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Cp852 {

// The Unicode character of a byte; the bytes below 0x80 are ASCII.
char16_t to_unicode(uint8_t c);

// The byte of a Unicode character; -1 when code page 852 has no such character.
int from_unicode(char32_t u);

// The byte's character as UTF-8 in `out`: its length, or 0 when `room` is too small.
size_t to_utf8(uint8_t c, char* out, size_t room);

}  // namespace Cp852
