// The console's code page 852 table against the published mapping, as the C library's locale
// data ships it (glibc's charmaps/IBM852), and the UTF-8 that the program sends for each byte.
#include "cp852.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "charset.h"
#include "shell_output.h"

namespace {

const char* const kPublished = "/usr/share/i18n/charmaps/IBM852.gz";

// Byte -> Unicode, from lines such as "<U00C7>     /x80         LATIN CAPITAL LETTER C ...".
std::map<int, char32_t> published_mapping() {
  std::map<int, char32_t> m;
  std::istringstream lines(shell_output(std::string("zcat ") + kPublished + " 2>/dev/null"));
  const std::regex row("^<U([0-9A-F]{4,6})>\\s+/x([0-9a-f]{2})\\s");
  std::string line;
  std::smatch got;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, got, row)) {
      m[std::stoi(got[2].str(), nullptr, 16)] =
          static_cast<char32_t>(std::stoul(got[1].str(), nullptr, 16));
    }
  }
  return m;
}

std::string utf8_of(char32_t u) {
  std::string s;
  if (u < 0x80) {
    s += static_cast<char>(u);
  } else if (u < 0x800) {
    s += static_cast<char>(0xC0 | (u >> 6));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (u >> 12));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }
  return s;
}

TEST(Cp852, EveryByteAsPublished) {
#ifdef _WIN32
  GTEST_SKIP() << "the published mapping is read from the C library's locale data";
#endif
  const std::map<int, char32_t> published = published_mapping();
  if (published.empty()) GTEST_SKIP() << kPublished << " is not installed (Debian: locales)";
  ASSERT_EQ(published.size(), 256u);
  Charset::init_for("UTF-8");
  for (int c = 0x20; c < 256; ++c) {
    if (c == 0x7F) continue;  // DEL: no character of the program's
    const char32_t u = published.at(c);
    EXPECT_EQ(static_cast<char32_t>(Cp852::to_unicode(static_cast<uint8_t>(c))), u) << "byte " << c;
    EXPECT_EQ(Cp852::from_unicode(u), c) << "back from U+" << std::hex << static_cast<int>(u);
    EXPECT_EQ(Charset::from_cp852(static_cast<uint8_t>(c)), utf8_of(u)) << "UTF-8 of byte " << c;
  }
}

TEST(Cp852, CharactersItLacksHaveNoByte) {
  EXPECT_EQ(Cp852::from_unicode(U'\u20AC'), -1) << "euro sign";
  EXPECT_EQ(Cp852::from_unicode(U'\u00E0'), -1) << "a grave";
  EXPECT_EQ(Cp852::from_unicode(U'\U0001F0CF'), -1) << "a playing card";
  char out[2];
  EXPECT_EQ(Cp852::to_utf8(0xB0, out, sizeof out), 0u) << "U+2591 needs three bytes";
}

}  // namespace
