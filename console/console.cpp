#include "console.h"

#include "keycodes.h"

namespace Console {

uint32_t WINDMINX = 1, WINDMINY = 1, WINDMAXX = 1, WINDMAXY = 1;
uint8_t TEXTATTR = 0;
uint32_t CURRX = 1, CURRY = 1;
uint8_t SCANCODE = 0;
bool SPECIALKEY = false;

namespace {

Device* g_device = nullptr;

// Alt held with keypad digits: the digits gathered so far.
bool g_alt_number_active = false;
uint32_t g_alt_number = 0;

constexpr uint8_t kBell = 7, kBackspace = 8, kLineFeed = 10, kCarriageReturn = 13;

bool is_control(uint8_t c) {
  return c == kBell || c == kBackspace || c == kLineFeed || c == kCarriageReturn;
}

// ==== Key codes ==============================================================================

using namespace KeyCodes;

bool is_modifier_key(uint16_t vk) {
  return vk == kVkShift || vk == kVkControl || vk == kVkMenu || vk == kVkCapital ||
         vk == kVkNumLock || vk == kVkScroll;
}

// The code a special key delivers after its 0: the scan code, changed for function keys and the
// keypad and cursor keys by the Alt, Ctrl or Shift key held (Alt first, then Ctrl, then Shift).
uint8_t special_code(const InputEvent& e) {
  const bool alt = e.mods & (kLeftAlt | kRightAlt);
  const bool ctrl = e.mods & kCtrl;
  const bool shift = e.mods & kShift;
  const uint8_t s = e.scan;
  const int modifier = alt ? 3 : ctrl ? 2 : shift ? 1 : 0;
  if (s >= kScanF1 && s <= kScanF10) {
    static constexpr uint8_t kOffsets[4] = {0, kShiftFOffset, kCtrlFOffset, kAltFOffset};
    return static_cast<uint8_t>(s + kOffsets[modifier]);
  }
  if (s == kScanF11) return kF11Codes[modifier];
  if (s == kScanF12) return kF12Codes[modifier];
  if (s >= kScanHome && s <= kScanDel && (alt || ctrl)) {
    return (alt ? kAltCursorCodes : kCtrlCursorCodes)[s - kScanHome];
  }
  return s;
}

// Keypad digits, as they arrive with Num Lock on (by virtual-key code) or off (by scan code);
// -1 for other keys.
int keypad_digit(const InputEvent& e) {
  if (e.enhanced) return -1;
  if (e.vk >= kVkNumpad0 && e.vk <= kVkNumpad0 + 9) return e.vk - kVkNumpad0;
  for (int digit = 0; digit <= 9; ++digit) {
    if (kKeypadDigitScan[digit] == e.scan) return digit;
  }
  return -1;
}

void set_waiting_key(bool special, uint8_t code) {
  SPECIALKEY = special;
  SCANCODE = code;
}

// Turns one input event into the waiting key; false when the event gives no key.
bool take_event(const InputEvent& e) {
  if (e.kind != InputEvent::Kind::Key) return false;
  if (!e.down) {
    if (e.vk != kVkMenu || !g_alt_number_active) return false;
    g_alt_number_active = false;
    const uint8_t number = static_cast<uint8_t>(g_alt_number % 256);
    if (number == 0) return false;
    set_waiting_key(false, number);
    return true;
  }
  if (is_modifier_key(e.vk)) return false;
  if (e.mods & (kLeftAlt | kRightAlt)) {
    if (const int digit = keypad_digit(e); digit >= 0) {
      if (!g_alt_number_active) g_alt_number = 0;
      g_alt_number_active = true;
      g_alt_number = g_alt_number * 10 + static_cast<uint32_t>(digit);
      return false;
    }
  }
  if (e.ch == 0 || e.enhanced || (e.mods & kLeftAlt)) {
    // A key that comes without a scan code (typed through an input method, sent by another
    // program) still gives a code after its 0: a waiting code of 0 would be no key at all.
    const uint8_t code = special_code(e);
    set_waiting_key(true, code != 0 ? code : kNoScanCode);
  } else if (e.ch == '\t' && (e.mods & kShift)) {
    set_waiting_key(true, kScanTab);
  } else {
    set_waiting_key(false, e.ch);
  }
  return true;
}

}  // namespace

// ==== Start-up ===============================================================================

void start(Device& device) {
  g_device = &device;
  const ScreenInfo s = device.screen_info();
  WINDMINX = s.left;
  WINDMINY = s.top;
  WINDMAXX = s.right;
  WINDMAXY = s.bottom;
  TEXTATTR = s.attr;
  SCANCODE = 0;
  SPECIALKEY = false;
  g_alt_number_active = false;
  Runtime::bind_text(Runtime::TEXT_OUTPUT, Runtime::FileMode::Output, Runtime::kStdOut,
                     console_writer, console_writer);
  Runtime::IOCHECK();
  Runtime::bind_text(Runtime::KEYBOARD_INPUT, Runtime::FileMode::Input, Runtime::kStdIn, nullptr,
                     nullptr);
  Runtime::IOCHECK();
}

void stop() {
  if (g_device != nullptr) g_device->shutdown();
}

// ==== Screen =================================================================================

void GOTOXY(uint8_t x, uint8_t y) {
  if (x == 0 || y == 0) return;
  if (x > WINDMAXX - WINDMINX + 1 || y > WINDMAXY - WINDMINY + 1) return;
  g_device->set_cursor(WINDMINX + x - 1, WINDMINY + y - 1);
}

void CLRSCR() {
  g_device->clear_window(TEXTATTR);
  GOTOXY(1, 1);
}

void REMOVELINE() {
  g_device->scroll_window_up(TEXTATTR);
}

void WRITESTR(const char* chars, uint32_t n) {
  g_device->write_run(CURRX, CURRY, chars, n, TEXTATTR);
  CURRX += n;
}

void WRITECHAR(uint8_t c) {
  switch (c) {
    case kBell:
      break;
    case kBackspace:
      if (CURRX > WINDMINX) --CURRX;
      break;
    case kLineFeed:
      ++CURRY;
      break;
    case kCarriageReturn:
      CURRX = WINDMINX;
      break;
    default:
      break;
  }
  if (CURRX > WINDMAXX) {
    CURRX = WINDMINX;
    ++CURRY;
  }
  while (CURRY > WINDMAXY) {
    REMOVELINE();
    --CURRY;
  }
}

uint16_t console_writer(Runtime::TEXTREC& t) {
  g_device->get_cursor(CURRX, CURRY);
  uint32_t run_start = 0;
  for (uint32_t i = 0; i < t.bufpos; ++i) {
    const auto c = static_cast<uint8_t>(t.buf[i]);
    if (!is_control(c)) continue;
    if (i > run_start) WRITESTR(t.buf + run_start, i - run_start);
    WRITECHAR(c);
    run_start = i + 1;
  }
  if (t.bufpos > run_start) WRITESTR(t.buf + run_start, t.bufpos - run_start);
  g_device->set_cursor(CURRX, CURRY);
  t.bufpos = 0;
  return 0;
}

// ==== Keyboard ===============================================================================

bool KEYPRESSED() {
  if (SCANCODE != 0) return true;
  InputEvent e;
  while (g_device->read_event(e)) {
    if (take_event(e)) return true;
  }
  return false;
}

uint8_t READKEY() {
  while (!KEYPRESSED()) g_device->wait_for_input();
  if (SPECIALKEY) {
    SPECIALKEY = false;
    return 0;
  }
  const uint8_t c = SCANCODE;
  SCANCODE = 0;
  return c;
}

void DELAY(uint16_t ms) {
  g_device->sleep_ms(ms);
}

}  // namespace Console
