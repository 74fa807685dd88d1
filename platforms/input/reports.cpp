// The terminal's own reports and replies, which are no keys. A terminal answers queries in the
// input: another program's query (a shell prompt that asks for the background colour, say) may
// get its answer after the program has started. Each form is only what a terminal sends,
// complete; anything else that starts the same way (Alt+] and what follows, a reply broken off by
// a pause) is typing.
#include <algorithm>

#include "decoder_parts.h"

namespace KeyDecoder::Parts {

using namespace KeyCodes;

// ==== Strings ================================================================================

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) open a string, ended by BEL
// or ST (ESC \): colour and title reports, settings and version reports, and the like.
bool opens_string(uint8_t b) {
  return b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X';
}

namespace {

// The first byte of a reply's string: OSC replies start with their number or with l and L (the
// title reports), DCS replies with a digit, '>' (the version) or '!' (the unit's id).
bool starts_reply(uint8_t opener, uint8_t c) {
  if (c < 0x20 || c == 0x7F) return false;
  if (opener == ']') return (c >= '0' && c <= '9') || c == 'l' || c == 'L';
  if (opener == 'P') return (c >= '0' && c <= '9') || c == '>' || c == '!';
  return true;
}

}  // namespace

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
      r.overlong = Overlong::String;
      return r;
    }
  }
  return final ? typed : need_more();
}

// ==== CSI replies and reports ================================================================

// A private marker '=', '>' or '?' (device attributes, mode reports, kitty's flags, xterm's key
// modifier options): no key is sent with one ('<' is a mouse report; the dispatcher has already
// taken a key that xterm marks with '>').
std::optional<Result> private_reply(const Csi& c) {
  if (c.marker == '=' || c.marker == '>' || c.marker == '?') return reply(c.consumed);
  return std::nullopt;
}

// Device status (n), window reports (t) and terminal parameters (x): no key ends so.
std::optional<Result> status_reply(const Csi& c) {
  if (c.n_intermediates == 0) return reply(c.consumed);
  return std::nullopt;
}

std::optional<Result> mode_report(const Csi& c) {
  if (c.intermediate() == '$') return reply(c.consumed);
  return std::nullopt;
}

std::optional<Result> locator_report(const Csi& c) {
  if (c.intermediate() == '&') return reply(c.consumed);
  return std::nullopt;
}

// The cursor position report ESC [ row ; column R, whose form Shift, Ctrl or Alt with F3 shares:
// ESC [ 1 ; m R with m from 2 to 16. The program never asks where the cursor is, so a report
// comes only as the reply to another program's query; the shared form is taken for the key, and
// a report of row 1, columns 2 to 16, as a key too.
std::optional<Result> cursor_position_report(const Csi& c) {
  const Params& p = c.p;
  if (c.n_intermediates != 0 || !p.ok || p.count != 2) return std::nullopt;
  const bool modified_f3 = p.value(0) == 1 && p.value(1) >= 2 && p.value(1) <= 16;
  if (!modified_f3) return reply(c.consumed);
  return std::nullopt;
}

// Bracketed paste: the marks around pasted text, which counts as typed.
std::optional<Result> paste_mark(const Csi& c) {
  const Params& p = c.p;
  if (!p.ok) return std::nullopt;
  if (p.count == 1 && (p.value(0) == 200 || p.value(0) == 201)) return reply(c.consumed);
  return std::nullopt;
}

// Focus in and out.
std::optional<Result> focus_report(const Csi& c) {
  if (c.plain() && c.p.count == 0) return report(c.consumed, InputEvent::Kind::Focus);
  return std::nullopt;
}

// ==== Mouse reports ==========================================================================

// urxvt's mouse report: ESC [ button ; column ; row M, three numbers none of them empty.
std::optional<Result> urxvt_mouse(const Csi& c) {
  const Params& p = c.p;
  const uint8_t* params = c.params;
  const size_t n = c.n_params;
  if (c.plain() && p.ok && !p.colons && p.count == 3 && params[0] != ';' && params[n - 1] != ';' &&
      std::search_n(params, params + n, 2, ';') == params + n) {
    return report(c.consumed, InputEvent::Kind::Mouse);
  }
  return std::nullopt;
}

namespace {

// How far the bytes match a mouse report's exact form: a whole one (and its length), the start
// of one, or none.
struct Match {
  enum State { Whole, Partial, None } state;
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
Match x10_match(const uint8_t* b, size_t n, bool utf8, bool final) {
  size_t i = 3;
  for (int field = 0; field < 3; ++field) {
    if (i >= n) return {Match::Partial};
    if (b[i] < 0x20) return {Match::None};
    const bool lead_alone = utf8 && i + 1 == n && b[i] >= 0xC2 && b[i] <= 0xDF;
    if (lead_alone && !final) return {Match::Partial};
    i += (utf8 && utf8_pair(b, i, n)) ? 2 : 1;
  }
  return {Match::Whole, i};
}

// SGR: ESC [ < button ; column ; row, then M for a press or m for a release.
Match sgr_match(const uint8_t* b, size_t n) {
  size_t i = 3;
  for (int field = 0; field < 3; ++field) {
    const size_t digits = i;
    while (i < n && i < kMaxSequence && b[i] >= '0' && b[i] <= '9') ++i;
    if (i >= kMaxSequence) return {Match::None};
    if (i >= n) return {Match::Partial};
    const uint8_t want = field < 2 ? ';' : 'M';
    if (i == digits || (b[i] != want && !(field == 2 && b[i] == 'm'))) return {Match::None};
    ++i;
  }
  return {Match::Whole, i};
}

// The ESC [ of a match that came to nothing: Alt+[, and the bytes after it are keys of their own.
Result typed_alt_bracket() {
  return with_alt(char_event(1, '[', kScanOf['['], 0, 0));
}

// ESC [ M that is no report: Ctrl+Delete as st sends it (the delete-line sequence), and the
// bytes after it are keys of their own.
Result st_ctrl_delete() {
  return key_event(3, kDel, Console::kCtrl);
}

}  // namespace

// `whole`: nothing more of a report is coming (the time-out, the end of the input, or the end of
// what the terminal wrote), so a report that is not complete is none.
Result decode_mouse(const uint8_t* b, size_t n, bool whole) {
  Match m{Match::None};
  if (b[2] == '<') {
    m = sgr_match(b, n);
  } else {
    m = x10_match(b, n, true, whole);
    if (m.state == Match::Partial && !whole) return need_more();
    if (m.state != Match::Whole) {
      const Match raw = x10_match(b, n, false, whole);
      if (raw.state != Match::None) m = raw;
    }
  }
  if (m.state == Match::Whole) return report(m.length, InputEvent::Kind::Mouse);
  if (m.state == Match::Partial && !whole) return need_more();
  return b[2] == 'M' ? st_ctrl_delete() : typed_alt_bracket();
}

}  // namespace KeyDecoder::Parts
