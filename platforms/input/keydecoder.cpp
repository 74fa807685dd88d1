// The dispatcher: an escape sequence by its kind (CSI, SS3, a string, Esc before a key), a CSI
// sequence by its final byte through two tables, reports first and keys after; everything else
// a character. A new protocol or report is a handler in its part and a row here.
#include "keydecoder.h"

#include "decoder_parts.h"

namespace KeyDecoder {
namespace {

using namespace Parts;

// The terminal's reports and replies, tried first, on every CSI sequence but a key that xterm
// marks with '>'.
constexpr CsiRow kReports[] = {
    {"", private_reply},            // device attributes, mode reports, ...: CSI ? ...
    {"ntx", status_reply},          // device status, window reports, terminal parameters
    {"y", mode_report},             // CSI ... $ y
    {"w", locator_report},          // CSI ... & w
    {"R", cursor_position_report},  // CSI row ; column R
    {"M", urxvt_mouse},             // CSI button ; column ; row M
    {"IO", focus_report},           // CSI I, CSI O
};

// Keys, tried on a sequence without a marker or intermediates (but xterm's '>'); the first row
// that takes the sequence gives the key, and a sequence that none takes is an unknown key.
constexpr CsiRow kKeys[] = {
    {"~$^@", paste_mark},         // no key, but in the keys' form: CSI 200 ~ and CSI 201 ~
    {"~$^@", modify_other_keys},  // CSI 27 ; mods ; code ~
    {"~$^@", tilde_key},          // CSI n ~, and rxvt's modified forms
    {"u", kitty_key},             // CSI code ; mods u
    {"_", win32_input_record},    // CSI Vk ; Sc ; Uc ; Kd ; Cs ; Rc _
    {"Z", shift_tab},             // CSI Z
    {"", letter_key},             // CSI A, CSI 1 ; 5 A, rxvt's CSI a, ...
};

bool takes(const CsiRow& row, uint8_t f) {
  for (const char* c = row.finals; *c != '\0'; ++c) {
    if (static_cast<uint8_t>(*c) == f) return true;
  }
  return row.finals[0] == '\0';
}

template <size_t N>
std::optional<Result> first_taker(const CsiRow (&rows)[N], const Csi& csi) {
  for (const CsiRow& row : rows) {
    if (!takes(row, csi.final)) continue;
    if (std::optional<Result> r = row.handle(csi)) return r;
  }
  return std::nullopt;
}

// ESC [ ... : parameters, intermediates, one final byte.
Result decode_csi(const uint8_t* b, size_t n, bool final) {
  size_t i = 2;
  if (n > 2 && (b[2] == 'M' || b[2] == '<')) return decode_mouse(b, n, final);
  if (n > 2 && b[2] == '[') return linux_console_key(b, n, final);
  while (i < n && i < kMaxSequence && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
  const size_t params_end = i;
  const uint8_t marker = params_end > 2 && b[2] >= 0x3C ? b[2] : 0;
  const uint8_t* params = b + 2 + (marker != 0);
  const size_t n_params = params_end - 2 - (marker != 0);
  const Params p = parse_params(params, n_params);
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
  Csi csi;
  csi.consumed = i + 1;
  csi.marker = marker;
  csi.params = params;
  csi.n_params = n_params;
  csi.intermediates = b + params_end;
  csi.n_intermediates = i - params_end;
  csi.final = f;
  csi.p = p;
  // xterm's modifyCursorKeys and modifyFunctionKeys at 3 mark a modified key with '>' (Shift+Up
  // ESC [ > 1 ; 2 A): the key it marks, and no reply.
  const bool marked_key = marker == '>' && params_end == i && key_final(f);
  if (!marked_key) {
    if (const std::optional<Result> r = first_taker(kReports, csi)) return *r;
    if (!csi.plain()) return key_event(csi.consumed, kUnknown, 0);  // no key known
  }
  Result r = first_taker(kKeys, csi).value_or(key_event(csi.consumed, kUnknown, 0));
  // kitty's event types: a release is no key press, whatever the key. The console drops it.
  if (p.release() && r.event.kind == InputEvent::Kind::Key) r.event.down = false;
  return r;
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

Skip skip_rest(Overlong overlong, const uint8_t* bytes, size_t n) {
  Skip s;
  while (s.consumed < n) {
    const uint8_t c = bytes[s.consumed];
    if (overlong == Overlong::String) {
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
