// Single characters: control characters as the keys that send them, ASCII, and characters in the
// terminal's encoding (UTF-8, or another set's one to four bytes) converted to code page 852.
#include "decoder_parts.h"

namespace KeyDecoder::Parts {

using namespace KeyCodes;

Result decode_control(uint8_t b) {
  switch (b) {
    case 0x00:  // Ctrl+Space, Ctrl+@
      return char_event(1, 0, kScanOf['2'], '2', Console::kCtrl);
    case 0x08:
    case 0x7F:
      return char_event(1, 8, kScanBackspace, kVkBack, 0);
    case 0x09:
      return char_event(1, 9, kScanTab, kVkTab, 0);
    case 0x0A:  // Ctrl+Enter
      return char_event(1, 10, kScanEnter, kVkReturn, Console::kCtrl);
    case 0x0D:
      return char_event(1, 13, kScanEnter, kVkReturn, 0);
    case 0x1B:
      return char_event(1, 27, kScanEsc, kVkEscape, 0);
    case 0x1C:  // Ctrl+backslash
      return char_event(1, b, kScanOf['\\'], kVkOemBackslash, Console::kCtrl);
    case 0x1D:  // Ctrl+]
      return char_event(1, b, kScanOf[']'], kVkOemCloseBracket, Console::kCtrl);
    case 0x1E:  // Ctrl+^
      return char_event(1, b, kScanOf['6'], '6', Console::kCtrl);
    case 0x1F:  // Ctrl+_
      return char_event(1, b, kScanOf['-'], kVkOemMinus, Console::kCtrl);
    default: {  // Ctrl+A .. Ctrl+Z
      const uint8_t letter = static_cast<uint8_t>('a' + b - 1);
      return char_event(1, b, kScanOf[letter], static_cast<uint16_t>('A' + b - 1), Console::kCtrl);
    }
  }
}

namespace {

// Length of the UTF-8 sequence that starts with `lead`, 0 for a byte that cannot start one.
size_t utf8_length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool utf8_continuation_ok(const uint8_t* b, size_t i) {
  const uint8_t c = b[i];
  if (i == 1) {
    if (b[0] == 0xE0) return c >= 0xA0 && c <= 0xBF;  // no overlong forms
    if (b[0] == 0xED) return c >= 0x80 && c <= 0x9F;  // no surrogates
    if (b[0] == 0xF0) return c >= 0x90 && c <= 0xBF;
    if (b[0] == 0xF4) return c >= 0x80 && c <= 0x8F;  // nothing past U+10FFFF
  }
  return c >= 0x80 && c <= 0xBF;
}

Result converted_char(size_t consumed, const uint8_t* b, size_t len, const Config& config) {
  const int c = config.to_cp852 != nullptr ? config.to_cp852(b, len) : -1;
  if (c < 0) return unreadable_char(consumed);
  return char_event(consumed, static_cast<uint8_t>(c), 0, 0, 0);
}

}  // namespace

// A key press whose bytes form no character still counts once, as "?".
Result unreadable_char(size_t consumed) {
  return char_event(consumed, '?', kScanOf['?'], 0, 0);
}

// One character that is not an escape sequence.
Result decode_char(const uint8_t* b, size_t n, bool final, const Config& config) {
  const uint8_t b0 = b[0];
  if (b0 < 0x20 || b0 == 0x7F) return decode_control(b0);
  if (b0 < 0x80) return char_event(1, b0, kScanOf[b0], 0, 0);
  if (!config.utf8) {
    // A set whose characters may take several bytes (GB18030, EUC-JP, Shift_JIS, ...): one key
    // a character, as in UTF-8.
    const int len = config.char_length != nullptr ? config.char_length(b, n) : 1;
    if (len == 0) return final ? unreadable_char(n) : need_more();
    if (len < 0) return unreadable_char(1);
    return converted_char(static_cast<size_t>(len), b, static_cast<size_t>(len), config);
  }
  // A broken sequence counts as one key for its longest valid beginning; a byte that no
  // sequence starts with counts alone.
  const size_t len = utf8_length(b0);
  if (len == 0) return unreadable_char(1);
  for (size_t i = 1; i < len; ++i) {
    if (i >= n) return final ? unreadable_char(n) : need_more();
    if (!utf8_continuation_ok(b, i)) return unreadable_char(i);
  }
  return converted_char(len, b, len, config);
}

}  // namespace KeyDecoder::Parts
