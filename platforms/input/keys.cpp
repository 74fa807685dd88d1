// The keys terminals send without a keyboard protocol (VT220, xterm, rxvt, the Linux console,
// tmux and screen), by their tables; and the results every part builds.
#include <algorithm>

#include "decoder_parts.h"

namespace KeyDecoder::Parts {

using namespace KeyCodes;

// ==== Results ================================================================================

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

Result report(size_t consumed, InputEvent::Kind kind) {
  Result r = nothing(consumed);
  r.has_event = true;
  r.event.kind = kind;
  return r;
}

Result reply(size_t consumed) {
  return report(consumed, InputEvent::Kind::Reply);
}

Result overlong_key() {
  Result r = key_event(kMaxSequence, kUnknown, 0);
  r.overlong = Overlong::Sequence;
  return r;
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

uint8_t mods_from_param(int p) {
  if (p < 2) return 0;
  const int bits = p - 1;
  uint8_t m = 0;
  if (bits & 1) m |= Console::kShift;
  if (bits & (2 | 32)) m |= Console::kLeftAlt;
  if (bits & 4) m |= Console::kCtrl;
  return m;
}

// ==== Key tables =============================================================================

namespace {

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
constexpr Key kShiftTab{kScanTab, kVkTab, false, 9};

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

Result decode_letter_final(size_t consumed, uint8_t final, uint8_t mods) {
  for (const FinalKey& f : kLetterFinals) {
    if (f.final == final) return key_event(consumed, f.key, mods);
  }
  return key_event(consumed, kUnknown, 0);
}

}  // namespace

bool key_final(uint8_t f) {
  if (f == '~') return true;
  return std::any_of(std::begin(kLetterFinals), std::end(kLetterFinals),
                     [f](const FinalKey& k) { return k.final == f; });
}

// ==== CSI keys ===============================================================================

// rxvt ends its modified keys in '$' (Shift), '^' (Ctrl) and '@' (Ctrl+Shift) instead of '~'.
std::optional<Result> tilde_key(const Csi& c) {
  const Params& p = c.p;
  if (!p.ok || p.count == 0) return key_event(c.consumed, kUnknown, 0);
  if (p.count > 2 || (p.colons && (p.parts[0] > 1 || p.count < 2))) {
    return key_event(c.consumed, kUnknown, 0);
  }
  uint8_t extra_mods = 0;
  if (c.final == '$') extra_mods = Console::kShift;
  if (c.final == '^') extra_mods = Console::kCtrl;
  if (c.final == '@') extra_mods = Console::kCtrl | Console::kShift;
  for (const TildeKey& t : kTildeKeys) {
    if (t.number == p.value(0)) {
      return key_event(c.consumed, t.key, t.mods | extra_mods | mods_from_param(p.value(1)));
    }
  }
  return key_event(c.consumed, kUnknown, 0);
}

std::optional<Result> shift_tab(const Csi& c) {
  return key_event(c.consumed, kShiftTab, Console::kShift);
}

// Letter finals: no parameters, or 1 ; mods (kitty adds the event type as a part of mods).
std::optional<Result> letter_key(const Csi& c) {
  const Params& p = c.p;
  const uint8_t f = c.final;
  if (!p.ok || p.count > 2 || p.parts[0] > 1) return key_event(c.consumed, kUnknown, 0);
  if (f >= 'a' && f <= 'd') return key_event(c.consumed, kArrowsAtoD[f - 'a'], Console::kShift);
  return decode_letter_final(c.consumed, f, mods_from_param(p.count >= 2 ? p.value(1) : 0));
}

// The Linux console's F1-F5: ESC [ [ A .. E.
Result linux_console_key(const uint8_t* b, size_t n, bool final) {
  if (n < 4) return final ? key_event(n, kUnknown, 0) : need_more();
  if (b[3] >= 'A' && b[3] <= 'E') return key_event(4, kF[b[3] - 'A' + 1], 0);
  return key_event(4, kUnknown, 0);
}

// ==== SS3 keys ===============================================================================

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

}  // namespace KeyDecoder::Parts
