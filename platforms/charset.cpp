/*
 * Builds a table of the locale's bytes for each code page 852 byte, then reads it forwards for
 * output and searches it backwards for key input. The table is filled by init_for; from_cp852 and
 * to_cp852 call init_for with UTF-8 themselves when no init has run yet, so the first of them
 * decides the codeset.
 */
#include "charset.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "cp852.h"
#include "os.h"

namespace Charset {
namespace {

constexpr size_t kMaxBytes = 8;  // a transliteration may take a few characters

char g_bytes[256][kMaxBytes];
uint8_t g_len[256];
bool g_utf8 = true;
bool g_ready = false;
char g_codeset[64] = "UTF-8";

void build_plain_ascii() {
  for (int c = 0; c < 256; ++c) {
    // Bytes 0x80 and up start as '?' of length 1, and a conversion that yields no bytes leaves
    // them so.
    g_bytes[c][0] = c < 0x80 ? static_cast<char>(c) : '?';
    g_len[c] = 1;
  }
}

bool named(const char* codeset, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (strcasecmp(codeset, n) == 0) return true;
  }
  return false;
}

}  // namespace

void init_for(const char* codeset) {
  g_utf8 = named(codeset, {"UTF-8", "utf8"});
  std::snprintf(g_codeset, sizeof g_codeset, "%s", codeset);
  const bool cp852 = named(codeset, {"CP852", "IBM852", "852"});
  build_plain_ascii();
  for (int c = 0x80; c < 256; ++c) {
    const auto byte = static_cast<uint8_t>(c);
    size_t n = 0;
    if (g_utf8) {
      n = Cp852::to_utf8(byte, g_bytes[c], kMaxBytes);
    } else if (cp852) {
      // The locale's characters are code page 852 itself, so each byte stands for itself.
      g_bytes[c][0] = static_cast<char>(byte);
      n = 1;
    } else {
      n = Os::encode_char(Cp852::to_unicode(byte), codeset, g_bytes[c], kMaxBytes);
    }
    if (n > 0) g_len[c] = static_cast<uint8_t>(n);
  }
  g_ready = true;
}

void init_from_locale() {
  init_for(Os::locale_codeset());
}

bool is_utf8() {
  return g_utf8;
}

std::string_view from_cp852(uint8_t c) {
  if (!g_ready) init_for("UTF-8");
  return {g_bytes[c], g_len[c]};
}

int to_cp852(const uint8_t* bytes, size_t n) {
  if (!g_ready) init_for("UTF-8");
  // ASCII is itself. A transliterated entry ("?" or a plain letter) is ASCII too, so the search
  // below never takes it for the true image of its byte.
  if (n == 1 && bytes[0] < 0x80) return bytes[0];
  for (int c = 0x80; c < 256; ++c) {
    // The search goes from 0x80 up and returns the first match, so when two bytes share an image
    // the lower one wins.
    if (g_len[c] == n && std::memcmp(g_bytes[c], bytes, n) == 0) return c;
  }
  return -1;
}

int char_length(const uint8_t* bytes, size_t n) {
  // Reads the stored codeset name, which is "UTF-8" until some init_for runs.
  return Os::char_length(g_codeset, bytes, n);
}

}  // namespace Charset
