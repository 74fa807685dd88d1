#include "console_keys.h"

#include "bytekeys.h"

namespace Platforms {
namespace {

// The character of a key event in code page 852; "?" when the code page has none.
uint8_t cp852_of(wchar_t c) {
  if (c < 0x80) return static_cast<uint8_t>(c);
  char out = '?';
  BOOL lost = FALSE;
  if (WideCharToMultiByte(852, WC_NO_BEST_FIT_CHARS, &c, 1, &out, 1, "?", &lost) != 1) return '?';
  return static_cast<uint8_t>(out);
}

uint8_t modifiers_of(DWORD state) {
  uint8_t m = 0;
  if (state & SHIFT_PRESSED) m |= Console::kShift;
  if (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) m |= Console::kCtrl;
  if (state & LEFT_ALT_PRESSED) m |= Console::kLeftAlt;
  if (state & RIGHT_ALT_PRESSED) m |= Console::kRightAlt;
  return m;
}

}  // namespace

Console::InputEvent ConsoleKeys::event_of(const INPUT_RECORD& r) {
  using Kind = Console::InputEvent::Kind;
  Console::InputEvent e;
  switch (r.EventType) {
    case KEY_EVENT: {
      const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
      e.kind = Kind::Key;
      e.down = k.bKeyDown != 0;
      e.vk = k.wVirtualKeyCode;
      e.scan = static_cast<uint8_t>(k.wVirtualScanCode);
      e.ch = cp852_of(k.uChar.UnicodeChar);
      e.enhanced = (k.dwControlKeyState & ENHANCED_KEY) != 0;
      e.mods = modifiers_of(k.dwControlKeyState);
      e.repeat = k.wRepeatCount;
      break;
    }
    case MOUSE_EVENT:
      e.kind = Kind::Mouse;
      break;
    case WINDOW_BUFFER_SIZE_EVENT:
      e.kind = Kind::Resize;
      break;
    case MENU_EVENT:
      e.kind = Kind::Menu;
      break;
    default:
      e.kind = Kind::Focus;
      break;
  }
  return e;
}

bool ConsoleKeys::read_event(Console::InputEvent& e) {
  if (!ended_) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(input_, &waiting)) {
      ended_ = true;
    } else if (waiting == 0) {
      return false;
    } else {
      INPUT_RECORD r;
      DWORD got = 0;
      if (ReadConsoleInputW(input_, &r, 1, &got) && got == 1) {
        e = event_of(r);
        return true;
      }
      ended_ = true;
    }
  }
  e = KeyInput::end_of_input_key();
  return true;
}

void ConsoleKeys::wait() {
  // A wait that fails would fail again at once: the input has ended, and is never waited on
  // again.
  if (!ended_ && WaitForSingleObject(input_, INFINITE) == WAIT_FAILED) ended_ = true;
}

}  // namespace Platforms
