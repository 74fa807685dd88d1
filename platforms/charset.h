// The program's characters are code page 852; the terminal's are those of the locale. One table,
// built at start-up, maps each code page 852 byte to the locale's bytes for it: from the console's
// own code page table for UTF-8, by the system's conversion for any other character set. Key
// input is mapped back through the same table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Charset {

// Builds the table for the character set of the user's locale (UTF-8 where it tells nothing).
void init_from_locale();
// Builds the table for the named codeset, e.g. "UTF-8" or "ISO-8859-2".
void init_for(const char* codeset);

bool is_utf8();

// The locale's bytes for one code page 852 character ("?" when it has none).
std::string_view from_cp852(uint8_t c);

// One character in the locale's encoding back to code page 852; -1 when there is none.
int to_cp852(const uint8_t* bytes, size_t n);

// The length of the character at the front of `bytes` in the locale's encoding, where that is
// not UTF-8: > 0 its bytes, 0 when they begin a longer one, -1 when they begin none.
int char_length(const uint8_t* bytes, size_t n);

}  // namespace Charset
