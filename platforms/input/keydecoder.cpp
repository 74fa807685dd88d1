#include "keydecoder.h"

#include <algorithm>
#include <array>

#include "cp852.h"
#include "keycodes.h"

namespace KeyDecoder {
namespace {

using Console::InputEvent;

// ==== Key tables =============================================================================

struct Key {
  uint8_t scan;
  uint16_t vk;
  bool enhanced;
  uint8_t ch = 0;
};

using namespace KeyCodes;

constexpr Key kUp{kScanUp, kVkUp, true}, kDown{kScanDown, kVkDown, true},
    kRight{kScanRight, kVkRight, true}, kLeft{kScanLeft, kVkLeft, true},
    kHome{kScanHome, kVkHome, true}, kEnd{kScanEnd, kVkEnd, true}, kPgUp{kScanPgUp, kVkPrior, true},
    kPgDn{kScanPgDn, kVkNext, true}, kIns{kScanIns, kVkInsert, true},
    kDel{kScanDel, kVkDelete, true}, kCentre{kScanCentre, kVkClear, false};
// kF[n] is Fn; kF[0] is unused.
constexpr Key kF[13] = {{},
                        {scan_of_f(1), vk_of_f(1), false},
                        {scan_of_f(2), vk_of_f(2), false},
                        {scan_of_f(3), vk_of_f(3), false},
                        {scan_of_f(4), vk_of_f(4), false},
                        {scan_of_f(5), vk_of_f(5), false},
                        {scan_of_f(6), vk_of_f(6), false},
                        {scan_of_f(7), vk_of_f(7), false},
                        {scan_of_f(8), vk_of_f(8), false},
                        {scan_of_f(9), vk_of_f(9), false},
                        {scan_of_f(10), vk_of_f(10), false},
                        {scan_of_f(11), vk_of_f(11), false},
                        {scan_of_f(12), vk_of_f(12), false}};
constexpr Key kKeypadEnter{kScanEnter, kVkReturn, true, 13};
constexpr Key kShiftTab{kScanTab, kVkTab, false, 9};
constexpr Key kUnknown{kNoScanCode, 0, false};

// Final byte of CSI and SS3 forms: arrows, Home/End, the keypad centre and F1-F4.
struct FinalKey {
  char final;
  Key key;
};
constexpr FinalKey kLetterFinals[] = {{'A', kUp},   {'B', kDown}, {'C', kRight},  {'D', kLeft},
                                      {'H', kHome}, {'F', kEnd},  {'E', kCentre}, {'P', kF[1]},
                                      {'Q', kF[2]}, {'R', kF[3]}, {'S', kF[4]}};
// rxvt: CSI a-d is Shift with an arrow, SS3 a-d Ctrl with an arrow.
constexpr Key kArrowsAtoD[] = {kUp, kDown, kRight, kLeft};

// CSI n ~ (VT220, xterm, rxvt, the Linux console, tmux and screen).
struct TildeKey {
  int number;
  Key key;
  uint8_t mods;
};
constexpr TildeKey kTildeKeys[] = {
    {1, kHome, 0},
    {2, kIns, 0},
    {3, kDel, 0},
    {4, kEnd, 0},
    {5, kPgUp, 0},
    {6, kPgDn, 0},
    {7, kHome, 0},
    {8, kEnd, 0},
    {11, kF[1], 0},
    {12, kF[2], 0},
    {13, kF[3], 0},
    {14, kF[4], 0},
    {15, kF[5], 0},
    {17, kF[6], 0},
    {18, kF[7], 0},
    {19, kF[8], 0},
    {20, kF[9], 0},
    {21, kF[10], 0},
    {23, kF[11], 0},
    {24, kF[12], 0},
    // F13-F20 of a VT220 keyboard, which terminals send for Shift+F3 to Shift+F10
    {25, kF[3], Console::kShift},
    {26, kF[4], Console::kShift},
    {28, kF[5], Console::kShift},
    {29, kF[6], Console::kShift},
    {31, kF[7], Console::kShift},
    {32, kF[8], Console::kShift},
    {33, kF[9], Console::kShift},
    {34, kF[10], Console::kShift}};

// SS3 forms of the application keypad that stand for characters. Keypad / is one of the enhanced
// keys (beside keypad Enter), as the console reports it: a special key.
constexpr char kKeypadChars[] = "j*k+l,m-n.o/p0q1r2s3t4u5v6w7x8y9X=";
constexpr char kKeypadSlash = 'o';

// PC scan codes of the US layout for the printable ASCII characters.
constexpr std::array<uint8_t, 128> make_scan_table() {
  std::array<uint8_t, 128> t{};
  struct Row {
    const char* keys;
    uint8_t first;
  };
  constexpr Row rows[] = {{"1234567890-=", 2},  {"!@#$%^&*()_+", 2},  {"qwertyuiop[]", 16},
                          {"QWERTYUIOP{}", 16}, {"asdfghjkl;'`", 30}, {"ASDFGHJKL:\"~", 30},
                          {"\\zxcvbnm,./", 43}, {"|ZXCVBNM<>?", 43}};
  for (const Row& r : rows) {
    for (uint8_t i = 0; r.keys[i] != '\0'; ++i) {
      t[static_cast<uint8_t>(r.keys[i])] = static_cast<uint8_t>(r.first + i);
    }
  }
  t[' '] = kScanSpace;
  return t;
}
constexpr std::array<uint8_t, 128> kScanOf = make_scan_table();

// ==== Building results =======================================================================

Result key_event(size_t consumed, const Key& k, uint8_t mods) {
  Result r;
  r.consumed = consumed;
  r.has_event = true;
  r.event.vk = k.vk;
  r.event.scan = k.scan;
  r.event.enhanced = k.enhanced;
  r.event.ch = k.ch;
  r.event.mods = mods;
  return r;
}

Result char_event(size_t consumed, uint8_t ch, uint8_t scan, uint16_t vk, uint8_t mods) {
  return key_event(consumed, Key{scan, vk, false, ch}, mods);
}

Result nothing(size_t consumed) {
  Result r;
  r.consumed = consumed;
  return r;
}

Result need_more() {
  return Result{};
}

// A report of the terminal's own (focus, mouse): consumed, and no key.
Result report(size_t consumed, InputEvent::Kind kind) {
  Result r = nothing(consumed);
  r.has_event = true;
  r.event.kind = kind;
  return r;
}

Result overlong_key() {
  Result r = key_event(kMaxSequence, kUnknown, 0);
  r.rest = Rest::Sequence;
  return r;
}

Result reply(size_t consumed) {
  return report(consumed, InputEvent::Kind::Reply);
}

Result with_alt(Result r) {
  ++r.consumed;
  if (r.has_event && r.event.kind == InputEvent::Kind::Key) {
    r.event.mods |= Console::kLeftAlt;
    // A special key needs a code after its 0; a letter outside US ASCII has no scan code here.
    if (r.event.scan == 0) r.event.scan = kNoScanCode;
  }
  return r;
}

// The modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl), and in kitty's protocol also 8 Super,
// 16 Hyper, 32 Meta (taken as Alt), 64 Caps Lock and 128 Num Lock, which change no count.
uint8_t mods_from_param(int p) {
  if (p < 2) return 0;
  const int bits = p - 1;
  uint8_t m = 0;
  if (bits & 1) m |= Console::kShift;
  if (bits & (2 | 32)) m |= Console::kLeftAlt;
  if (bits & 4) m |= Console::kCtrl;
  return m;
}

// ==== Single characters ======================================================================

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

// A key press whose bytes form no character still counts once, as "?".
Result unreadable_char(size_t consumed) {
  return char_event(consumed, '?', kScanOf['?'], 0, 0);
}

Result converted_char(size_t consumed, const uint8_t* b, size_t len, const Config& config) {
  const int c = config.to_cp852 != nullptr ? config.to_cp852(b, len) : -1;
  if (c < 0) return unreadable_char(consumed);
  return char_event(consumed, static_cast<uint8_t>(c), 0, 0, 0);
}

// One character that is not an escape sequence.
Result decode_char(const uint8_t* b, size_t n, bool final, const Config& config) {
  const uint8_t b0 = b[0];
  if (b0 < 0x20 || b0 == 0x7F) return decode_control(b0);
  if (b0 < 0x80) return char_event(1, b0, kScanOf[b0], 0, 0);
  if (!config.utf8) return converted_char(1, b, 1, config);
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

// ==== Escape sequences =======================================================================

// CSI parameters: up to four, split by ';', each with up to three parts split by ':' (the
// keyboard protocols' alternate keys, event types and text). Numbers past kBig stay kBig.
struct Params {
  static constexpr int kMax = 4, kParts = 3, kBig = 9999999;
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
      v = v < Params::kBig / 10 ? v * 10 + (c - '0') : Params::kBig;
    } else {
      r.ok = false;
    }
  }
  return r;
}

// ==== Keyboard protocols =====================================================================
// An earlier program may leave a keyboard protocol on: kitty's (CSI code ; mods u, with
// alternate keys, event types and text as parts) or xterm's modifyOtherKeys (CSI 27 ; mods ;
// code ~; its other format is kitty's CSI code ; mods u). Every key then comes as the code of
// its character or of its function. Each is decoded to the key the terminal sends without the
// protocol, so that it counts the same; a control character among them was not turned into a
// signal by the terminal, and is marked for the caller (Result::protocol).

struct ProtocolKey {
  int code = 0;
  int shifted = 0;  // the character with Shift, where the terminal tells it
  int mods = 1;
  int text = 0;  // the first character of the key's text, where the terminal tells it
};

// The control character that Ctrl with `c` gives on a terminal without a protocol; -1 for none.
int legacy_control(int c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  if (c >= '@' && c <= '_') return c - '@';
  switch (c) {
    case ' ':
    case '2':
      return 0;
    case '3':
      return 0x1B;
    case '4':
      return 0x1C;
    case '5':
      return 0x1D;
    case '6':
      return 0x1E;
    case '7':
    case '/':
    case '-':
      return 0x1F;
    case '8':
    case '?':
      return 0x7F;
    default:
      return -1;
  }
}

// kitty's codes of keys that have no character, in Unicode's private use area.
enum FunctionalCode : int {
  kCapsLock = 57358,
  kScrollLock = 57359,
  kNumLock = 57360,
  kKeypad0 = 57399,  // keypad 0..9 are 57399..57408
  kKeypadDecimal = 57409,
  kKeypadDivide = 57410,
  kKeypadMultiply = 57411,
  kKeypadSubtract = 57412,
  kKeypadAdd = 57413,
  kKeypadEnterCode = 57414,
  kKeypadEqual = 57415,
  kKeypadSeparator = 57416,
  kKeypadLeft = 57417,   // then right, up, down, page up, page down, home, end, insert, delete,
  kKeypadBegin = 57427,  // and begin (the keypad's centre)
  kLeftShift = 57441,    // then control, alt, super, hyper, meta, the same on the right, AltGr
  kIsoLevel5Shift = 57454,
  kPrivateUseFirst = 57344,
  kPrivateUseLast = 63743,
};

constexpr Key kKeypadNavigation[] = {kLeft, kRight, kUp,  kDown, kPgUp,  kPgDn,
                                     kHome, kEnd,   kIns, kDel,  kCentre};
constexpr char kKeypadCodeChars[] = "0123456789./*-+\r=,";
// A key kitty gives a code of its own: modifiers, locks, the keypad, F13 and above, media keys.
Result functional_key(size_t consumed, int code, uint8_t mods) {
  // A modifier or a lock pressed alone: a terminal sends nothing for one without the protocol,
  // Super and Hyper (the Windows key) included.
  const bool lock = code == kCapsLock || code == kScrollLock || code == kNumLock;
  if (lock || (code >= kLeftShift && code <= kIsoLevel5Shift)) return nothing(consumed);
  if (code >= kKeypadLeft && code <= kKeypadBegin) {
    return key_event(consumed, kKeypadNavigation[code - kKeypadLeft], mods);
  }
  if (code == kKeypadEnterCode) return key_event(consumed, kKeypadEnter, mods);
  if (code >= kKeypad0 && code <= kKeypadSeparator) {
    const auto c = static_cast<uint8_t>(kKeypadCodeChars[code - kKeypad0]);
    Result r = char_event(consumed, c, kScanOf[c], 0, mods);
    r.event.enhanced = code == kKeypadDivide;
    if ((mods & Console::kLeftAlt) && r.event.scan == 0) r.event.scan = kNoScanCode;
    return r;
  }
  return key_event(consumed, kUnknown, mods);
}

Result protocol_key_event(size_t consumed, const ProtocolKey& pk) {
  const uint8_t mods = mods_from_param(pk.mods);
  const bool shift = mods & Console::kShift, ctrl = mods & Console::kCtrl;
  int c = pk.code;
  if (c >= kPrivateUseFirst && c <= kPrivateUseLast) return functional_key(consumed, c, mods);
  Result r;
  if (c == 13 || c == 9 || c == 27 || c == 8 || c == 127) {
    r = decode_control(static_cast<uint8_t>(c));
  } else if (c < 0x20 || (c >= 0x80 && c < 0xA0) || c > 0x10FFFF) {
    return key_event(consumed, kUnknown, mods);
  } else {
    if (pk.text > 0) {
      c = pk.text;
    } else if (shift && pk.shifted > 0) {
      c = pk.shifted;
    } else if (shift && c >= 'a' && c <= 'z') {
      c -= 'a' - 'A';
    }
    const int control = ctrl && pk.text == 0 ? legacy_control(c) : -1;
    if (control >= 0) {
      r = decode_control(static_cast<uint8_t>(control));
    } else if (c < 0x80) {
      r = char_event(1, static_cast<uint8_t>(c), kScanOf[c], 0, 0);
    } else {
      const int byte = Cp852::from_unicode(static_cast<char32_t>(c));
      r = byte < 0 ? unreadable_char(1) : char_event(1, static_cast<uint8_t>(byte), 0, 0, 0);
    }
  }
  r.consumed = consumed;
  r.event.mods |= mods;
  if ((mods & Console::kLeftAlt) && r.event.scan == 0) r.event.scan = kNoScanCode;
  return r;
}

Result protocol_key(size_t consumed, const ProtocolKey& pk) {
  Result r = protocol_key_event(consumed, pk);
  r.protocol = true;
  return r;
}

// kitty: CSI code[:shifted[:base]] [; mods[:event] [; text[:text...]]] u
Result kitty_key(size_t consumed, const Params& p) {
  if (!p.ok || p.count == 0 || p.count > 3) return key_event(consumed, kUnknown, 0);
  ProtocolKey pk;
  pk.code = p.value(0);
  pk.shifted = p.sub(0, 1);
  pk.mods = p.count >= 2 && p.value(1) > 0 ? p.value(1) : 1;
  pk.text = p.value(2);
  return protocol_key(consumed, pk);
}

// ==== Replies ================================================================================
// A terminal answers queries in the input: another program's query (a shell prompt that asks
// for the background colour, say) may get its answer after the program has started. A reply is
// no key. Each form is only what a terminal sends, complete; anything else that starts the same
// way (Alt+] and what follows, a reply broken off by a pause) is typing.

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) open a string, ended by BEL
// or ST (ESC \): colour and title reports, settings and version reports, and the like.
bool opens_string(uint8_t b) {
  return b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X';
}

// The first byte of a reply's string: OSC replies start with their number or with l and L (the
// title reports), DCS replies with a digit, '>' (the version) or '!' (the unit's id).
bool starts_reply(uint8_t opener, uint8_t c) {
  if (c < 0x20 || c == 0x7F) return false;
  if (opener == ']') return (c >= '0' && c <= '9') || c == 'l' || c == 'L';
  if (opener == 'P') return (c >= '0' && c <= '9') || c == '>' || c == '!';
  return true;
}

constexpr uint8_t kBel = 0x07, kEsc = 0x1B;

// The string at b (ESC, its opener, its text); `typed` when it is no reply.
Result decode_string(const uint8_t* b, size_t n, bool final, const Result& typed) {
  if (n == 2) return final ? typed : need_more();
  if (!starts_reply(b[1], b[2])) return typed;
  for (size_t i = 2; i < n; ++i) {
    const uint8_t c = b[i];
    if (c == kBel) return reply(i + 1);
    if (c == kEsc) {
      if (i + 1 == n) return final ? typed : need_more();
      return b[i + 1] == '\\' ? reply(i + 2) : typed;
    }
    if (c < 0x20 || c == 0x7F) return typed;
    if (i + 1 >= kMaxSequence) {  // a long reply (a clipboard's contents): its rest is skipped
      Result r = reply(i + 1);
      r.rest = Rest::String;
      return r;
    }
  }
  return final ? typed : need_more();
}

// CSI replies, by their final byte and intermediates, once the sequence is complete:
// - a private marker '=', '>' or '?' (device attributes, mode reports, kitty's flags, xterm's
//   key modifier options): no key is sent with one ('<' is a mouse report);
// - 'n' (device status), 't' (window reports), 'x' (terminal parameters), '$ y' (mode reports),
//   '& w' (locator reports): no key ends so;
// - 'R', the cursor position report ESC [ row ; column R, whose form Shift, Ctrl or Alt with F3
//   shares: ESC [ 1 ; m R with m from 2 to 16. The program never asks where the cursor is, so a
//   report comes only as the reply to another program's query; the shared form is taken for the
//   key, and a report of row 1, columns 2 to 16, as a key too.
bool csi_reply(uint8_t marker, const uint8_t* intermediates, size_t n_intermediates, uint8_t f,
               const Params& p) {
  if (marker == '=' || marker == '>' || marker == '?') return true;
  const uint8_t inter = n_intermediates == 1 ? intermediates[0] : 0;
  if (n_intermediates == 0 && (f == 'n' || f == 't' || f == 'x')) return true;
  if ((inter == '$' && f == 'y') || (inter == '&' && f == 'w')) return true;
  if (n_intermediates == 0 && f == 'R' && p.ok && p.count == 2) {
    const bool modified_f3 = p.value(0) == 1 && p.value(1) >= 2 && p.value(1) <= 16;
    return !modified_f3;
  }
  return false;
}

Result decode_tilde(size_t consumed, const Params& p, uint8_t extra_mods) {
  if (!p.ok || p.count == 0) return key_event(consumed, kUnknown, 0);
  // Bracketed paste: the marks around pasted text, which counts as typed.
  if (p.count == 1 && (p.value(0) == 200 || p.value(0) == 201)) return reply(consumed);
  // modifyOtherKeys: CSI 27 ; mods ; code ~
  if (p.value(0) == 27 && p.count == 3 && !p.colons) {
    ProtocolKey pk;
    pk.code = p.value(2);
    pk.mods = p.value(1);
    return protocol_key(consumed, pk);
  }
  if (p.count > 2 || (p.colons && (p.parts[0] > 1 || p.count < 2))) {
    return key_event(consumed, kUnknown, 0);
  }
  for (const TildeKey& t : kTildeKeys) {
    if (t.number == p.value(0)) {
      return key_event(consumed, t.key, t.mods | extra_mods | mods_from_param(p.value(1)));
    }
  }
  return key_event(consumed, kUnknown, 0);
}

Result decode_letter_final(size_t consumed, uint8_t final, uint8_t mods) {
  for (const FinalKey& f : kLetterFinals) {
    if (f.final == final) return key_event(consumed, f.key, mods);
  }
  return key_event(consumed, kUnknown, 0);
}

// ==== Mouse reports ==========================================================================

// Only the exact forms a terminal sends are mouse reports; anything else that starts like one
// (typed quickly after Alt+[, or broken off by a pause) is typing.
struct Claim {
  enum State { Complete, Incomplete, Invalid } state;
  size_t length = 0;
};

// Two-byte UTF-8 character, as the UTF-8 mouse encoding sends the values 128 to 2047.
bool utf8_pair(const uint8_t* b, size_t i, size_t n) {
  return i + 1 < n && b[i] >= 0xC2 && b[i] <= 0xDF && b[i + 1] >= 0x80 && b[i + 1] <= 0xBF;
}

// X10 and normal tracking: ESC [ M, then button, column and row, each 32 plus its value. A value
// is one raw byte (coordinates past 95 give bytes of 128 and above), or with UTF-8 coordinates a
// two-byte character. The two cannot always be told apart: a raw report at column 130 or more
// and row 96 or more reads as UTF-8 when a byte follows at once, so the caller tries UTF-8 first
// and raw bytes after it.
Claim x10_claim(const uint8_t* b, size_t n, bool utf8, bool final) {
  size_t i = 3;
  for (int field = 0; field < 3; ++field) {
    if (i >= n) return {Claim::Incomplete};
    if (b[i] < 0x20) return {Claim::Invalid};
    const bool lead_alone = utf8 && i + 1 == n && b[i] >= 0xC2 && b[i] <= 0xDF;
    if (lead_alone && !final) return {Claim::Incomplete};
    i += (utf8 && utf8_pair(b, i, n)) ? 2 : 1;
  }
  return {Claim::Complete, i};
}

// SGR: ESC [ < button ; column ; row, then M for a press or m for a release.
Claim sgr_claim(const uint8_t* b, size_t n) {
  size_t i = 3;
  for (int field = 0; field < 3; ++field) {
    const size_t digits = i;
    while (i < n && i < kMaxSequence && b[i] >= '0' && b[i] <= '9') ++i;
    if (i >= kMaxSequence) return {Claim::Invalid};
    if (i >= n) return {Claim::Incomplete};
    const uint8_t want = field < 2 ? ';' : 'M';
    if (i == digits || (b[i] != want && !(field == 2 && b[i] == 'm'))) return {Claim::Invalid};
    ++i;
  }
  return {Claim::Complete, i};
}

// The ESC [ of a claim that came to nothing: Alt+[, and the bytes after it are keys of their own.
Result typed_alt_bracket() {
  return with_alt(char_event(1, '[', kScanOf['['], 0, 0));
}

// ESC [ M that is no report: Ctrl+Delete as st sends it (the delete-line sequence), and the
// bytes after it are keys of their own.
Result st_ctrl_delete() {
  return key_event(3, kDel, Console::kCtrl);
}

// `whole`: nothing more of a report is coming (the time-out, the end of the input, or the end of
// what the terminal wrote), so a report that is not complete is none.
Result decode_mouse(const uint8_t* b, size_t n, bool whole) {
  Claim c{Claim::Invalid};
  if (b[2] == '<') {
    c = sgr_claim(b, n);
  } else {
    c = x10_claim(b, n, true, whole);
    if (c.state == Claim::Incomplete && !whole) return need_more();
    if (c.state != Claim::Complete) {
      const Claim raw = x10_claim(b, n, false, whole);
      if (raw.state != Claim::Invalid) c = raw;
    }
  }
  if (c.state == Claim::Complete) return report(c.length, InputEvent::Kind::Mouse);
  if (c.state == Claim::Incomplete && !whole) return need_more();
  return b[2] == 'M' ? st_ctrl_delete() : typed_alt_bracket();
}

// ==== Escape sequences, continued ============================================================

// The final bytes of keys in the CSI forms.
bool key_final(uint8_t f) {
  if (f == '~') return true;
  return std::any_of(std::begin(kLetterFinals), std::end(kLetterFinals),
                     [f](const FinalKey& k) { return k.final == f; });
}

// The key of CSI parameters `p` and final byte `f`.
Result csi_key(size_t consumed, uint8_t f, const Params& p) {
  switch (f) {
    case '~':
      return decode_tilde(consumed, p, 0);
    case '$':
      return decode_tilde(consumed, p, Console::kShift);
    case '^':
      return decode_tilde(consumed, p, Console::kCtrl);
    case '@':
      return decode_tilde(consumed, p, Console::kCtrl | Console::kShift);
    case 'u':
      return kitty_key(consumed, p);
    case 'Z':
      return key_event(consumed, kShiftTab, Console::kShift);
    case 'I':
    case 'O':
      if (p.count == 0) return report(consumed, InputEvent::Kind::Focus);  // focus in and out
      return key_event(consumed, kUnknown, 0);
    default:
      break;
  }
  // Letter finals: no parameters, or 1 ; mods (kitty adds the event type as a part of mods).
  if (!p.ok || p.count > 2 || p.parts[0] > 1) return key_event(consumed, kUnknown, 0);
  if (f >= 'a' && f <= 'd') return key_event(consumed, kArrowsAtoD[f - 'a'], Console::kShift);
  return decode_letter_final(consumed, f, mods_from_param(p.count >= 2 ? p.value(1) : 0));
}

// urxvt's mouse report: ESC [ button ; column ; row M, three numbers none of them empty.
bool urxvt_report(const uint8_t* params, size_t n, const Params& p) {
  return p.ok && !p.colons && p.count == 3 && params[0] != ';' && params[n - 1] != ';' &&
         std::search_n(params, params + n, 2, ';') == params + n;
}

// ESC [ ... : parameters, intermediates, one final byte.
Result decode_csi(const uint8_t* b, size_t n, bool final) {
  size_t i = 2;
  if (n > 2 && (b[2] == 'M' || b[2] == '<')) return decode_mouse(b, n, final);
  if (n > 2 && b[2] == '[') {  // Linux console F1-F5: ESC [ [ A .. E
    if (n < 4) return final ? key_event(n, kUnknown, 0) : need_more();
    if (b[3] >= 'A' && b[3] <= 'E') return key_event(4, kF[b[3] - 'A' + 1], 0);
    return key_event(4, kUnknown, 0);
  }
  while (i < n && i < kMaxSequence && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
  const size_t params_end = i;
  const uint8_t marker = params_end > 2 && b[2] >= 0x3C ? b[2] : 0;
  const Params p = parse_params(b + 2 + (marker != 0), params_end - 2 - (marker != 0));
  // rxvt ends Shift with an F-key in '$' (ESC [ 15 $): a final byte after one plain number. After
  // a private marker or two numbers it is the intermediate of a mode report (ESC [ ? 1 ; 2 $ y).
  const bool rxvt_dollar = marker == 0 && p.count <= 1;
  while (i < n && i < kMaxSequence && b[i] >= 0x20 && b[i] <= 0x2F &&
         !(b[i] == '$' && rxvt_dollar)) {
    ++i;
  }
  if (i >= kMaxSequence) return overlong_key();
  if (i >= n) return final ? key_event(n, kUnknown, 0) : need_more();
  const uint8_t f = b[i];
  if (f != '$' && (f < 0x40 || f > 0x7E)) return key_event(i, kUnknown, 0);  // broken off
  const size_t consumed = i + 1;
  // xterm's modifyCursorKeys and modifyFunctionKeys at 3 mark a modified key with '>' (Shift+Up
  // ESC [ > 1 ; 2 A): the key it marks, and no reply.
  const bool marked_key = marker == '>' && params_end == i && key_final(f);
  if (!marked_key && csi_reply(marker, b + params_end, i - params_end, f, p)) {
    return reply(consumed);
  }
  if (params_end != i || (marker != 0 && !marked_key)) {
    return key_event(consumed, kUnknown, 0);  // no key known
  }
  if (f == 'M' && urxvt_report(b + 2, params_end - 2, p)) {
    return report(consumed, InputEvent::Kind::Mouse);
  }
  Result r = csi_key(consumed, f, p);
  // kitty's event types: a release is no key press, whatever the key. The console drops it.
  if (p.release() && r.event.kind == InputEvent::Kind::Key) r.event.down = false;
  return r;
}

// ESC O ... : an optional modifier parameter and one final byte.
Result decode_ss3(const uint8_t* b, size_t n, bool final) {
  size_t i = 2;
  while (i < n && i < kMaxSequence && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';')) ++i;
  if (i >= kMaxSequence) return overlong_key();
  if (i >= n) return final ? key_event(n, kUnknown, 0) : need_more();
  const uint8_t f = b[i];
  if (f < 0x40 || f > 0x7E) return key_event(i, kUnknown, 0);
  const size_t consumed = i + 1;
  const Params p = parse_params(b + 2, i - 2);
  if (!p.ok) return key_event(consumed, kUnknown, 0);
  if (f == 'M') return key_event(consumed, kKeypadEnter, 0);
  if (f >= 'a' && f <= 'd') return key_event(consumed, kArrowsAtoD[f - 'a'], Console::kCtrl);
  for (size_t k = 0; kKeypadChars[k] != '\0'; k += 2) {
    if (kKeypadChars[k] == f) {
      const auto c = static_cast<uint8_t>(kKeypadChars[k + 1]);
      Result r = char_event(consumed, c, kScanOf[c], 0, 0);
      r.event.enhanced = f == kKeypadSlash;
      return r;
    }
  }
  const int mod_param = p.count >= 2 ? p.value(1) : p.value(0);
  return decode_letter_final(consumed, f, mods_from_param(mod_param));
}

Result decode_escape(const uint8_t* b, size_t n, bool final, const Config& config) {
  const Result esc = decode_control(0x1B);
  if (n == 1) return final ? esc : need_more();
  const uint8_t b1 = b[1];
  if (b1 == '[' || b1 == 'O') {
    if (n == 2) {
      if (!final) return need_more();
      return with_alt(char_event(1, b1, kScanOf[b1], 0, 0));  // Alt+[ or Alt+O
    }
    return b1 == '[' ? decode_csi(b, n, final) : decode_ss3(b, n, final);
  }
  if (b1 == 0x1B) {
    // ESC ESC [ ... and ESC ESC O ...: rxvt's Alt with a special key. Two Escs otherwise.
    if (n == 2) return final ? esc : need_more();
    if (b[2] == '[' || b[2] == 'O') {
      const Result inner = decode_escape(b + 1, n - 1, final, config);
      if (inner.consumed == 0) return inner;
      // An Esc just before a report of the terminal's own is the Esc key.
      if (!inner.has_event || inner.event.kind != InputEvent::Kind::Key) return esc;
      return with_alt(inner);
    }
    return esc;
  }
  const Result inner = decode_char(b + 1, n - 1, final, config);
  if (inner.consumed == 0) return inner;
  const Result typed = with_alt(inner);
  return opens_string(b1) ? decode_string(b, n, final, typed) : typed;
}

}  // namespace

Skip skip_rest(Rest rest, const uint8_t* bytes, size_t n) {
  Skip s;
  while (s.consumed < n) {
    const uint8_t c = bytes[s.consumed];
    if (rest == Rest::String) {
      if (c == kBel) {
        ++s.consumed;
      } else if (c == kEsc) {
        if (s.consumed + 1 == n) return s;  // ESC \ may follow
        if (bytes[s.consumed + 1] == '\\') s.consumed += 2;
      } else if (c >= 0x20 && c != 0x7F) {
        ++s.consumed;
        continue;
      }
      s.done = true;
      return s;
    }
    // As decode_csi reads them: rxvt's '$' is a final byte, not an intermediate.
    if (c >= 0x20 && c <= 0x3F && c != '$') {
      ++s.consumed;
      continue;
    }
    if ((c >= 0x40 && c <= 0x7E) || c == '$') ++s.consumed;
    s.done = true;
    break;
  }
  return s;
}

Result decode(const uint8_t* bytes, size_t n, bool final, const Config& config) {
  if (n == 0) return need_more();
  if (bytes[0] == 0x1B) return decode_escape(bytes, n, final, config);
  return decode_char(bytes, n, final, config);
}

}  // namespace KeyDecoder
