// Key codes, defined once for the key decoder, the console and the tests: PC keyboard scan codes
// (set 1), the virtual-key codes of the console's key events, and the codes that a special key
// delivers after its 0 when a modifier changes them.
#pragma once

#include <cstdint>

namespace KeyCodes {

// ==== Scan codes ================================================================================

inline constexpr uint8_t kScanEsc = 1;
inline constexpr uint8_t kScanBackspace = 14;
inline constexpr uint8_t kScanTab = 15;
inline constexpr uint8_t kScanEnter = 28;
inline constexpr uint8_t kScanZ = 44;
inline constexpr uint8_t kScanSpace = 57;
inline constexpr uint8_t kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPgUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanCentre = 76;  // keypad 5 with Num Lock off
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPgDn = 81;
inline constexpr uint8_t kScanIns = 82;
inline constexpr uint8_t kScanDel = 83;
inline constexpr uint8_t kScanF11 = 87;
inline constexpr uint8_t kScanF12 = 88;

// The scan code of function key Fn, 1 <= n <= 12.
constexpr uint8_t scan_of_f(int n) {
  return static_cast<uint8_t>(n <= 10 ? kScanF1 + n - 1 : kScanF11 + n - 11);
}

// The keypad's digit keys 0 to 9, which are the cursor and editing keys with Num Lock off.
inline constexpr uint8_t kKeypadDigitScan[10] = {kScanIns,  kScanEnd,    kScanDown,  kScanPgDn,
                                                 kScanLeft, kScanCentre, kScanRight, kScanHome,
                                                 kScanUp,   kScanPgUp};

// The code after the 0 of a key that has no scan code of its own: an escape sequence the decoder
// does not know, Alt with a character that has no key on a PC keyboard, a key the system reports
// without codes.
inline constexpr uint8_t kNoScanCode = 255;

// ==== Virtual-key codes =========================================================================

enum VirtualKey : uint16_t {
  kVkBack = 0x08,
  kVkTab = 0x09,
  kVkClear = 0x0C,  // keypad 5 with Num Lock off
  kVkReturn = 0x0D,
  kVkShift = 0x10,
  kVkControl = 0x11,
  kVkMenu = 0x12,  // Alt
  kVkCapital = 0x14,
  kVkEscape = 0x1B,
  kVkPrior = 0x21,
  kVkNext = 0x22,
  kVkEnd = 0x23,
  kVkHome = 0x24,
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkInsert = 0x2D,
  kVkDelete = 0x2E,
  kVkNumpad0 = 0x60,  // keypad 0..9 with Num Lock on are 0x60..0x69
  kVkF1 = 0x70,       // F1..F12 are 0x70..0x7B
  kVkNumLock = 0x90,
  kVkScroll = 0x91,
  kVkOemMinus = 0xBD,
  kVkOemBackslash = 0xDC,
  kVkOemCloseBracket = 0xDD,
};

// The virtual-key code of function key Fn, 1 <= n <= 12.
constexpr uint16_t vk_of_f(int n) {
  return static_cast<uint16_t>(kVkF1 + n - 1);
}

// ==== Codes of modified special keys ============================================================

// F1..F10 with Shift, Ctrl or Alt: the scan code plus these.
inline constexpr uint8_t kShiftFOffset = 25;  // 84..93
inline constexpr uint8_t kCtrlFOffset = 35;   // 94..103
inline constexpr uint8_t kAltFOffset = 45;    // 104..113
// F11 and F12, plain and with Shift, Ctrl and Alt.
inline constexpr uint8_t kF11Codes[4] = {133, 135, 137, 139};
inline constexpr uint8_t kF12Codes[4] = {134, 136, 138, 140};
// The cursor and editing keys from Home to Del (scan codes 71..83) with Ctrl, and with Alt.
// In order: Home Up PgUp (keypad -) Left Centre Right (keypad +) End Down PgDn Ins Del.
inline constexpr uint8_t kCtrlCursorCodes[13] = {119, 141, 132, 142, 115, 143, 116,
                                                 144, 117, 145, 118, 146, 147};
inline constexpr uint8_t kAltCursorCodes[13] = {151, 152, 153, 74,  155, 76, 157,
                                                78,  159, 160, 161, 162, 163};

}  // namespace KeyCodes
