// Keyboard protocols. An earlier program may leave one on: kitty's (CSI code ; mods u, with
// alternate keys, event types and text as parts), xterm's modifyOtherKeys (CSI 27 ; mods ;
// code ~; its other format is kitty's CSI code ; mods u), or win32-input-mode (CSI Vk ; Sc ; Uc ;
// Kd ; Cs ; Rc _, the Windows console's own key records, a press and a release each). Every key
// then comes as the code of its character or of its function. Each is decoded to the key the
// terminal sends without the protocol, so that it counts the same; a control character among
// them was not turned into a signal by the terminal, and is marked for the caller
// (Result::protocol).
#include "cp852.h"
#include "decoder_parts.h"
#include "key_record.h"

namespace KeyDecoder::Parts {

using namespace KeyCodes;

namespace {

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
// The modifiers kitty reports alone, from kLeftShift on (left, then right, then AltGr and ISO
// level 5): as the virtual-key codes of the Windows console, whose rule the console keeps for
// every source (a modifier alone is no key). Super, Hyper and level 5 have no key a terminal
// sends without the protocol: 0, nothing. Meta is taken as Alt.
constexpr uint16_t kModifierVk[] = {kVkShift, kVkControl, kVkMenu, 0, 0, kVkMenu,  // left
                                    kVkShift, kVkControl, kVkMenu, 0, 0, kVkMenu,  // right
                                    kVkMenu,  0};

// A key kitty gives a code of its own: modifiers, locks, the keypad, F13 and above, media keys.
Result functional_key(size_t consumed, int code, uint8_t mods) {
  // A modifier or a lock pressed alone: the event of its key, which the console drops.
  uint16_t vk = code == kCapsLock     ? kVkCapital
                : code == kScrollLock ? kVkScroll
                : code == kNumLock    ? kVkNumLock
                                      : 0;
  if (code >= kLeftShift && code <= kIsoLevel5Shift) {
    vk = kModifierVk[code - kLeftShift];
    if (vk == 0) return nothing(consumed);
  }
  if (vk != 0) return key_event(consumed, {KeyCodes::kNoScanCode, vk, false}, mods);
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

}  // namespace

// kitty: CSI code[:shifted[:base]] [; mods[:event] [; text[:text...]]] u
std::optional<Result> kitty_key(const Csi& c) {
  const Params& p = c.p;
  if (!p.ok || p.count == 0 || p.count > 3) return key_event(c.consumed, kUnknown, 0);
  ProtocolKey pk;
  pk.code = p.value(0);
  pk.shifted = p.sub(0, 1);
  pk.mods = p.count >= 2 && p.value(1) > 0 ? p.value(1) : 1;
  pk.text = p.value(2);
  return protocol_key(c.consumed, pk);
}

// modifyOtherKeys: CSI 27 ; mods ; code ~
std::optional<Result> modify_other_keys(const Csi& c) {
  const Params& p = c.p;
  if (!p.ok || p.value(0) != 27 || p.count != 3 || p.colons) return std::nullopt;
  ProtocolKey pk;
  pk.code = p.value(2);
  pk.mods = p.value(1);
  return protocol_key(c.consumed, pk);
}

// win32-input-mode: CSI Vk ; Sc ; Uc ; Kd ; Cs ; Rc _, parameters left out 0 and the repeat 1.
// The record is the console's event as the Windows console gives it: the console drops a release
// or a modifier alone, and gathers an Alt+keypad number, as it does there. The keys a terminal
// sends nothing for without the mode give nothing here: the Windows keys alone, and the first
// half of a character past the first plane (its second half is the one key).
std::optional<Result> win32_input_record(const Csi& c) {
  const Params& p = c.p;
  if (!p.ok || p.colons || p.count > 6) return key_event(c.consumed, kUnknown, 0);
  constexpr int kVkLeftWindows = 0x5B, kVkRightWindows = 0x5C;
  constexpr int kHighSurrogates = 0xD800, kLowSurrogates = 0xDC00;
  const int vk = p.value(0), unit = p.value(2);
  if (vk == kVkLeftWindows || vk == kVkRightWindows) return nothing(c.consumed);
  if (unit >= kHighSurrogates && unit < kLowSurrogates) return nothing(c.consumed);
  KeyRecord::Record record;
  record.vk = static_cast<uint16_t>(vk & 0xFFFF);
  record.scan = static_cast<uint16_t>(p.value(1) & 0xFFFF);
  record.unit = static_cast<char16_t>(unit & 0xFFFF);
  record.down = p.value(3) != 0;
  record.state = static_cast<uint32_t>(p.value(4));
  record.repeat = static_cast<uint16_t>(p.count >= 6 ? p.value(5) & 0xFFFF : 1);
  Result r;
  r.consumed = c.consumed;
  r.has_event = true;
  r.event = KeyRecord::event_of(record);
  r.protocol = true;
  return r;
}

}  // namespace KeyDecoder::Parts
