// What the key decoder's parts share: the keys they give (as the console's codes), the results
// they build, a CSI sequence as the dispatcher has read it, and each part's entry points. The
// parts: characters and controls (characters.cpp), the keys terminals send without a protocol
// (keys.cpp), the keyboard protocols (protocols.cpp) and the terminal's own reports
// (reports.cpp), around the dispatcher (keydecoder.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "csi_params.h"
#include "keycodes.h"
#include "keydecoder.h"

namespace KeyDecoder::Parts {

using Console::InputEvent;

// ==== Keys ===================================================================================

struct Key {
  uint8_t scan;
  uint16_t vk;
  bool enhanced;
  uint8_t ch = 0;
};

inline constexpr Key kUp{KeyCodes::kScanUp, KeyCodes::kVkUp, true},
    kDown{KeyCodes::kScanDown, KeyCodes::kVkDown, true},
    kRight{KeyCodes::kScanRight, KeyCodes::kVkRight, true},
    kLeft{KeyCodes::kScanLeft, KeyCodes::kVkLeft, true},
    kHome{KeyCodes::kScanHome, KeyCodes::kVkHome, true},
    kEnd{KeyCodes::kScanEnd, KeyCodes::kVkEnd, true},
    kPgUp{KeyCodes::kScanPgUp, KeyCodes::kVkPrior, true},
    kPgDn{KeyCodes::kScanPgDn, KeyCodes::kVkNext, true},
    kIns{KeyCodes::kScanIns, KeyCodes::kVkInsert, true},
    kDel{KeyCodes::kScanDel, KeyCodes::kVkDelete, true},
    kCentre{KeyCodes::kScanCentre, KeyCodes::kVkClear, false};
inline constexpr Key kKeypadEnter{KeyCodes::kScanEnter, KeyCodes::kVkReturn, true, 13};
inline constexpr Key kUnknown{KeyCodes::kNoScanCode, 0, false};
// kF[n] is Fn; kF[0] is unused.
inline constexpr Key kF[13] = {{},
                               {KeyCodes::scan_of_f(1), KeyCodes::vk_of_f(1), false},
                               {KeyCodes::scan_of_f(2), KeyCodes::vk_of_f(2), false},
                               {KeyCodes::scan_of_f(3), KeyCodes::vk_of_f(3), false},
                               {KeyCodes::scan_of_f(4), KeyCodes::vk_of_f(4), false},
                               {KeyCodes::scan_of_f(5), KeyCodes::vk_of_f(5), false},
                               {KeyCodes::scan_of_f(6), KeyCodes::vk_of_f(6), false},
                               {KeyCodes::scan_of_f(7), KeyCodes::vk_of_f(7), false},
                               {KeyCodes::scan_of_f(8), KeyCodes::vk_of_f(8), false},
                               {KeyCodes::scan_of_f(9), KeyCodes::vk_of_f(9), false},
                               {KeyCodes::scan_of_f(10), KeyCodes::vk_of_f(10), false},
                               {KeyCodes::scan_of_f(11), KeyCodes::vk_of_f(11), false},
                               {KeyCodes::scan_of_f(12), KeyCodes::vk_of_f(12), false}};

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
  t[' '] = KeyCodes::kScanSpace;
  return t;
}
inline constexpr std::array<uint8_t, 128> kScanOf = make_scan_table();

inline constexpr uint8_t kBel = 0x07, kEsc = 0x1B;

// The modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl), and in kitty's protocol also 8 Super,
// 16 Hyper, 32 Meta (taken as Alt), 64 Caps Lock and 128 Num Lock, which change no count.
uint8_t mods_from_param(int p);

// ==== Results ================================================================================

Result key_event(size_t consumed, const Key& k, uint8_t mods);
Result char_event(size_t consumed, uint8_t ch, uint8_t scan, uint16_t vk, uint8_t mods);
// Consumed, and no event.
Result nothing(size_t consumed);
// Nothing consumed: the bytes may be the start of a longer sequence.
inline Result need_more() {
  return Result{};
}
// A report of the terminal's own (focus, mouse): consumed, and no key.
Result report(size_t consumed, InputEvent::Kind kind);
// A terminal's reply to a query: consumed, and no key.
Result reply(size_t consumed);
// The first kMaxSequence bytes of an escape sequence too long to read: one unknown key.
Result overlong_key();
// `r` after an Esc: one byte more consumed, and a key gets Alt.
Result with_alt(Result r);

// ==== CSI sequences, by their final byte =====================================================

// ESC [, an optional private marker ('<' to '?'), parameter bytes, intermediates, a final byte.
struct Csi {
  size_t consumed = 0;  // through the final byte
  uint8_t marker = 0;
  const uint8_t* params = nullptr;  // the parameter bytes after the marker
  size_t n_params = 0;
  const uint8_t* intermediates = nullptr;
  size_t n_intermediates = 0;
  uint8_t final = 0;
  Params p;

  // Neither a marker nor intermediates: the form of every key and of most reports.
  bool plain() const { return marker == 0 && n_intermediates == 0; }
  uint8_t intermediate() const { return n_intermediates == 1 ? intermediates[0] : 0; }
};

// A family of sequences: what the sequence means, or nothing when it is not one of its own.
using CsiHandler = std::optional<Result> (*)(const Csi&);
struct CsiRow {
  const char* finals;  // the final bytes it takes; "" every one
  CsiHandler handle;
};

// ==== The parts ==============================================================================

// characters.cpp: single characters and control characters.
Result decode_control(uint8_t b);
Result unreadable_char(size_t consumed);
Result decode_char(const uint8_t* b, size_t n, bool final, const Config& config);

// keys.cpp: the keys terminals send without a keyboard protocol.
bool key_final(uint8_t f);                                         // a CSI key's final byte
Result linux_console_key(const uint8_t* b, size_t n, bool final);  // ESC [ [ A .. E
Result decode_ss3(const uint8_t* b, size_t n, bool final);         // ESC O ...
std::optional<Result> tilde_key(const Csi& c);                     // CSI n ~, rxvt's $ ^ @
std::optional<Result> shift_tab(const Csi& c);                     // CSI Z
std::optional<Result> letter_key(const Csi& c);                    // CSI A, CSI 1 ; 5 A, ...

// protocols.cpp: keyboard protocols an earlier program left on.
std::optional<Result> kitty_key(const Csi& c);           // CSI code ; mods u
std::optional<Result> modify_other_keys(const Csi& c);   // CSI 27 ; mods ; code ~
std::optional<Result> win32_input_record(const Csi& c);  // CSI Vk ; Sc ; Uc ; Kd ; Cs ; Rc _

// reports.cpp: the terminal's own reports and replies, which are no keys.
bool opens_string(uint8_t b);
Result decode_string(const uint8_t* b, size_t n, bool final, const Result& typed);
Result decode_mouse(const uint8_t* b, size_t n, bool whole);  // ESC [ M and ESC [ <
std::optional<Result> private_reply(const Csi& c);            // CSI ? ... and the like
std::optional<Result> status_reply(const Csi& c);             // CSI ... n, t, x
std::optional<Result> mode_report(const Csi& c);              // CSI ... $ y
std::optional<Result> locator_report(const Csi& c);           // CSI ... & w
std::optional<Result> cursor_position_report(const Csi& c);   // CSI row ; column R
std::optional<Result> paste_mark(const Csi& c);               // CSI 200 ~, CSI 201 ~
std::optional<Result> urxvt_mouse(const Csi& c);              // CSI button ; column ; row M
std::optional<Result> focus_report(const Csi& c);             // CSI I, CSI O

}  // namespace KeyDecoder::Parts
