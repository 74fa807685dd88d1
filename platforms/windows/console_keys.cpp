#include "console_keys.h"

#include "bytekeys.h"
#include "key_record.h"

namespace Platforms {

// The record's meaning is written once, with Windows' own numbers for the control-key state.
static_assert(KeyRecord::kRightAltPressed == RIGHT_ALT_PRESSED &&
              KeyRecord::kLeftAltPressed == LEFT_ALT_PRESSED &&
              KeyRecord::kRightCtrlPressed == RIGHT_CTRL_PRESSED &&
              KeyRecord::kLeftCtrlPressed == LEFT_CTRL_PRESSED &&
              KeyRecord::kShiftPressed == SHIFT_PRESSED && KeyRecord::kNumLockOn == NUMLOCK_ON &&
              KeyRecord::kScrollLockOn == SCROLLLOCK_ON && KeyRecord::kCapsLockOn == CAPSLOCK_ON &&
              KeyRecord::kEnhancedKey == ENHANCED_KEY);

Console::InputEvent ConsoleKeys::event_of(const INPUT_RECORD& r) {
  using Kind = Console::InputEvent::Kind;
  Console::InputEvent e;
  switch (r.EventType) {
    case KEY_EVENT: {
      const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
      KeyRecord::Record record;
      record.vk = k.wVirtualKeyCode;
      record.scan = k.wVirtualScanCode;
      record.unit = static_cast<char16_t>(k.uChar.UnicodeChar);
      record.down = k.bKeyDown != 0;
      record.state = k.dwControlKeyState;
      record.repeat = k.wRepeatCount;
      e = KeyRecord::event_of(record);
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

namespace {

// An event after which the console may stop asking: one that can be a key (a press, the
// release of Alt that ends an Alt+keypad number). Events the console always drops (releases,
// mouse, focus) are removed with the next key, or a batch at a time.
bool may_end_the_search(const INPUT_RECORD& r) {
  if (r.EventType != KEY_EVENT) return false;
  const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
  return k.bKeyDown != 0 || k.wVirtualKeyCode == VK_MENU;
}

}  // namespace

bool ConsoleKeys::remove_taken() {
  if (handed_ == removed_) return true;
  // The events are the ones looked at: nothing else reads this console's input meanwhile.
  DWORD got = 0;
  const bool ok = ReadConsoleInputW(input_, batch_ + removed_, handed_ - removed_, &got) != 0;
  removed_ = handed_;
  return ok;
}

bool ConsoleKeys::read_event(Console::InputEvent& e) {
  if (!ended_ && handed_ == batch_len_) {
    DWORD got = 0;
    if (!remove_taken() ||
        !PeekConsoleInputW(input_, batch_, sizeof batch_ / sizeof batch_[0], &got)) {
      ended_ = true;
    } else {
      batch_len_ = got;
      handed_ = removed_ = 0;
      if (got == 0) return false;
    }
  }
  if (ended_) {
    e = ByteKeys::end_of_input_key();
    return true;
  }
  const INPUT_RECORD& r = batch_[handed_++];
  e = event_of(r);
  if (may_end_the_search(r) && !remove_taken()) ended_ = true;
  return true;
}

void ConsoleKeys::wait() {
  // A wait that fails would fail again at once: the input has ended, and is never waited on
  // again.
  if (!ended_ && WaitForSingleObject(input_, INFINITE) == WAIT_FAILED) ended_ = true;
}

}  // namespace Platforms
